#pragma once
#include "core/avanzamento_lavoro.h"
#include "core/registrazione.h"
#include "core/valori_calcolo.h"

// The response of the oscillator p, whose spring p.molla can yield, to the record r, by
// p.schema: Newmark (average or linear acceleration) with Newton–Raphson on the restoring
// force, the central difference and the explicit Euler with the spring's force at the
// displacement they reach, the program's own semi-implicit Euler with the force at the
// start of the step. Samples, rows and stops are those of the elastic spring by the same
// scheme; forza_elastica is −F_s. A Newmark step whose iterations do not converge stops
// the computation (instabile, motivo_arresto with its time). With F_y beyond reach the
// numbers are those of the elastic spring, bit for bit.
// Throws std::invalid_argument (Italian text) for a spring rifiuto_legame refuses, k <= 0,
// the exact scheme (exact only for a linear spring), and what integra_schema refuses.
// The response goes into x, whose series keep their storage, and `avanzamento` hears the
// part done (see calcola).
void integra_anelastico(const registrazione& r, const parametri& p, risposta& x,
                        const ascolto_avanzamento& avanzamento = {});
