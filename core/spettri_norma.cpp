// Sources: D.M. 17/01/2018 (NTC 2018) §3.2.3.2, eq. [3.2.2]-[3.2.9], Tab. 3.2.IV
// and 3.2.V; Circolare 21/01/2019 n. 7 §C3.2.3; EN 1998-1:2004 §3.2.2.2,
// eq. (3.2)-(3.6), Tables 3.2 and 3.3.
#include "core/spettri_norma.h"

#include "core/funzioni_fisse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

void richiedi(bool condizione, const char* messaggio)
{
    if (!condizione)
        throw errore_parametri(messaggio);
}

// Well past any site's hazard and any recorded peak (a few g): a larger ag is a slip.
constexpr double ag_massima = 10.0;  // g
constexpr const char* ag_oltre_il_massimo = "L'accelerazione ag non può superare 10 g.";

void controlla_sito(const parametri_sito& sito)
{
    richiedi(std::isfinite(sito.ag) && sito.ag >= 0.0,
             "L'accelerazione ag del sito deve essere un numero non negativo (in g).");
    richiedi(sito.ag <= ag_massima, ag_oltre_il_massimo);
    richiedi(std::isfinite(sito.f0) && sito.f0 > 0.0, "Il fattore F0 del sito deve essere positivo.");
    richiedi(std::isfinite(sito.tc_stella) && sito.tc_stella > 0.0,
             "Il periodo TC* del sito deve essere positivo (in s).");
}

// Tab. 3.2.IV: S_S = a - b·F0·ag/g within [minimo, massimo]; C_C = c·(TC*)^esponente.
struct riga_sottosuolo {
    double a, b, minimo, massimo, c, esponente;
};

constexpr std::array<riga_sottosuolo, 5> tabella_sottosuolo{{
    {1.00, 0.00, 1.00, 1.00, 1.00, 0.00},    // A
    {1.40, 0.40, 1.00, 1.20, 1.10, -0.20},   // B
    {1.70, 0.60, 1.00, 1.50, 1.05, -0.33},   // C
    {2.40, 1.50, 0.90, 1.80, 1.25, -0.50},   // D
    {2.00, 1.10, 1.00, 1.60, 1.15, -0.40},   // E
}};

// Tab. 3.2.V: S_T at the crest or top.
constexpr std::array<double, 4> topografico_in_cresta{1.0, 1.2, 1.2, 1.4};

// EN 1998-1 Tables 3.2 (type 1) and 3.3 (type 2): S, TB, TC, TD for ground types A-E.
struct riga_ec8 {
    double s, tb, tc, td;
};

constexpr std::array<std::array<riga_ec8, 5>, 2> tabelle_ec8{{
    {{{1.00, 0.15, 0.40, 2.0},
      {1.20, 0.15, 0.50, 2.0},
      {1.15, 0.20, 0.60, 2.0},
      {1.35, 0.20, 0.80, 2.0},
      {1.40, 0.15, 0.50, 2.0}}},
    {{{1.00, 0.05, 0.25, 1.2},
      {1.35, 0.05, 0.25, 1.2},
      {1.50, 0.10, 0.25, 1.2},
      {1.80, 0.10, 0.30, 1.2},
      {1.60, 0.05, 0.25, 1.2}}},
}};

// The spectrum's ordinates and corners, all finite: F0 or TC* far out of scale are refused.
spettro_norma finito(const spettro_norma& r)
{
    for (const double v : {r.se_0, r.plateau, r.tb, r.tc, r.td, r.s, r.eta})
        richiedi(std::isfinite(v), "Lo spettro di norma non è fatto di numeri finiti: F0 o TC* sono fuori scala.");
    return r;
}

template <typename Tabella, typename Enum>
const auto& riga(const Tabella& tabella, Enum categoria)
{
    const auto i = static_cast<std::size_t>(categoria);
    richiedi(i < tabella.size(), "Categoria sconosciuta.");
    return tabella[i];
}

} // namespace

double ordinata(const spettro_norma& spettro, double periodo)
{
    richiedi(std::isfinite(periodo) && periodo >= 0.0, "Il periodo deve essere un numero non negativo.");
    if (periodo < spettro.tb)
        return spettro.se_0 + (spettro.plateau - spettro.se_0) * (periodo / spettro.tb);
    if (periodo < spettro.tc)
        return spettro.plateau;
    if (periodo < spettro.td)
        return spettro.plateau * (spettro.tc / periodo);
    return spettro.plateau * (spettro.tc * spettro.td / (periodo * periodo));
}

double fattore_eta(double smorzamento)
{
    richiedi(std::isfinite(smorzamento) && smorzamento >= 0.0 && smorzamento < 1.0,
             "Lo smorzamento deve essere compreso tra 0 e 1 (0,05 = 5 %).");
    return std::max(0.55, std::sqrt(10.0 / (5.0 + 100.0 * smorzamento)));
}

coefficienti_sottosuolo coefficienti_ntc(categoria_sottosuolo categoria, const parametri_sito& sito)
{
    controlla_sito(sito);
    const riga_sottosuolo& r = riga(tabella_sottosuolo, categoria);
    const double ss = std::clamp(r.a - r.b * sito.f0 * sito.ag, r.minimo, r.massimo);
    return {ss, r.c * potenza(sito.tc_stella, r.esponente)};
}

double coefficiente_topografico(categoria_topografica categoria, double quota_relativa)
{
    richiedi(std::isfinite(quota_relativa) && quota_relativa >= 0.0 && quota_relativa <= 1.0,
             "La quota relativa z/H del sito deve essere compresa tra 0 (base) e 1 (cresta).");
    return 1.0 + (riga(topografico_in_cresta, categoria) - 1.0) * quota_relativa;
}

spettro_norma spettro_ntc_orizzontale(const parametri_sito& sito, categoria_sottosuolo sottosuolo,
                                      categoria_topografica topografia, double quota_relativa,
                                      double smorzamento)
{
    const coefficienti_sottosuolo c = coefficienti_ntc(sottosuolo, sito);
    spettro_norma r;
    r.s = c.ss * coefficiente_topografico(topografia, quota_relativa);
    r.eta = fattore_eta(smorzamento);
    r.se_0 = sito.ag * r.s;
    r.plateau = sito.ag * r.s * r.eta * sito.f0;
    r.tc = c.cc * sito.tc_stella;
    r.tb = r.tc / 3.0;
    r.td = 4.0 * sito.ag + 1.6;
    return finito(r);
}

// Eq. [3.2.8] divides by η·F0, not η·Fv, in its first branch: Se(0) is the
// vertical peak ag·S·Fv/F0 = 1.35·ag·S·(ag/g)^0.5.
spettro_norma spettro_ntc_verticale(const parametri_sito& sito, categoria_topografica topografia,
                                    double quota_relativa, double smorzamento)
{
    controlla_sito(sito);
    const double fv = 1.35 * sito.f0 * std::sqrt(sito.ag);
    spettro_norma r;
    r.s = coefficiente_topografico(topografia, quota_relativa);
    r.eta = fattore_eta(smorzamento);
    r.se_0 = sito.ag * r.s * fv / sito.f0;
    r.plateau = sito.ag * r.s * r.eta * fv;
    r.tb = 0.05;
    r.tc = 0.15;
    r.td = 1.0;
    return finito(r);
}

spettro_norma spettro_ec8(double ag, tipo_spettro_ec8 tipo, categoria_sottosuolo sottosuolo,
                          double smorzamento)
{
    richiedi(std::isfinite(ag) && ag >= 0.0, "L'accelerazione ag deve essere un numero non negativo (in g).");
    richiedi(ag <= ag_massima, ag_oltre_il_massimo);
    const riga_ec8& t = riga(riga(tabelle_ec8, tipo), sottosuolo);
    spettro_norma r;
    r.s = t.s;
    r.eta = fattore_eta(smorzamento);
    r.se_0 = ag * t.s;
    r.plateau = ag * t.s * r.eta * 2.5;
    r.tb = t.tb;
    r.tc = t.tc;
    r.td = t.td;
    return finito(r);
}
