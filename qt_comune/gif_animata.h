#pragma once
#include "core/valori_calcolo.h"
#include "core/valori_registrazione.h"

#include <QSize>
#include <cstddef>
#include <string>

// Which part of the response becomes a GIF, and how: fps frames for each second of real
// time from da [s] for durata seconds (0: to the end of the response).
struct opzioni_gif {
    double fps = 15.0;
    double durata = 0.0;
    double da = 0.0;
    QSize misura{960, 360};
};

// Frames for that length and rate: durata·fps rounded, at least one.
std::size_t numero_fotogrammi(double durata, double fps);

// The frames of the moving oscillator, drawn as the window draws them, as the bytes of an
// animated GIF that loops. Throws std::invalid_argument (Italian text) for a rate outside
// 1-50, a negative or non-finite length or start, a start beyond the response, or too many frames.
std::string gif_animazione(const registrazione& r, const risposta& x, const opzioni_gif& o);
