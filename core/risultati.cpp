#include "core/risultati.h"

#include <algorithm>
#include <cmath>

void accumula_risultati(risposta& r, double massa, const valori_campione& c, double dy)
{
    r.acc.aggiorna(c.acc, c.t);
    r.fel.aggiorna(c.fel, c.t);
    r.fin.aggiorna(c.fin, c.t);
    r.fvis.aggiorna(c.fvis, c.t);
    r.spost.aggiorna(c.y, c.t);
    r.vel.aggiorna(c.v, c.t);
    if (c.t > r.tempo_max)
        r.tempo_max = c.t;

    const double dw = std::fabs(massa * c.acc * dy);
    r.lavoro += dw;
    if ((dy > 0.0 && c.acc > 0.0) || (dy < 0.0 && c.acc < 0.0))
        r.lavoro_piu += dw;
    if ((dy > 0.0 && c.acc < 0.0) || (dy < 0.0 && c.acc > 0.0))
        r.lavoro_meno -= dw;
}

void fissa_intervallo_forze(risposta& r, double massa)
{
    r.forza_max = std::max({r.fel.massimo, r.fin.massimo, massa * r.acc.massimo * 9.81});
    r.forza_min = std::min({r.fel.minimo, r.fin.minimo, massa * r.acc.minimo * 9.81});
}
