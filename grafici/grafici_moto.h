#pragma once
// What is in a record, drawn: the ground's velocity and displacement, the Fourier spectrum,
// the Husid curve with the significant durations.
#include "core/elaborazione.h"
#include "core/fourier.h"
#include "core/parametri_moto.h"

#include <cstddef>
#include <string>
#include <vector>

// Pages of campioni_per_pagina samples, as the time graphs: velocity [m/s] on the first
// y axis, displacement [mm] on the second, each scaled to the whole record.
void grafico_velocita_spostamento(const registrazione& r, const moto_suolo& m, std::size_t pagina);

// One page, both axes in decades (lg = log10): the amplitude at the FFT's frequencies
// (its largest value in each 1/500 of a decade) in grey, the smoothed one in blue, down to
// six decades below the peak.
struct dati_grafico_fourier {
    spettro_fourier s;
    ampiezze_lisce lisce;
    double banda = 40.0;
    std::string titolo;
    std::string elaborazione;
};
void grafico_fourier(const dati_grafico_fourier& d);

// One page: the Husid curve in % over time, with the 5, 75 and 95 % levels and D5-75 and
// D5-95 marked.
void grafico_arias(const registrazione& r, const std::vector<double>& husid, const durate_arias& d);
