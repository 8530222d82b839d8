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
// `avanzamento` hears the part of the rows written (see calcola).
std::string tabella_moto(const registrazione& r, const risposta& x, const ascolto_avanzamento& avanzamento = {});

// The sixteen lines of the summary pane.
std::vector<std::string> righe_riepilogo(const registrazione& r, const risposta& x);

// The lines after the sixteen for a spring that yields: the law and its strength, F_0 and
// R when the strength came from R, the ductility, the yield excursions, the residual
// displacement, E_y and E_I at the end. None for the elastic one. p: the oscillator with
// the spring that gave x.
std::vector<std::string> righe_snervamento(const registrazione& r, const risposta& x, const parametri& p);
