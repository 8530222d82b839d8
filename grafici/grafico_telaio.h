#pragma once
#include "core/telaio.h"
#include "core/telaio_spettro.h"
#include "core/telaio_storia.h"

#include <cstddef>
#include <optional>

// The graphs of a shear frame; each draws one page through the plotting
// library on the device already prepared.

// One page a mode: the frame at rest in grey and bent to the mode's shape, floor
// by floor, with its period and effective mass in the caption.
inline std::size_t pagine_modi(const modi_telaio& m) { return m.modi.size(); }
void grafico_modo(const modi_telaio& m, std::size_t pagina);

// Page 1: the peak displacement of each floor; page 2: the peak drift of each
// storey; from the time history, beside the response-spectrum peaks when given.
inline constexpr std::size_t pagine_inviluppi = 2;
void grafico_inviluppi(const storia_telaio& s, const std::optional<risposta_spettrale>& spettrale, std::size_t pagina);

// The base shear in time, campioni_per_pagina samples a page.
void grafico_taglio_base(const storia_telaio& s, std::size_t pagina);
