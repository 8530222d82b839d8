#include "core/registrazione.h"

#include <algorithm>
#include <cmath>

double passo_uniforme(const std::vector<double>& tempo)
{
    if (tempo.size() < 2)
        return 0.0;
    const double passo = (tempo.back() - tempo.front()) / static_cast<double>(tempo.size() - 1);
    if (!(passo > 0.0) || !std::isfinite(passo))
        return 0.0;
    for (std::size_t i = 1; i < tempo.size(); ++i)
        if (!(std::fabs(tempo[i] - tempo[i - 1] - passo) <= 1e-6 * passo))
            return 0.0;
    return passo;
}

double passo_registrazione(const registrazione& r)
{
    if (r.passo > 0.0)
        return r.passo;
    if (const double uniforme = passo_uniforme(r.tempo); uniforme > 0.0)
        return uniforme;
    double piu_lungo = 0.0;
    for (std::size_t i = 1, ultimo = 0; i < r.num_punti(); ++i)
        if (r.tempo[i] > r.tempo[ultimo]) {
            piu_lungo = std::max(piu_lungo, r.tempo[i] - r.tempo[ultimo]);
            ultimo = i;
        }
    return piu_lungo;
}
