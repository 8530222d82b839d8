#pragma once
#include "core/calcolo_telaio.h"
#include "core/telaio.h"
#include "core/telaio_storia.h"

#include <cstddef>
#include <vector>

// The graphs of a shear frame; each draws one page through the plotting
// library on the device already prepared.

// One page a mode: the frame at rest in grey and bent to the mode's shape, floor
// by floor, with its period and effective mass in the caption.
inline std::size_t pagine_modi(const modi_telaio& m) { return m.modi.size(); }
void grafico_modo(const modi_telaio& m, std::size_t pagina);

// The peaks floor by floor (storey by storey for drifts), floor 1 first, in m;
// an empty list is not drawn.
struct inviluppi_telaio {
    std::vector<double> spostamenti_storia, drift_storia;    // from the time history
    std::vector<double> spostamenti_spettro, drift_spettro;  // from the response-spectrum analysis
};

// The time history's peaks, without the spectrum's.
inviluppi_telaio inviluppi_di(const storia_telaio& s);
// The peaks of both analyses that were computed.
inviluppi_telaio inviluppi_di(const calcolo_telaio& c);

// Page 1: the displacement envelope; page 2: the drift envelope.
inline constexpr std::size_t pagine_inviluppi = 2;
void grafico_inviluppi(const inviluppi_telaio& d, std::size_t pagina);

// The base shear in time, campioni_per_pagina samples a page.
void grafico_taglio_base(const storia_telaio& s, std::size_t pagina);
