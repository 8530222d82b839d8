#pragma once
#include "plot/tela.h"

#include <array>
#include <cstdint>
#include <optional>

// What a colour code means on each device.

// Screen and printer pen and font; nullopt: the canvas keeps its colours.
std::optional<colore_rgb> colore_tela(int codice);

// Plotter pen for a selection: the code as passed, unless the current colour
// code is one that penne_plotter assigns.
int penna_plotter(int codice, int colore, const std::array<std::uint8_t, 8>& penne);

// DXF colour number (group 62).
int numero_colore_dxf(int codice);

// Colour number of a line-list LINE record.
int numero_colore_linea_lista(int codice);
