#pragma once
#include <string>

// Fixed-point text of v in the "w:d" form: rounded to d decimals with halves
// away from zero (on the exact binary value), right-aligned with blanks in w
// characters, wider when needed. A minus sign stands for every value below
// zero, also when it rounds to zero; -0.0 is not below zero and prints as 0.
std::string formato_fisso(double v, int w, int d);

// The same text appended to `testo`, without a string of its own.
void aggiungi_fisso(std::string& testo, double v, int w, int d);

// An integer right-aligned in w characters, wider when needed.
std::string formato_intero(long long v, int w);

// The shortest text that reads back as v ("0.1", "1e-05"), whatever the locale.
std::string testo_numero(double v);

// The same without a power of ten from a millionth up to a thousand million
// million ("100000", "0.000015"), as people type a value in a cell.
std::string testo_numero_in_cella(double v);

// v with n significant digits, in the shorter of the fixed and the exponent form
// (as printf's %g): cifre_significative(0.0123456, 3) is "0.0123".
std::string cifre_significative(double v, int n);

// formato_fisso(v, 0, d) without the zeros after the last significant decimal: 5, 2.5, 0.125.
std::string fisso_senza_zeri(double v, int d);

// v with three significant digits and a decimal point whatever the locale:
// "0.0158", "5.03", "100000"; in powers of ten from ten million up and below a
// ten-thousandth ("3.99e+07"). "infinito" for +inf, "-infinito", "indefinito" for NaN.
std::string tre_cifre(double v);
