#pragma once
#include "core/registrazione.h"

#include <cstddef>
#include <string>

// The program's own record format: two header lines, then lines of six
// samples, each a time and an acceleration in fields of six characters.
// A blank field reads as 0, one that is not wholly a number is refused
// with its line and column; a file holds at most
// capacita_colonne_fisse samples, the rest is left out with a warning. The
// samples of time 0 that pad the end, after a later time, are left out.
inline constexpr std::size_t capacita_colonne_fisse = 5000;

extern const formato_registrazione formato_colonne_fisse;

// The same, read line by line from `righe` (core/lettura_a_pezzi.h), wherever it stands.
class righe_a_pezzi;
bool riconosce_colonne_fisse(righe_a_pezzi& righe);
registrazione leggi_colonne_fisse(const std::string& percorso, righe_a_pezzi& righe);

// What the user is told when the file held more than capacita_colonne_fisse samples.
std::string avviso_troncato(const std::string& percorso);
