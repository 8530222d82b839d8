#pragma once
#include <optional>
#include <string_view>

// How many g one unit of acceleration is, for the units that record files write:
// g, mg, m/s², cm/s² (gal) and mm/s², with 1 g = 9.81 m/s². Case, blanks and the
// usual spellings of the square ("s^2", "s**2", "s2", "s²", "/s/s", "sec") do not
// matter. None for any other text.
std::optional<double> g_per_unita(std::string_view unita);
