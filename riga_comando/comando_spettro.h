#pragma once
#include "core/sessione.h"
#include "riga_comando/argomenti.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ondalia spettro: the response spectra of the records asked for, as CSV or as
// graph pages, with a code spectrum, their mean and its check when asked.
// Returns the exit status.
int esegui_spettro(const richiesta& r);

// The numbers between the separators of `testo`; an empty one is refused.
std::vector<double> numeri_di(std::string_view testo, char separatore, std::string_view di_cosa);

// The code spectrum of --norma, --sito, --ag and the rest, at the damping ratio
// `smorzamento`; none when none is asked for.
std::optional<norma_disegnata> norma_di(const richiesta& r, double smorzamento);
