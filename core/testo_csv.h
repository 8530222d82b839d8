#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"

#include <string>

// The response as CSV: a header row, then one row for every computed sample
// (calcolato[i] == 1, i < esaminati) with time, ground acceleration, state and forces.
// Each number is the shortest text that reads back as the same double. With `italiano`
// the separator is ';' and the decimal mark ','; otherwise ',' and '.'. Lines end in '\n'.
std::string testo_csv(const registrazione& r, const risposta& x, bool italiano);
