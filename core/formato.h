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
