#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view intestazione_colonne =
    "....Tempo....acc/g....y[mm]....vel......Fin......Fel......Fvis.....Fest.....RES";

// The time-table pane: the "file:" line, the column header, one row per
// computed sample and the header again before every 36th sample; lines joined by '\n'.
std::string tabella_moto(const registrazione& r, const risposta& x);

// The sixteen lines of the summary pane.
std::vector<std::string> righe_riepilogo(const registrazione& r, const risposta& x);
