#pragma once
// The yield strength of a chosen spring, which may need the elastic response first.
#include "core/avanzamento_lavoro.h"
#include "core/registrazione.h"
#include "core/valori_calcolo.h"

#include <string_view>

// The spring of the choice l for the oscillator p on the record r: F_y as given, k·u_y, or
// F_0/R with F_0 kept in forza_elastica. Throws std::invalid_argument (Italian text) for a
// strength that is not a finite positive number, R < 1, k <= 0 with a strength from u_y
// or R, and what forza_elastica_massima refuses.
// `avanzamento` hears the part done of the elastic run that F_0 needs (see calcola).
legame_molla risolvi_legame(const registrazione& r, const parametri& p, const scelta_legame& l,
                            const ascolto_avanzamento& avanzamento = {});

// The Italian line that refuses the choice l before any record is known, empty when it is
// acceptable: a finite strength above zero (R at least 1) and what rifiuto_legame asks of α.
std::string_view rifiuto_scelta_legame(const scelta_legame& l);

// F_0, the peak |F_s| of the oscillator p with the elastic spring on r by p.schema: what
// R = F_0 / F_y divides. Throws std::invalid_argument (Italian text) when it is 0 or the
// elastic run stopped.
double forza_elastica_massima(const registrazione& r, parametri p, const ascolto_avanzamento& avanzamento = {});
