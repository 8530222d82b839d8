#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"

#include <string>

// The response as CSV: a header row, then one row for every computed sample
// (calcolato[i] == 1, i < esaminati) with time, ground acceleration, state, forces
// and the energies of calcola_energia(r, x, p) in J: Ek kinetic, Es elastic, Ed
// dissipated by damping and Ei put in by the ground (the energy of y0, v0 aside).
// They come from the row's own state: for the program's scheme, the state before the
// step into that sample. Each number is the shortest text that reads back as the same
// double. With `italiano` the separator is ';' and the decimal mark ','; otherwise ','
// and '.'. Lines end in '\n'. For a spring that yields two columns follow: Fs_N, the
// spring's force −Fel_N, and Ey_J, the energy spent in yielding (energia::isteretica).
std::string testo_csv(const registrazione& r, const risposta& x, const parametri& p, bool italiano);

// v as the shortest text that reads back as the same double, appended to `testo`;
// with `italiano` the decimal mark is ','.
void aggiungi_numero_csv(std::string& testo, double v, bool italiano);

// A CSV field between quotes, doubled inside, when it holds a separator, a quote or a line end.
std::string campo_csv(const std::string& testo);
