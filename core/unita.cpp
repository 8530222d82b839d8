#include "core/unita.h"

#include <array>
#include <string>

namespace {

void sostituisci(std::string& testo, std::string_view da, std::string_view con)
{
    for (auto i = testo.find(da); i != std::string::npos; i = testo.find(da, i + con.size()))
        testo.replace(i, da.size(), con);
}

// The unit written one way: lower case, no blanks, the square as "^2". ASCII
// rules, whatever the locale.
std::string normalizzata(std::string_view unita)
{
    std::string testo;
    for (char c : unita)
        if (c != ' ' && (c < '\t' || c > '\r'))
            testo += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    sostituisci(testo, "\xc2\xb2", "^2");
    sostituisci(testo, "**", "^");
    sostituisci(testo, "sec", "s");
    sostituisci(testo, "/s/s", "/s^2");
    if (testo.ends_with("/s2"))
        testo.insert(testo.size() - 1, "^");
    return testo;
}

// Compared after normalizzata, so each name stands for all its spellings.
constexpr std::array<unita_accelerazione, 6> tabella{{
    {"g", 1.0},
    {"mg", 1000.0},
    {"m/s²", 9.81},
    {"cm/s²", 981.0},
    {"gal", 981.0},
    {"mm/s²", 9810.0},
}};

} // namespace

std::span<const unita_accelerazione> unita_note() { return tabella; }

std::optional<double> unita_per_g(std::string_view unita)
{
    const std::string testo = normalizzata(unita);
    for (const unita_accelerazione& u : tabella)
        if (normalizzata(u.nome) == testo)
            return u.per_g;
    return std::nullopt;
}

std::optional<double> g_per_unita(std::string_view unita)
{
    const std::optional<double> per_g = unita_per_g(unita);
    if (!per_g)
        return std::nullopt;
    return 1.0 / *per_g;
}

std::string nomi_unita_note()
{
    std::string nomi;
    for (const unita_accelerazione& u : tabella)
        nomi += (nomi.empty() ? "" : ", ") + std::string(u.nome);
    return nomi;
}
