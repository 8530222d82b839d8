#include "plot/colori.h"

namespace {

struct voce_colore {
    std::optional<colore_rgb> tela;
    int dxf;
    int linea_lista;
};

const std::array<voce_colore, 16> tabella_colori{{
    {colore_rgb{0, 0, 0}, 7, 1},       // 0 black
    {colore_rgb{0, 0, 255}, 7, 1},     // 1 blue
    {colore_rgb{0, 128, 0}, 3, 1},     // 2 green
    {colore_rgb{0, 255, 255}, 5, 3},   // 3 aqua
    {colore_rgb{255, 0, 0}, 1, 2},     // 4 red
    {colore_rgb{255, 0, 255}, 7, 1},   // 5 fuchsia
    {colore_rgb{128, 0, 0}, 7, 1},     // 6 maroon
    {colore_rgb{128, 128, 128}, 7, 1}, // 7 gray
    {std::nullopt, 7, 1},
    {std::nullopt, 7, 1},
    {std::nullopt, 7, 1},
    {std::nullopt, 4, 5},              // 11
    {std::nullopt, 7, 1},
    {std::nullopt, 7, 1},
    {colore_rgb{128, 128, 0}, 2, 4},   // 14 olive
    {std::nullopt, 7, 6},              // 15
}};

// Codes above the table behave as "no colour": DXF 7, line list 1.
const voce_colore voce_fuori_tabella{std::nullopt, 7, 1};

const voce_colore& voce(int codice)
{
    if (codice < 0 || codice >= static_cast<int>(tabella_colori.size()))
        return voce_fuori_tabella;
    return tabella_colori[static_cast<std::size_t>(codice)];
}

// The colour codes whose pens penne_plotter holds, in its order.
constexpr std::array<int, 8> codici_penne{15, 2, 3, 4, 5, 12, 7, 14};

} // namespace

std::optional<colore_rgb> colore_tela(int codice)
{
    return voce(codice).tela;
}

int penna_plotter(int codice, int colore, const std::array<std::uint8_t, 8>& penne)
{
    for (std::size_t i = 0; i < codici_penne.size(); ++i)
        if (codici_penne[i] == colore)
            return penne[i];
    return codice;
}

int numero_colore_dxf(int codice)
{
    return voce(codice).dxf;
}

int numero_colore_linea_lista(int codice)
{
    return voce(codice).linea_lista;
}
