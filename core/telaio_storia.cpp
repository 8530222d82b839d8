#include "core/telaio_storia.h"

#include "core/passo_esatto.h"
#include "core/telaio_matrici.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <unsupported/Eigen/MatrixFunctions>

#include <cmath>

namespace {

constexpr double g = 9.81;

// The step the spectrum takes: the record's passo, or its evenly spaced times.
double passo_costante(const registrazione& r)
{
    if (r.tempo.size() != r.acc_suolo.size() || r.tempo.size() < 2)
        throw errore_parametri("Per la storia del telaio servono almeno due campioni con il loro tempo.");
    const double passo = r.passo > 0.0 ? r.passo : passo_uniforme(r.tempo);
    if (!(std::isfinite(passo) && passo > 0.0))
        throw errore_parametri("La storia del telaio richiede una registrazione a passo costante.");
    for (const double a : r.acc_suolo)
        if (!std::isfinite(a))
            throw errore_parametri("La registrazione ha un'accelerazione che non è un numero.");
    return passo;
}

storia_telaio storia_vuota(const telaio& t, const registrazione& r)
{
    storia_telaio s;
    s.piani = t.masse.size();
    s.tempo = r.tempo;
    s.rigidezze = t.rigidezze;
    // Written sample by sample: no pages touched twice.
    s.spostamenti.reserve(s.tempo.size() * s.piani);
    s.picchi_spostamento.resize(s.piani);
    s.picchi_drift.resize(s.piani);
    s.picchi_taglio.resize(s.piani);
    return s;
}

void aggiorna(picco& p, double valore, double t)
{
    if (std::fabs(valore) > p.valore)
        p = {std::fabs(valore), t};
}

// The peaks with sample k, whose displacements are stored.
void aggiorna_picchi(storia_telaio& s, std::size_t k)
{
    for (std::size_t i = 0; i < s.piani; ++i) {
        aggiorna(s.picchi_spostamento[i], s.spostamento(k, i), s.tempo[k]);
        aggiorna(s.picchi_drift[i], s.drift(k, i), s.tempo[k]);
        aggiorna(s.picchi_taglio[i], s.taglio(k, i), s.tempo[k]);
    }
}

void scrivi_spostamenti(storia_telaio& s, const Eigen::VectorXd& u)
{
    s.spostamenti.insert(s.spostamenti.end(), u.data(), u.data() + u.size());
}

// C = a0·M + a1·K under Rayleigh damping; else the C whose modes have the frame's
// ratio, M·Σ 2ξω·φφᵀ/(φᵀMφ)·M.
Eigen::MatrixXd matrice_smorzamento(const telaio& t, const modi_telaio& m)
{
    const Eigen::MatrixXd masse = matrice_masse(t.masse);
    if (t.rayleigh)
        return m.rayleigh_a0 * masse + m.rayleigh_a1 * matrice_rigidezza(t.rigidezze);
    Eigen::MatrixXd somma = Eigen::MatrixXd::Zero(masse.rows(), masse.cols());
    for (const modo_telaio& modo : m.modi) {
        const Eigen::VectorXd phi = Eigen::Map<const Eigen::VectorXd>(modo.forma.data(), masse.rows());
        somma += (2.0 * modo.smorzamento * modo.omega / modo.massa_modale) * (phi * phi.transpose());
    }
    return masse * somma * masse;
}

// Newmark with γ = 1/2, β = 1/4 in the form the single oscillator uses: the
// acceleration at the end from the equation of motion there.
void newmark(const telaio& t, const modi_telaio& m, const registrazione& r, double h, storia_telaio& s)
{
    constexpr double beta = 0.25;
    const Eigen::MatrixXd massa = matrice_masse(t.masse), rigidezza = matrice_rigidezza(t.rigidezze);
    const Eigen::MatrixXd viscosita = matrice_smorzamento(t, m);
    const Eigen::LDLT<Eigen::MatrixXd> efficace(massa + 0.5 * h * viscosita + beta * h * h * rigidezza);
    const Eigen::VectorXd inerzia_suolo = massa * Eigen::VectorXd::Ones(massa.rows());
    Eigen::VectorXd u = Eigen::VectorXd::Zero(massa.rows()), v = u;
    Eigen::VectorXd a = Eigen::VectorXd::Ones(massa.rows()) * (g * r.acc_suolo[0]);
    for (std::size_t k = 1; k < s.tempo.size(); ++k) {
        const Eigen::VectorXd u_stima = u + h * v + h * h * (0.5 - beta) * a;
        const Eigen::VectorXd v_stima = v + h * 0.5 * a;
        a = efficace.solve(inerzia_suolo * (g * r.acc_suolo[k]) - viscosita * v_stima - rigidezza * u_stima);
        u = u_stima + beta * h * h * a;
        v = v_stima + 0.5 * h * a;
        scrivi_spostamenti(s, u);
    }
}

// z = (u, v), z' = A·z + 1·p with p linear over the step: the exponential of the
// system augmented with p and its slope gives z1 = E·z0 + f0·p0 + f1·p1.
void esatto(const telaio& t, const modi_telaio& m, const registrazione& r, double h, storia_telaio& s)
{
    const Eigen::Index n = static_cast<Eigen::Index>(t.masse.size());
    const Eigen::MatrixXd massa = matrice_masse(t.masse);
    const Eigen::MatrixXd inversa = massa.inverse();
    Eigen::MatrixXd aumentata = Eigen::MatrixXd::Zero(2 * n + 2, 2 * n + 2);
    aumentata.block(0, n, n, n) = Eigen::MatrixXd::Identity(n, n);
    aumentata.block(n, 0, n, n) = -inversa * matrice_rigidezza(t.rigidezze);
    aumentata.block(n, n, n, n) = -inversa * matrice_smorzamento(t, m);
    aumentata.block(n, 2 * n, n, 1) = Eigen::VectorXd::Ones(n);
    aumentata(2 * n, 2 * n + 1) = 1.0 / h;
    const Eigen::MatrixXd e = (aumentata * h).exp();
    const Eigen::MatrixXd stato = e.topLeftCorner(2 * n, 2 * n);
    const Eigen::VectorXd pendenza = e.block(0, 2 * n + 1, 2 * n, 1);
    const Eigen::VectorXd f0 = e.block(0, 2 * n, 2 * n, 1) - pendenza;
    Eigen::VectorXd z = Eigen::VectorXd::Zero(2 * n);
    for (std::size_t k = 1; k < s.tempo.size(); ++k) {
        z = stato * z + f0 * (g * r.acc_suolo[k - 1]) + pendenza * (g * r.acc_suolo[k]);
        scrivi_spostamenti(s, z.head(n));
    }
}

} // namespace

storia_telaio storia_modale(const telaio& t, const modi_telaio& m, const registrazione& r, std::size_t numero_modi)
{
    const double h = passo_costante(r);
    const std::size_t n = t.masse.size();
    const std::size_t modi = numero_modi == 0 ? m.modi.size() : std::min(numero_modi, m.modi.size());
    std::vector<passo_esatto> passi;
    std::vector<double> contributi(n * modi);  // Γ_r·φ_ir at i·modi + r
    for (std::size_t j = 0; j < modi; ++j) {
        const modo_telaio& modo = m.modi[j];
        passi.push_back(coefficienti_passo_esatto(modo.omega_quadro, 2.0 * modo.smorzamento * modo.omega, h));
        for (std::size_t i = 0; i < n; ++i)
            contributi[i * modi + j] = modo.gamma * modo.forma[i];
    }
    storia_telaio s = storia_vuota(t, r);
    std::vector<double> q(modi, 0.0), v(modi, 0.0);
    s.spostamenti.resize(n);
    for (std::size_t k = 1; k < s.tempo.size(); ++k) {
        const double p0 = g * r.acc_suolo[k - 1], p1 = g * r.acc_suolo[k];
        for (std::size_t j = 0; j < modi; ++j) {
            const passo_esatto& c = passi[j];
            const double y = c.yy * q[j] + c.yv * v[j] + c.fy0 * p0 + c.fy1 * p1;
            v[j] = c.vy * q[j] + c.vv * v[j] + c.fv0 * p0 + c.fv1 * p1;
            q[j] = y;
        }
        for (std::size_t i = 0; i < n; ++i) {
            double somma = 0.0;
            for (std::size_t j = 0; j < modi; ++j)
                somma += contributi[i * modi + j] * q[j];
            s.spostamenti.push_back(somma);
        }
        aggiorna_picchi(s, k);
    }
    return s;
}

storia_telaio storia_diretta(const telaio& t, const modi_telaio& m, const registrazione& r, schema_integrazione schema)
{
    const double h = passo_costante(r);
    storia_telaio s = storia_vuota(t, r);
    s.spostamenti.resize(s.piani);
    if (schema == schema_integrazione::newmark_media)
        newmark(t, m, r, h, s);
    else if (schema == schema_integrazione::esatto)
        esatto(t, m, r, h, s);
    else
        throw errore_parametri("Il telaio si integra per intero con Newmark (accelerazione media) o con il passo esatto.");
    for (std::size_t k = 1; k < s.tempo.size(); ++k)
        aggiorna_picchi(s, k);
    return s;
}
