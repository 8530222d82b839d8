#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"

#include <string>
#include <string_view>

// v with three significant digits and a decimal point whatever the locale:
// "0.0158", "5.03", "100000"; in powers of ten from ten million up and below a
// ten-thousandth ("3.99e+07"). "infinito" for +inf, "-infinito", "indefinito" for NaN.
std::string tre_cifre(double v);

// The step of a record as the panel shows it: r.passo when the record states
// one, else the uniform step of its times, else its first interval; 0 with
// fewer than two samples.
double passo_di(const registrazione& r);

// The two lines of the live panel under the summary, for the grid's cells of
// m, k and c and the loaded record's step dt (0: no record):
//   T = 2π√(m/k), f, ξ = c/(2√(k·m)), Δt, ω·Δt
//   the verdict of the program's own scheme at dt: "stabile", or "instabile: passo
//   massimo … s, oppure k massimo … N/m".
// Cells that are not numbers are named on the first line, and a value that
// "Calcola" refuses gets its message there.
std::string testo_stabilita(std::string_view cella_massa, std::string_view cella_elastica,
                            std::string_view cella_viscosa, double dt);

// The line under the instability message: ω·Δt and the largest stable ω·Δt of the
// scheme p.schema at p's damping ratio.
std::string riga_limite(const parametri& p, double dt);
