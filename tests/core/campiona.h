#pragma once
#include "core/schemi.h"

// A record of the ground acceleration a(t), in g, sampled every passo for a duration.
template <typename funzione>
registrazione campiona(double durata, double passo, funzione a)
{
    registrazione r = moto_libero(durata, passo);
    for (std::size_t i = 0; i < r.num_punti(); ++i)
        r.acc_suolo[i] = a(r.tempo[i]);
    return r;
}
