#include "core/resistenza_molla.h"

#include "core/calcolo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

double forza_elastica_massima(const registrazione& r, parametri p, const ascolto_avanzamento& avanzamento)
{
    p.molla = {};
    risposta x;
    calcola(r, p, x, avanzamento);
    if (x.instabile)
        throw std::invalid_argument("La forza elastica massima F0, che R divide, non si può calcolare: la risposta "
                                    "elastica si ferma prima della fine.");
    const double f0 = std::max(x.fel.massimo, -x.fel.minimo);
    if (!(f0 > 0.0))
        throw std::invalid_argument("Con il fattore di riduzione R serve una forza elastica massima F0 maggiore di zero: "
                                    "l'oscillatore elastico non si muove.");
    return f0;
}

std::string_view rifiuto_scelta_legame(const scelta_legame& l)
{
    if (l.tipo == legame::elastico)
        return {};
    const bool riduzione = l.data == resistenza_data::riduzione;
    if (!std::isfinite(l.valore) || !(riduzione ? l.valore >= 1.0 : l.valore > 0.0))
        return l.data == resistenza_data::forza ? "La forza di snervamento deve essere un numero finito maggiore di zero."
               : l.data == resistenza_data::spostamento
                   ? "Lo spostamento di snervamento deve essere un numero finito maggiore di zero."
                   : "Il fattore di riduzione R deve essere un numero finito non minore di 1.";
    return rifiuto_legame({l.tipo, 1.0, l.incrudimento});
}

legame_molla risolvi_legame(const registrazione& r, const parametri& p, const scelta_legame& l,
                            const ascolto_avanzamento& avanzamento)
{
    legame_molla m{l.tipo, std::numeric_limits<double>::infinity(), l.incrudimento, 0.0};
    if (l.tipo == legame::elastico)
        return m;
    if (const std::string_view rifiuto = rifiuto_scelta_legame(l); !rifiuto.empty())
        throw std::invalid_argument(std::string(rifiuto));
    if (l.data != resistenza_data::forza && !(p.costante_elastica > 0.0))
        throw std::invalid_argument("Con un legame che snerva la costante elastica deve essere maggiore di zero.");
    switch (l.data) {
    case resistenza_data::forza:
        m.forza_snervamento = l.valore;
        break;
    case resistenza_data::spostamento:
        m.forza_snervamento = p.costante_elastica * l.valore;
        break;
    case resistenza_data::riduzione:
        m.forza_elastica = forza_elastica_massima(r, p, avanzamento);
        m.forza_snervamento = m.forza_elastica / l.valore;
        break;
    }
    return m;
}
