#pragma once
// One step of Newmark's method for an oscillator whose spring can yield, shared by the
// response and the inelastic spectra.
#include "core/molle.h"

#include <cmath>

// Newton–Raphson stops when the piece it assumed gives, at the displacement it found, the
// spring's force within this fraction of F_y; on a piecewise-straight law that is usually
// the very piece, after two or three rounds.
inline constexpr double tolleranza_newton = 1e-10;
inline constexpr int iterazioni_newton = 30;

// The oscillator with c/m; the spring's force is divided by massa where it is used, so
// that k·y + (−0) over m is, bit for bit, the elastic k/m·y.
struct oscillatore_molla {
    double massa = 1.0;
    double c_m = 0.0;
    double tolleranza = 0.0;  // N, tolleranza_newton·F_y
};

// The state at a sample: a is the acceleration the equation gives for it.
struct stato_molla {
    double y = 0.0, v = 0.0, a = 0.0;
};

// The acceleration at (y, v) with the spring on piece r, under p = 9.81·a_g.
inline double accelerazione_molla(const oscillatore_molla& o, const ramo& r, double y, double v, double p)
{
    return p - o.c_m * v - (r.rigidezza / o.massa * y + r.intercetta / o.massa);
}

// Newmark with γ = 1/2 to p1, h ahead: y1 = y* + β·h²·a1, v1 = v* + h/2·a1, with a1 from the
// equation of motion on the spring's piece, starting from the committed one. False, and the
// state and the spring untouched, when no piece holds after iterazioni_newton rounds.
template <class Molla>
bool avanza_newmark_molla(stato_molla& s, Molla& molla, const oscillatore_molla& o, double beta, double p1,
                          double h)
{
    const double y_stima = s.y + h * s.v + h * h * (0.5 - beta) * s.a;
    const double v_stima = s.v + h * 0.5 * s.a;
    ramo supposto = molla.attuale();
    for (int giro = 0; giro < iterazioni_newton; ++giro) {
        const double k_m = supposto.rigidezza / o.massa;
        const double a1 = (p1 - o.c_m * v_stima - (k_m * y_stima + supposto.intercetta / o.massa)) /
                          (1.0 + 0.5 * o.c_m * h + beta * k_m * h * h);
        const double y1 = y_stima + beta * h * h * a1;
        const ramo vero = molla.prova(y1);
        if (vero == supposto || std::fabs(vero.forza(y1) - supposto.forza(y1)) <= o.tolleranza) {
            molla.conferma(y1, vero);
            s.y = y1;
            s.v = v_stima + 0.5 * h * a1;
            s.a = accelerazione_molla(o, vero, s.y, s.v, p1);
            return true;
        }
        supposto = vero;
    }
    return false;
}
