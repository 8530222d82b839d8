#pragma once
// The yielding spring of the command line: its strength for a record, the inelastic spectra.
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "core/spettri_norma.h"
#include "riga_comando/argomenti.h"

#include <optional>
#include <string>
#include <vector>

// The spring of --legame with its strength from --snervamento [N],
// --spostamento-snervamento [mm] or --riduzione and its hardening --incrudimento;
// errore_comando for a value that is refused.
scelta_legame scelta_legame_di(const richiesta& r);

// spettro --duttilita or --riduzione: whether r asks for an inelastic spectrum.
bool spettro_anelastico(const richiesta& r);

// The inelastic spectra of the records read at these dampings [%] and periods, as CSV where
// r says; a target missed keeps its row with empty values and is told on standard error
// with its period, a line each, after the CSV.
// With a graph format, the constant-ductility spectrum's pages of the one record, with the
// elastic code spectrum `norma` (named nome_norma) when there is one.
void scrivi_spettri_anelastici(const richiesta& r, const std::vector<registrazione>& dati,
                               const std::vector<std::string>& nomi, const std::vector<double>& percento,
                               const std::vector<double>& periodi, const std::optional<spettro_norma>& norma,
                               const std::string& nome_norma);
