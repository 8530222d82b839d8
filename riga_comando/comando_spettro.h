#pragma once
#include "riga_comando/argomenti.h"

// ondalia spettro: the response spectra of the records asked for, as CSV or as
// graph pages, with a code spectrum, their mean and its check when asked.
// Returns the exit status.
int esegui_spettro(const richiesta& r);
