#pragma once
#include "core/reticolo.h"
#include "core/spettri_norma.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The code spectrum drawn over a response spectrum.
enum class norma_spettro : std::uint8_t { nessuna, ntc_orizzontale, ntc_verticale, ec8_tipo_1, ec8_tipo_2 };

// Name of the national grid's file, beside the program.
inline constexpr std::string_view file_reticolo = "reticolo_parametri_spettrali.csv";

// The national grid of the data folder. Throws errore_lettura naming the file.
reticolo reticolo_della_cartella(const std::filesystem::path& cartella);

// The code spectrum and its site. NTC 2018 takes the site's ag [g], F0, TC* [s] as
// typed, or from the national grid at these coordinates (degrees) and return period
// (years); EN 1998-1 takes the typed ag alone, the design acceleration on ground A.
struct scelta_norma {
    norma_spettro norma = norma_spettro::nessuna;
    bool sito_da_coordinate = false;
    parametri_sito sito{0.25, 2.4, 0.3};
    double latitudine = 42.35, longitudine = 13.40, periodo_ritorno = 475.0;
    categoria_sottosuolo sottosuolo = categoria_sottosuolo::A;
    categoria_topografica topografia = categoria_topografica::T1;
    double quota_relativa = 1.0;  // z/H
};

// The ground type's letter, "A" to "E".
std::string lettera_sottosuolo(categoria_sottosuolo c);

// The hazard at the chosen site: for EN 1998-1 its ag alone; `griglia` is asked for
// the national grid only when the site is given by coordinates. Throws errore_parametri
// for a site off the grid, and whatever `griglia` throws.
parametri_sito sito_scelto(const scelta_norma& s, const std::function<const reticolo&()>& griglia);

// The chosen code spectrum at the damping ratio `smorzamento` for the hazard `sito`
// (as sito_scelto gives it); none for `nessuna`. Throws errore_parametri for values
// a code does not take.
std::optional<spettro_norma> spettro_scelto(const scelta_norma& s, const parametri_sito& sito, double smorzamento);

// The damping ratio of the code spectrum drawn over a response spectrum.
inline constexpr double smorzamento_norma = 0.05;

// A code spectrum as both faces draw it: its values, the caption's name and
// the site's hazard it was computed from.
struct norma_disegnata {
    spettro_norma valori;
    std::string nome;  // "NTC 2018 orizzontale, suolo B, T1, ag 0.25 g"
    parametri_sito sito;
};

// The chosen code spectrum at `smorzamento`; none for `nessuna`. Throws as
// sito_scelto and spettro_scelto do.
std::optional<norma_disegnata> norma_disegnata_di(const scelta_norma& s,
                                                  const std::function<const reticolo&()>& griglia,
                                                  double smorzamento = smorzamento_norma);
