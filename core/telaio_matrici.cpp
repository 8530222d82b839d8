#include "core/telaio_matrici.h"

namespace {

Eigen::Index indice(std::size_t i) { return static_cast<Eigen::Index>(i); }

} // namespace

Eigen::MatrixXd matrice_masse(const telaio& t)
{
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(indice(t.masse.size()), indice(t.masse.size()));
    for (std::size_t i = 0; i < t.masse.size(); ++i)
        m(indice(i), indice(i)) = t.masse[i];
    return m;
}

// Storey i joins floor i − 1 (the ground for the first) to floor i.
Eigen::MatrixXd matrice_rigidezza(const telaio& t)
{
    const std::size_t n = t.rigidezze.size();
    Eigen::MatrixXd k = Eigen::MatrixXd::Zero(indice(n), indice(n));
    for (std::size_t i = 0; i < n; ++i) {
        k(indice(i), indice(i)) += t.rigidezze[i];
        if (i == 0)
            continue;
        k(indice(i - 1), indice(i - 1)) += t.rigidezze[i];
        k(indice(i - 1), indice(i)) -= t.rigidezze[i];
        k(indice(i), indice(i - 1)) -= t.rigidezze[i];
    }
    return k;
}

Eigen::MatrixXd matrice_smorzamento(const telaio& t, const modi_telaio& m)
{
    const Eigen::MatrixXd masse = matrice_masse(t);
    if (t.rayleigh)
        return m.rayleigh_a0 * masse + m.rayleigh_a1 * matrice_rigidezza(t);
    Eigen::MatrixXd somma = Eigen::MatrixXd::Zero(masse.rows(), masse.cols());
    for (const modo_telaio& modo : m.modi) {
        const Eigen::VectorXd phi = Eigen::Map<const Eigen::VectorXd>(modo.forma.data(), masse.rows());
        somma += (2.0 * modo.smorzamento * modo.omega / modo.massa_modale) * (phi * phi.transpose());
    }
    return masse * somma * masse;
}
