#pragma once
#include "core/calcolo.h"

#include <vector>

// Energies of the relative motion, in J, at the samples of a response. The equation is
// m·y'' + c·y' + k·y = 9.81·m·a_g: multiplied by y' and integrated it gives
//   iniziale + ingresso = cinetica + elastica + smorzamento
// with ingresso = ∫ 9.81·m·a_g dy, the work of the seismic force on the relative motion
// (the program's a_g carries the sign that the textbooks' −ü_g does), cinetica = ½·m·v²,
// elastica = ½·k·y², smorzamento = ∫ c·v² dt and iniziale the energy of (y0, v0).
// The integrals follow the trapezoidal rule from sample to sample, so errore, the left
// side less the right, is that rule's error plus the scheme's own.
// For a spring that yields, with F_s = −forza_elastica of the row: elastica is the
// recoverable F_s²/(2k), isteretica (E_y) the rest of ∫F_s dy, which the yielding has spent,
// and the balance gains it on the right; iniziale counts ∫F_s dy from 0 to y0 on the backbone.
struct energia {
    double iniziale = 0.0;
    std::vector<double> ingresso, cinetica, elastica, smorzamento, errore;
    std::vector<double> isteretica;  // empty for the elastic spring
};

// The series up to the last computed sample, from the state y[i], v[i] of each row; a
// sample without a row repeats the one before. For the program's own scheme, whose row i
// holds the state before the step into sample i, that is the state one sample earlier:
// its series come one sample late, and its error holds the scheme's first-order one.
// `avanzamento` as for calcola.
energia calcola_energia(const registrazione& r, const risposta& ris, const parametri& p,
                        const ascolto_avanzamento& avanzamento = {});
