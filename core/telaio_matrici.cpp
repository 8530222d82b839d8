#include "core/telaio_matrici.h"

namespace {

Eigen::Index indice(std::size_t i) { return static_cast<Eigen::Index>(i); }

} // namespace

Eigen::MatrixXd matrice_masse(const std::vector<double>& masse)
{
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(indice(masse.size()), indice(masse.size()));
    for (std::size_t i = 0; i < masse.size(); ++i)
        m(indice(i), indice(i)) = masse[i];
    return m;
}

Eigen::MatrixXd matrice_rigidezza(const std::vector<double>& rigidezze)
{
    const std::size_t n = rigidezze.size();
    Eigen::MatrixXd k = Eigen::MatrixXd::Zero(indice(n), indice(n));
    for (std::size_t i = 0; i < n; ++i) {
        k(indice(i), indice(i)) += rigidezze[i];
        if (i == 0)
            continue;
        k(indice(i - 1), indice(i - 1)) += rigidezze[i];
        k(indice(i - 1), indice(i)) -= rigidezze[i];
        k(indice(i), indice(i - 1)) -= rigidezze[i];
    }
    return k;
}
