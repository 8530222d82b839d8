#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "plot/Wgraf2g.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The slice of the record that one graph page draws: samples primo + 1 to
// primo + n (n <= 0: no sample) on the x range from x_inizio to x_fine.
struct fetta_pagina {
    int primo = 1;
    int n = 0;
    double x_inizio = 0.0;
    double x_fine = 1.0;
};

// Samples on one page of a graph.
inline constexpr int campioni_per_pagina = 1000;

// Pages of a record of num_punti samples: trunc(num_punti / 1000) + 1.
inline std::size_t pagine_per(std::size_t num_punti) { return num_punti / campioni_per_pagina + 1; }

// Page `pagina` (from 1) of a record sampled at `tempo`. A page without
// samples shows the record's last time step, or 0 ... 1 for a record of
// fewer than two samples.
fetta_pagina fetta(const std::vector<double>& tempo, std::size_t pagina);

// The page's slice, cut where the series end: a response stopped early has no
// values past its first `campioni` samples.
fetta_pagina fetta_fino_a(const registrazione& r, std::size_t pagina, std::size_t campioni);

// fetta_fino_a, its x range ending at the last sample drawn when a run that was not
// stable stopped on this page: what was computed fills the page's width.
fetta_pagina fetta_calcolata(const registrazione& r, const risposta& x, std::size_t pagina, std::size_t campioni);

// Samples of a response from the first: the record's, or those before the one at
// which a run that was not stable stopped.
std::size_t campioni_calcolati(const registrazione& r, const risposta& x);

// Entries 1 to f.n of a curve: entries f.primo to f.primo + f.n - 1 of s, times scala.
vettore_curva curva_pagina(const std::vector<double>& s, const fetta_pagina& f, double scala = 1.0);

// A line of any number of points, drawn in pieces of capacita_curva points that join.
struct polilinea {
    std::vector<double> x, y;
};
void traccia_polilinea(const polilinea& c, int colore);

// Caption rows under the x axis, from the top, in the font of the axes' labels
// (the plotting library's own caption is larger on paper): keep them short
// enough for a portrait sheet, about 90 characters. Wgraf2g.spazio_righe =
// spazio_didascalia(n) before the axes makes room for n rows, the last two
// cells above the page's bottom edge: a text across the graph window's frame
// would stay on screen when the next page is drawn.
std::uint8_t spazio_didascalia(std::size_t righe);
void scrivi_didascalia(const std::vector<std::string>& righe);
// Caption row k (from 0) alone, below rows the plotting library or others wrote.
void scrivi_riga_didascalia(std::size_t k, const std::string& testo);

// For a run that was not stable, the caption that says where it stopped; empty otherwise.
std::string testo_arresto(const registrazione& r, const risposta& x);

// Colour codes of the graphs beyond those the plotting library names.
inline constexpr int colore_azzurro = 3;
inline constexpr int colore_fucsia = 5;
inline constexpr int colore_marrone = 6;
inline constexpr int colore_grigio = 7;

// The four graphs of a computed response; each draws one page through the
// plotting library on the device already prepared. After a run that was not
// stable they draw the response up to where it stopped, and say so under the
// axes; the ground acceleration keeps the whole record's scale.
using routine_grafico = void (*)(const registrazione& r, const risposta& x, std::size_t pagina);
void grafico_accelerazione(const registrazione& r, const risposta& x, std::size_t pagina);
void grafico_elastica(const registrazione& r, const risposta& x, std::size_t pagina);
void grafico_forze(const registrazione& r, const risposta& x, std::size_t pagina);
void grafico_spostamento(const registrazione& r, const risposta& x, std::size_t pagina);
