#pragma once
#include "plot/tela.h"

#include <cstdint>
#include <string>

// One output device of the plotting library: how a page is set up and how
// each primitive reaches it. Points handed to it are device units, already
// mapped, except the world point of a text.
class dispositivo {
public:
    virtual ~dispositivo() = default;

    // Page geometry and character cell into Wgraf1g; opens the device's file.
    virtual void prepara_pagina() const = 0;
    // The device's own frame, drawn after the graph window's.
    virtual void cornice_pagina() const {}
    // From page units to the device's: x always, y of a point that was not
    // mapped from the world, then y always.
    virtual double x_dispositivo(double x) const { return x; }
    virtual double y_non_mappata(double y) const { return y; }
    virtual double y_dispositivo(double y) const { return y; }
    // Pen-up move to, and line from (x0, y0) to, the device point (x, y).
    virtual void muovi(double x, double y) const = 0;
    virtual void linea(double x0, double y0, double x, double y) const = 0;
    // `riga` (UTF-8, with its leading blank) at the world point (x, y).
    virtual void testo(const std::string& riga, double x, double y) const = 0;
    // Curves stay on the page while `attivo`: after an unstable run a curve
    // beyond its axes would cover the window's buttons.
    virtual void ritaglio_curve(bool) const {}
    // Colour code already stored in Wgraf1g.colore; `codice` is the one asked for.
    virtual void colore(int codice) const = 0;
};

// The device of an uscita code; an unknown code draws nothing.
const dispositivo& dispositivo_di(std::uint8_t uscita);

// The graph window's canvas, which every device frames; throws errore_pagina without one.
tela& tela_finestra();
