#include "core/telaio_spettro.h"

#include "core/spettro.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double g = 9.81;

// A modal quantity: value[r·piani + i] for mode r at floor or storey i.
struct per_modo {
    std::size_t piani;
    std::vector<double> valori;
};

std::vector<double> combina(const modi_telaio& m, const per_modo& q, combinazione_modale combinazione)
{
    std::vector<double> risultato(q.piani);
    const std::size_t modi = m.modi.size();
    for (std::size_t i = 0; i < q.piani; ++i) {
        double somma = 0.0;
        for (std::size_t r = 0; r < modi; ++r)
            for (std::size_t s = 0; s < modi; ++s) {
                if (combinazione == combinazione_modale::srss && r != s)
                    continue;
                const double rho = r == s ? 1.0
                                          : correlazione_cqc(m.modi[r].omega, m.modi[r].smorzamento,
                                                             m.modi[s].omega, m.modi[s].smorzamento);
                somma += rho * q.valori[r * q.piani + i] * q.valori[s * q.piani + i];
            }
        risultato[i] = std::sqrt(std::max(somma, 0.0));
    }
    return risultato;
}

} // namespace

double correlazione_cqc(double omega_i, double xi_i, double omega_j, double xi_j)
{
    const double r = omega_j / omega_i;
    const double numeratore = 8.0 * std::sqrt(xi_i * xi_j) * (xi_i + r * xi_j) * r * std::sqrt(r);
    const double denominatore = (1.0 - r * r) * (1.0 - r * r) + 4.0 * xi_i * xi_j * r * (1.0 + r * r) +
                                4.0 * (xi_i * xi_i + xi_j * xi_j) * r * r;
    return numeratore / denominatore;
}

risposta_spettrale analisi_spettrale(const modi_telaio& m, const telaio& t, std::span<const double> sd,
                                     combinazione_modale combinazione)
{
    const std::size_t n = t.masse.size();
    if (sd.size() != m.modi.size())
        throw errore_parametri("Serve uno spostamento spettrale per ogni modo del telaio.");
    per_modo u{n, std::vector<double>(n * sd.size())}, drift = u, tagli = u, forze = u;
    for (std::size_t r = 0; r < sd.size(); ++r) {
        const modo_telaio& modo = m.modi[r];
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = r * n + i;
            u.valori[k] = modo.gamma * modo.forma[i] * sd[r];
            drift.valori[k] = u.valori[k] - (i == 0 ? 0.0 : u.valori[k - 1]);
            forze.valori[k] = modo.omega_quadro * t.masse[i] * u.valori[k];
        }
        double sopra = 0.0;
        for (std::size_t i = n; i-- > 0;) {
            sopra += forze.valori[r * n + i];
            tagli.valori[r * n + i] = sopra;
        }
    }
    return {combina(m, u, combinazione), combina(m, drift, combinazione), combina(m, tagli, combinazione),
            combina(m, forze, combinazione)};
}

std::vector<double> sd_della_registrazione(const modi_telaio& m, const registrazione& r)
{
    std::vector<double> sd;
    for (const modo_telaio& modo : m.modi) {
        const double periodo[] = {modo.periodo}, smorzamento[] = {modo.smorzamento};
        sd.push_back(calcola_spettro(r, periodo, smorzamento, 1).valori.front().sd);
    }
    return sd;
}

std::vector<double> sd_della_norma(const modi_telaio& m, const std::function<double(double, double)>& se_g)
{
    std::vector<double> sd;
    for (const modo_telaio& modo : m.modi)
        sd.push_back(se_g(modo.periodo, modo.smorzamento) * g / modo.omega_quadro);
    return sd;
}
