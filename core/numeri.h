#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

// The letters that open an exponent: E alone, or also the D of Fortran's double
// precision (0.123D-02), in the formats that Fortran programs write.
enum class esponente { e, e_o_d };

// A decimal number as the recordings and the grid write it: leading blanks,
// an optional sign, digits with an optional point (digits on at least one side),
// an optional exponent (E or e, optional sign, digits), and nothing after.
// Blanks alone, or nothing, give 0; a number too small for a double gives 0
// with its sign. Any other text, and a number too large for a double, gives no value.
std::optional<double> converti_numero(std::string_view testo, esponente lettere = esponente::e);

// How many characters of the start of `testo` (no leading blanks) make a number of
// that grammar; 0 when it does not start with one. "100Hz" gives 3, "1E" gives 1.
std::size_t lunghezza_numero(std::string_view testo, esponente lettere = esponente::e);
