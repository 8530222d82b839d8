#pragma once
// One step of Newmark's method for an oscillator whose spring can yield, shared by the
// response and the inelastic spectra.
#include "core/molle.h"

#include <cmath>
#include <utility>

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

// Newmark with γ = 1/2 and this β. The spring's piece over the mass, and the denominator
// of the step, are kept for the last two pieces met (the elastic one and the one it
// yields onto, as a rule), so that a step costs one division.
class newmark_molla {
public:
    newmark_molla(const oscillatore_molla& o, double beta) : o_(o), beta_(beta) {}

    // To p1, h ahead: y1 = y* + β·h²·a1, v1 = v* + h/2·a1, with a1 from the equation of
    // motion on the spring's piece, starting from the committed one. False, and the state
    // and the spring untouched, when no piece holds after iterazioni_newton rounds.
    template <class Molla>
    bool avanza(stato_molla& s, Molla& molla, double p1, double h)
    {
        const double y_stima = s.y + h * s.v + h * h * (0.5 - beta_) * s.a;
        const double v_stima = s.v + h * 0.5 * s.a;
        ramo supposto = molla.attuale();
        for (int giro = 0; giro < iterazioni_newton; ++giro) {
            const pezzo& q = coefficienti(supposto, h);
            const double a1 = (p1 - o_.c_m * v_stima - (q.k_m * y_stima + q.b_m)) / q.denominatore;
            const double y1 = y_stima + beta_ * h * h * a1;
            const ramo vero = molla.prova(y1);
            if (vero == supposto || std::fabs(vero.forza(y1) - supposto.forza(y1)) <= o_.tolleranza) {
                molla.conferma(y1, vero);
                s.y = y1;
                s.v = v_stima + 0.5 * h * a1;
                const pezzo& finale = coefficienti(vero, h);
                s.a = p1 - o_.c_m * s.v - (finale.k_m * s.y + finale.b_m);
                return true;
            }
            supposto = vero;
        }
        return false;
    }

private:
    struct pezzo {
        ramo r;
        double h = 0.0;
        double k_m = 0.0, b_m = 0.0, denominatore = 0.0;
    };

    const pezzo& coefficienti(const ramo& r, double h)
    {
        if (ultimo_.r == r && ultimo_.h == h)
            return ultimo_;
        std::swap(ultimo_, altro_);
        if (ultimo_.r == r && ultimo_.h == h)
            return ultimo_;
        ultimo_.r = r;
        ultimo_.h = h;
        ultimo_.k_m = r.rigidezza / o_.massa;
        ultimo_.b_m = r.intercetta / o_.massa;
        ultimo_.denominatore = 1.0 + 0.5 * o_.c_m * h + beta_ * ultimo_.k_m * h * h;
        return ultimo_;
    }

    oscillatore_molla o_;
    double beta_;
    pezzo ultimo_, altro_;
};
