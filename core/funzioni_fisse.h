#pragma once

// Elementary functions whose results do not depend on the machine: the C
// library picks, at run time, a version of exp, log, pow, sin, cos, atan2 and
// asin for the processor's instruction set (with or without fused
// multiply-add), and the versions differ in the last place now and then.
// These use only +, −, ×, ÷ and sqrt, which IEEE 754 rounds the same way
// everywhere, and carry about 32 digits (pairs of doubles) before the one
// rounding at the end: the result is the correctly rounded one but for
// arguments within 1e-30 of a rounding boundary, and the same on every
// machine always.

// e^x; +inf above 709.78, 0 below −745.2, NaN for NaN.
double esponenziale(double x);

// ln x for x > 0; −inf at 0, NaN below 0 or for NaN, +inf at +inf.
double logaritmo(double x);

// ln(1 + x), exact to the last digit also for tiny x; x > −1.
double logaritmo_1_piu(double x);

// x^y for x > 0 (x = 0: 0 for y > 0, +inf for y < 0, 1 for y = 0); NaN for x < 0.
double potenza(double x, double y);

// sin x and cos x for |x| up to about 1e9 (beyond, the reduction by π/2 keeps
// fewer digits, still the same on every machine).
double seno(double x);
double coseno(double x);

// asin x for |x| <= 1, in [−π/2, π/2].
double arcoseno(double x);

// The angle of (x, y) in [−π, π], as std::atan2 for finite arguments.
double arcotangente2(double y, double x);

// √(x² + y²) without overflow of the squares.
double ipotenusa(double x, double y);
