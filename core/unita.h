#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A unit of acceleration that record files write and the user may choose.
struct unita_accelerazione {
    std::string_view nome;  // as the program writes it: "m/s²"
    double per_g;           // how many of the unit make one g (1 g = 9.81 m/s²)
};

// The units known, in the order the choices list them: g, mg, m/s², cm/s², gal, mm/s².
std::span<const unita_accelerazione> unita_note();

// How many of `unita` make one g, the divisor that turns a value in it into g. Case,
// blanks and the usual spellings of the square ("s^2", "s**2", "s2", "s²", "/s/s",
// "sec") do not matter. None for any other text.
std::optional<double> unita_per_g(std::string_view unita);

// How many g one `unita` is: 1 / unita_per_g.
std::optional<double> g_per_unita(std::string_view unita);

// The names of unita_note for a message: "g, mg, m/s², cm/s², gal, mm/s²".
std::string nomi_unita_note();
