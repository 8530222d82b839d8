#include "core/unita.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace {

void sostituisci(std::string& testo, std::string_view da, std::string_view con)
{
    for (auto i = testo.find(da); i != std::string::npos; i = testo.find(da, i + con.size()))
        testo.replace(i, da.size(), con);
}

// The unit written one way: lower case, no blanks, the square as "^2".
std::string normalizzata(std::string_view unita)
{
    std::string testo;
    for (char c : unita)
        if (!std::isspace(static_cast<unsigned char>(c)))
            testo += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    sostituisci(testo, "\xc2\xb2", "^2");
    sostituisci(testo, "**", "^");
    sostituisci(testo, "sec", "s");
    sostituisci(testo, "/s/s", "/s^2");
    if (testo.ends_with("/s2"))
        testo.insert(testo.size() - 1, "^");
    return testo;
}

} // namespace

std::optional<double> g_per_unita(std::string_view unita)
{
    static const std::array<std::pair<std::string_view, double>, 6> unita_note{{
        {"g", 1.0},
        {"mg", 1e-3},
        {"m/s^2", 1.0 / 9.81},
        {"cm/s^2", 1.0 / 981.0},
        {"gal", 1.0 / 981.0},
        {"mm/s^2", 1.0 / 9810.0},
    }};
    const std::string testo = normalizzata(unita);
    for (const auto& [nome, fattore] : unita_note)
        if (nome == testo)
            return fattore;
    return std::nullopt;
}
