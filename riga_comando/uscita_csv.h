#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "riga_comando/argomenti.h"

#include <string>

// `testo` on standard output when destinazione is "-", else in that file, whole
// or not at all (an existing file keeps its content when the writing fails).
void scrivi_testo(const std::string& destinazione, const std::string& testo);

// The response as CSV where --csv or --csv-it says; nothing without them.
void scrivi_csv_risposta(const richiesta& r, const registrazione& dati, const risposta& x, const parametri& p);

// Whether the CSV takes standard output, in place of the time table.
bool csv_su_uscita(const richiesta& r);
