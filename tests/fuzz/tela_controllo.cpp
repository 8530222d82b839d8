#include "tela_controllo.h"

#include "controllo.h"

#include <initializer_list>

namespace {

// The library holds a coordinate far off the page at +-1e9.
constexpr int limite = 1'000'000'000;

void controlla_coordinate(std::initializer_list<int> valori)
{
    for (int v : valori)
        controlla(v >= -limite && v <= limite, "una coordinata che nessun valore finito dà");
}

} // namespace

void tela_controllo::muovi_a(int x, int y)
{
    controlla_coordinate({x, y});
}

void tela_controllo::linea_a(int x, int y)
{
    controlla_coordinate({x, y});
}

void tela_controllo::rettangolo(int x1, int y1, int x2, int y2)
{
    controlla_coordinate({x1, y1, x2, y2});
}

void tela_controllo::scrivi_testo(int x, int y, const std::string& utf8)
{
    controlla_coordinate({x, y});
    for (const char* non_numero : {"NaN", "Inf", "nan", "inf"})
        controlla(utf8.find(non_numero) == std::string::npos, "un valore non finito scritto sulla pagina");
}
