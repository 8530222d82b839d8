#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The slice of the record that one graph page draws: samples primo + 1 to
// primo + n (n <= 0: no sample) on the x range from x_inizio to x_fine.
struct fetta_pagina {
    int primo = 1;
    int n = 0;
    double x_inizio = 0.0;
    double x_fine = 1.0;
};

// Page `pagina` (from 1) of a record of num_punti samples, times from tempo of
// unit_ondalia. A page without samples shows the record's last time step, or
// 0 ... 1 for a record of fewer than two samples; nothing outside samples
// 1 ... num_punti is read.
fetta_pagina fetta(std::uint16_t pagina, std::uint16_t num_punti);

// The four graphs of the computed response; each draws page Grafaria.pagina
// through the plotting library on the device already prepared.
void grafico_accelerazione();
void grafico_elastica();
void grafico_forze();
void grafico_spostamento();

// The choice of graphs, in its order: the item's text and its routine.
inline constexpr std::array<std::string_view, 4> voci_grafici = {
    "accelerazione sismica", "forza elastica ed accelerazione sismica", "tutte le forze",
    "accelerazione spostamento"};
inline constexpr std::array<void (*)(), 4> routine_grafici = {
    grafico_accelerazione, grafico_elastica, grafico_forze, grafico_spostamento};
