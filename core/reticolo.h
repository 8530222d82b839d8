#pragma once
#include "core/registrazione.h"
#include "core/spettri_norma.h"

#include <array>
#include <string_view>
#include <vector>

// The return periods of the grid, in years.
inline constexpr std::array<double, 9> periodi_ritorno_reticolo{30, 50, 72, 101, 140, 201, 475, 975, 2475};

// One node of the grid of Annex B to D.M. 14/01/2008 (kept by NTC 2018):
// its hazard at each of periodi_ritorno_reticolo, ag in g.
struct nodo_reticolo {
    int id = 0;  // 222·row + column, rows southwards, columns eastwards
    double lat = 0.0, lon = 0.0;  // degrees, ED50
    std::array<parametri_sito, 9> parametri;
};

struct reticolo {
    std::vector<nodo_reticolo> nodi;  // by increasing id
};

// The grid in the Ministry's CSV form (ag in g/10 there). Malformed content
// throws errore_lettura naming the line.
reticolo leggi_reticolo(std::string_view contenuto);

// The ids of the corners {b, b+1, b+222, b+223} of the grid cell containing
// the site (its edges included; the lowest b wins on a shared edge).
// A site in no complete cell throws errore_parametri.
std::array<int, 4> maglia_del_sito(const reticolo& griglia, double lat, double lon);

// The hazard at the site for a return period of 30 to 2475 years (Annex A):
// each corner of the cell is first interpolated in TR (log p linear in log TR),
// then the corners are weighted by the inverse of their great-circle distance
// to the site. A site on a node takes that node's values. Sites outside the
// grid and return periods outside its range throw errore_parametri.
parametri_sito parametri_al_sito(const reticolo& griglia, double lat, double lon, double periodo_ritorno);
