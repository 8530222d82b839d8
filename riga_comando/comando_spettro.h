#pragma once
#include "core/sessione.h"
#include "riga_comando/argomenti.h"

// ondalia spettro: the response spectra of the records asked for, as CSV or as
// graph pages, with a code spectrum, their mean and its check when asked.
// Returns the exit status.
int esegui_spettro(const richiesta& r);

// The spectrum's choices of r (--xi, --periodo-max and the code spectrum) into
// the session, as the window's settings put them there. Throws errore_comando
// for options it does not take, errore_parametri for a site off the grid.
void scegli_spettro(const richiesta& r, sessione& s);
