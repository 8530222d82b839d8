#pragma once
#include "core/sessione.h"
#include "riga_comando/argomenti.h"

#include <optional>
#include <string_view>
#include <vector>

// ondalia spettro: the response spectra of the records asked for, as CSV or as
// graph pages, with a code spectrum, their mean and its check when asked.
// Returns the exit status.
int esegui_spettro(const richiesta& r);

// The spectrum's choices of r (--xi, --periodo-max and the code spectrum) into
// the session, as the window's settings put them there. Throws errore_comando
// for options it does not take, errore_parametri for a site off the grid.
void scegli_spettro(const richiesta& r, sessione& s);

// The numbers between the separators of `testo`; an empty one is refused.
std::vector<double> numeri_di(std::string_view testo, char separatore, std::string_view di_cosa);

// The code spectrum of --norma, --sito, --ag and the rest at 5 %; none when
// none is asked for.
std::optional<norma_disegnata> norma_di(const richiesta& r);
