#include "core/registrazione.h"

#include "core/lettura_file.h"

#include <cmath>

registrazione leggi_registrazione(const std::string& percorso, const opzioni_lettura& opzioni)
{
    registrazione r = leggi_contenuto(percorso, leggi_file(percorso), opzioni);
    if (r.passo == 0.0)
        r.passo = passo_uniforme(r.tempo);
    return r;
}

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
