#include "finestre/pannello_stabilita.h"

#include "core/numeri.h"
#include "core/schemi.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

std::string scritto(double v, std::chars_format modo, int decimali)
{
    std::array<char, 64> testo{};
    const auto fine = std::to_chars(testo.data(), testo.data() + testo.size(), v, modo, decimali).ptr;
    return std::string(testo.data(), fine);
}

// "3.14 s", or the word alone when the value is not finite.
std::string con_unita(double v, std::string_view unita)
{
    return std::isfinite(v) ? tre_cifre(v) + " " + std::string(unita) : tre_cifre(v);
}

std::string elenco_non_numeri(std::string_view m, std::string_view k, std::string_view c)
{
    const std::array<std::pair<std::string_view, std::string_view>, 3> celle{
        {{"massa", m}, {"costante elastica", k}, {"costante viscosa", c}}};
    std::string nomi;
    int quanti = 0;
    for (const auto& [nome, testo] : celle) {
        if (converti_numero(testo))
            continue;
        nomi += (quanti++ ? ", " : "") + std::string(nome);
    }
    if (quanti == 0)
        return {};
    return (quanti == 1 ? "non è un numero: " : "non sono numeri: ") + nomi;
}

std::string verdetto_proprio(const parametri& p, double dt)
{
    const verdetto v = verdetto_stabilita(schema_integrazione::eulero_semi_implicito,
                                          p.costante_elastica / p.massa, p.costante_viscosa / p.massa, dt);
    if (v.stabile)
        return "stabile";
    std::string testo = "instabile: passo massimo " + con_unita(v.passo_massimo, "s");
    if (v.k_m_massimo)
        testo += ", oppure k massimo " + con_unita(*v.k_m_massimo * p.massa, "N/m");
    return testo;
}

} // namespace

std::string tre_cifre(double v)
{
    if (std::isnan(v))
        return "indefinito";
    if (std::isinf(v))
        return v > 0 ? "infinito" : "-infinito";
    if (v == 0.0)
        return "0";
    const std::string esponenziale = scritto(v, std::chars_format::scientific, 2);
    const char* e = esponenziale.data() + esponenziale.find('e') + 1;
    int esponente = 0;
    std::from_chars(*e == '+' ? e + 1 : e, esponenziale.data() + esponenziale.size(), esponente);
    if (esponente < -4 || esponente >= 7)
        return esponenziale;
    return scritto(v, std::chars_format::fixed, std::max(0, 2 - esponente));
}

double passo_di(const registrazione& r)
{
    if (r.passo > 0.0)
        return r.passo;
    if (const double uniforme = passo_uniforme(r.tempo); uniforme > 0.0)
        return uniforme;
    return r.num_punti() >= 2 ? r.tempo[1] - r.tempo[0] : 0.0;
}

std::string testo_stabilita(std::string_view cella_massa, std::string_view cella_elastica,
                            std::string_view cella_viscosa, double dt)
{
    if (std::string non_numeri = elenco_non_numeri(cella_massa, cella_elastica, cella_viscosa); !non_numeri.empty())
        return non_numeri + "\n";
    const lettura_parametri lettura = leggi_parametri(cella_massa, cella_elastica, cella_viscosa);
    if (!lettura.valori)
        return lettura.messaggio + "\n";
    const parametri& p = *lettura.valori;
    const double m = p.massa, k = p.costante_elastica, c = p.costante_viscosa;
    const double omega = std::sqrt(k / m);
    std::string testo = "T = " + con_unita(2 * std::numbers::pi * std::sqrt(m / k), "s") +
                        "   f = " + con_unita(omega / (2 * std::numbers::pi), "Hz") +
                        "   ξ = " + con_unita(100 * c / (2 * std::sqrt(k * m)), "%");
    if (!(dt > 0.0))
        return testo + "\nnessuna registrazione caricata";
    testo += "   Δt = " + con_unita(dt, "s") + "   ω·Δt = " + tre_cifre(omega * dt);
    return testo + "\n" + verdetto_proprio(p, dt);
}

std::string riga_limite(const parametri& p, double dt)
{
    const verdetto v = verdetto_stabilita(p.schema, p.costante_elastica / p.massa, p.costante_viscosa / p.massa, dt);
    return "ω·Δt = " + tre_cifre(v.omega_dt) + ", limite di stabilità dello schema " +
           (std::isinf(v.limite) ? "nessuno" : tre_cifre(v.limite));
}
