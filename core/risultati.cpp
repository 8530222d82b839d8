#include "core/risultati.h"

#include <algorithm>
#include <cmath>

void fissa_intervallo_forze(risposta& r, double massa)
{
    r.forza_max = std::max({r.fel.massimo, r.fin.massimo, massa * r.acc.massimo * 9.81});
    r.forza_min = std::min({r.fel.minimo, r.fin.minimo, massa * r.acc.minimo * 9.81});
}
