#include "core/energia.h"

#include "core/schemi.h"

#include <algorithm>
#include <cmath>

namespace {

// ∫F dy from 0 to y0 along the backbone of a spring that yields (the one line a spring
// follows from rest), J.
double lavoro_dorsale(const parametri& p, double y0)
{
    const double k = p.costante_elastica, fy = p.molla.forza_snervamento;
    const double uy = fy / k, y = std::fabs(y0);
    if (y <= uy)
        return 0.5 * k * y * y;
    const double oltre = y - uy;
    return 0.5 * fy * uy + oltre * (fy + 0.5 * p.molla.incrudimento * k * oltre);
}

// The spring's part of the balance rewritten for a spring that yields: F_s from the rows,
// ∫F_s dy by the trapezoid like the other integrals.
void aggiungi_isteresi(energia& e, const risposta& ris, const parametri& p)
{
    const std::size_t n = e.errore.size();
    const double k = p.costante_elastica;
    e.iniziale += lavoro_dorsale(p, p.y0) - 0.5 * k * p.y0 * p.y0;
    e.isteretica.assign(n, 0.0);
    double lavoro = 0.0;
    std::size_t prima = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && !ris.calcolato[i]) {
            e.elastica[i] = e.elastica[i - 1];
            e.isteretica[i] = e.isteretica[i - 1];
            e.errore[i] = e.errore[i - 1];
            continue;
        }
        const double fs = -ris.forza_elastica[i];
        lavoro = i == 0 ? lavoro_dorsale(p, p.y0)
                        : lavoro + 0.5 * (-ris.forza_elastica[prima] + fs) * (ris.y[i] - ris.y[prima]);
        e.elastica[i] = fs * fs / (2 * k);
        e.isteretica[i] = lavoro - e.elastica[i];
        e.errore[i] = e.iniziale + e.ingresso[i] -
                      (e.cinetica[i] + e.elastica[i] + e.smorzamento[i] + e.isteretica[i]);
        prima = i;
    }
}

} // namespace

energia calcola_energia(const registrazione& r, const risposta& ris, const parametri& p,
                        const ascolto_avanzamento& avanzamento)
{
    energia e;
    const double m = p.massa, k = p.costante_elastica, c = p.costante_viscosa;
    e.iniziale = 0.5 * m * p.v0 * p.v0 + 0.5 * k * p.y0 * p.y0;
    // No series is read past its end, however short.
    const std::size_t fine = std::min({ris.esaminati, ris.calcolato.size(), r.num_punti(), r.acc_suolo.size(),
                                       ris.y.size(), ris.v.size()});
    std::size_t n = 0;
    for (std::size_t i = 0; i < fine; ++i)
        if (ris.calcolato[i])
            n = i + 1;
    for (auto* serie : {&e.ingresso, &e.cinetica, &e.elastica, &e.smorzamento, &e.errore})
        serie->assign(n, 0.0);

    std::size_t prima = 0;  // the last computed sample
    tappe_avanzamento tappe(avanzamento, n);
    for (std::size_t i = 0, tappa = tappe.prima(); i < n; ++i) {
        if (i == tappa)
            tappa = tappe.chiedi(i);
        if (i > 0 && !ris.calcolato[i]) {
            for (auto* serie : {&e.ingresso, &e.cinetica, &e.elastica, &e.smorzamento, &e.errore})
                (*serie)[i] = (*serie)[i - 1];
            continue;
        }
        const double y = ris.y[i], v = ris.v[i];
        e.cinetica[i] = 0.5 * m * v * v;
        e.elastica[i] = 0.5 * k * y * y;
        if (i > 0) {
            const double y0 = ris.y[prima], v0 = ris.v[prima];
            const double f0 = 9.81 * m * r.acc_suolo[prima], f1 = 9.81 * m * r.acc_suolo[i];
            e.ingresso[i] = e.ingresso[prima] + 0.5 * (f0 + f1) * (y - y0);
            e.smorzamento[i] =
                e.smorzamento[prima] + 0.5 * c * (v0 * v0 + v * v) * passo_tra(r, prima, i);
        }
        e.errore[i] = e.iniziale + e.ingresso[i] - (e.cinetica[i] + e.elastica[i] + e.smorzamento[i]);
        prima = i;
    }
    if (p.molla.tipo != legame::elastico)
        aggiungi_isteresi(e, ris, p);
    return e;
}
