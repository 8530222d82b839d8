#include "core/telaio.h"

#include "core/telaio_matrici.h"

#include <Eigen/Eigenvalues>

#include <cmath>
#include <string>

namespace {

constexpr double due_pi = 2.0 * 3.14159265358979323846;

void richiedi(bool condizione, const std::string& messaggio)
{
    if (!condizione)
        throw errore_parametri(messaggio);
}

bool positivo(double v) { return std::isfinite(v) && v > 0.0; }

void controlla_valori(const std::vector<double>& valori, const char* che_cosa, const char* unita)
{
    for (std::size_t i = 0; i < valori.size(); ++i)
        richiedi(positivo(valori[i]), std::string(che_cosa) + " del piano " + std::to_string(i + 1) +
                                          " deve essere un numero maggiore di zero (in " + unita + ").");
}

// φᵀ·A·φ for a diagonal or a tridiagonal A, in plain sums so that one storey gives k·1·1 and m·1·1.
double forma_quadratica(const Eigen::MatrixXd& a, const std::vector<double>& phi)
{
    double somma = 0.0;
    for (std::size_t i = 0; i < phi.size(); ++i)
        for (std::size_t j = 0; j < phi.size(); ++j)
            somma += phi[i] * a(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) * phi[j];
    return somma;
}

modo_telaio modo_da_autovettore(const telaio& t, const Eigen::MatrixXd& k, const Eigen::MatrixXd& m,
                                const Eigen::VectorXd& v)
{
    modo_telaio modo;
    const double in_cima = v(v.size() - 1);
    for (Eigen::Index i = 0; i < v.size(); ++i)
        modo.forma.push_back(v(i) / in_cima);
    modo.forma.back() = 1.0;
    modo.massa_modale = forma_quadratica(m, modo.forma);
    // The Rayleigh quotient of the shape: k/m itself for one storey.
    modo.omega_quadro = forma_quadratica(k, modo.forma) / modo.massa_modale;
    modo.omega = std::sqrt(modo.omega_quadro);
    modo.periodo = due_pi / modo.omega;
    modo.frequenza = modo.omega / due_pi;
    double eccitata = 0.0;
    for (std::size_t i = 0; i < modo.forma.size(); ++i)
        eccitata += t.masse[i] * modo.forma[i];
    modo.gamma = eccitata / modo.massa_modale;
    modo.massa_efficace = modo.gamma * eccitata;
    return modo;
}

void assegna_smorzamenti(const telaio& t, modi_telaio& m)
{
    if (!t.rayleigh) {
        for (modo_telaio& modo : m.modi)
            modo.smorzamento = t.smorzamento;
        return;
    }
    const double wi = m.modi[t.rayleigh->modo_i - 1].omega, wj = m.modi[t.rayleigh->modo_j - 1].omega;
    const double xi = t.rayleigh->rapporto;
    m.rayleigh_a0 = 2.0 * xi * wi * wj / (wi + wj);
    m.rayleigh_a1 = 2.0 * xi / (wi + wj);
    for (modo_telaio& modo : m.modi)
        modo.smorzamento = (m.rayleigh_a0 / modo.omega + m.rayleigh_a1 * modo.omega) / 2.0;
}

} // namespace

double rigidezza_colonne(double numero, double modulo_elastico, double momento_inerzia, double altezza)
{
    richiedi(positivo(numero) && numero == std::floor(numero), "Il numero delle colonne deve essere un intero da 1 in su.");
    richiedi(positivo(modulo_elastico), "Il modulo elastico E delle colonne deve essere maggiore di zero (in N/m²).");
    richiedi(positivo(momento_inerzia), "Il momento d'inerzia I delle colonne deve essere maggiore di zero (in m⁴).");
    richiedi(positivo(altezza), "L'altezza h del piano deve essere maggiore di zero (in m).");
    return numero * 12.0 * modulo_elastico * momento_inerzia / (altezza * altezza * altezza);
}

void controlla_telaio(const telaio& t)
{
    richiedi(!t.masse.empty(), "Il telaio deve avere almeno un piano.");
    richiedi(t.masse.size() <= piani_al_piu,
             "Il telaio può avere al più " + std::to_string(piani_al_piu) + " piani, non " +
                 std::to_string(t.masse.size()) + ".");
    richiedi(t.masse.size() == t.rigidezze.size(),
             "Servono tante rigidezze quante masse: " + std::to_string(t.masse.size()) + " masse e " +
                 std::to_string(t.rigidezze.size()) + " rigidezze.");
    controlla_valori(t.masse, "La massa", "kg");
    controlla_valori(t.rigidezze, "La rigidezza", "N/m");
    const double xi = t.rayleigh ? t.rayleigh->rapporto : t.smorzamento;
    richiedi(xi >= 0.0 && xi < 1.0, "Lo smorzamento del telaio va da 0 a meno di 100 %.");
    if (t.rayleigh) {
        const std::size_t i = t.rayleigh->modo_i, j = t.rayleigh->modo_j;
        richiedi(i >= 1 && j >= 1 && i <= t.masse.size() && j <= t.masse.size() && i != j,
                 "Lo smorzamento di Rayleigh vuole due modi diversi del telaio, da 1 a " +
                     std::to_string(t.masse.size()) + ".");
    }
}

modi_telaio calcola_modi(const telaio& t)
{
    controlla_telaio(t);
    const Eigen::MatrixXd k = matrice_rigidezza(t.rigidezze), m = matrice_masse(t.masse);
    // Eigenvalues come in increasing order: periods from the longest.
    const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> soluzione(k, m);
    if (soluzione.info() != Eigen::Success)
        throw errore_parametri("I modi del telaio non si lasciano calcolare.");
    modi_telaio risultato;
    for (const double massa : t.masse)
        risultato.massa_totale += massa;
    for (Eigen::Index r = 0; r < soluzione.eigenvectors().cols(); ++r)
        risultato.modi.push_back(modo_da_autovettore(t, k, m, soluzione.eigenvectors().col(r)));
    assegna_smorzamenti(t, risultato);
    risultato.modi_per_85 = risultato.modi.size();
    for (std::size_t n = 1; n <= risultato.modi.size(); ++n)
        if (massa_cumulata_percento(risultato, n) >= 85.0) {
            risultato.modi_per_85 = n;
            break;
        }
    return risultato;
}

double massa_cumulata_percento(const modi_telaio& m, std::size_t n)
{
    double somma = 0.0;
    for (std::size_t r = 0; r < n && r < m.modi.size(); ++r)
        somma += m.modi[r].massa_efficace;
    return 100.0 * somma / m.massa_totale;
}
