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

// Entries 1 to f.n of a curve: entries f.primo to f.primo + f.n - 1 of s, times scala.
vettore_curva curva_pagina(const std::vector<double>& s, const fetta_pagina& f, double scala = 1.0);

// Caption rows under the x axis, from the top, in the font of the axes' labels
// (the plotting library's own caption is larger on paper): keep them short
// enough for a portrait sheet, about 90 characters. Wgraf2g.spazio_righe =
// spazio_didascalia(n) before the axes makes room for n rows, the last two
// cells above the page's bottom edge: a text across the graph window's frame
// would stay on screen when the next page is drawn.
std::uint8_t spazio_didascalia(std::size_t righe);
void scrivi_didascalia(const std::vector<std::string>& righe);

// A line of any number of points, world coordinates.
struct polilinea {
    std::vector<double> x, y;
};

// The line in pieces of capacita_curva points; each piece starts at the last point of the
// one before, so the pieces join.
void traccia_polilinea(const polilinea& c, int colore);

// Colour codes of the graphs beyond those the plotting library names.
inline constexpr int colore_azzurro = 3;
inline constexpr int colore_fucsia = 5;
inline constexpr int colore_marrone = 6;
inline constexpr int colore_grigio = 7;

// The four graphs of a computed response; each draws one page through the
// plotting library on the device already prepared.
using routine_grafico = void (*)(const registrazione& r, const risposta& x, std::size_t pagina);
void grafico_accelerazione(const registrazione& r, const risposta& x, std::size_t pagina);
void grafico_elastica(const registrazione& r, const risposta& x, std::size_t pagina);
void grafico_forze(const registrazione& r, const risposta& x, std::size_t pagina);
void grafico_spostamento(const registrazione& r, const risposta& x, std::size_t pagina);

// The choice of graphs, in its order: the item's text and its routine.
inline constexpr std::array<std::string_view, 4> voci_grafici = {
    "accelerazione sismica", "forza elastica ed accelerazione sismica", "tutte le forze",
    "accelerazione spostamento"};
inline constexpr std::array<routine_grafico, 4> routine_grafici = {
    grafico_accelerazione, grafico_elastica, grafico_forze, grafico_spostamento};
