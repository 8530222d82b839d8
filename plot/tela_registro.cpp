#include "plot/tela_registro.h"

namespace {

std::string numeri(std::initializer_list<int> valori)
{
    std::string testo;
    for (int v : valori) {
        testo += ' ';
        testo += std::to_string(v);
    }
    return testo;
}

} // namespace

void tela_registro::muovi_a(int x, int y)
{
    righe.push_back("muovi" + numeri({x, y}));
}

void tela_registro::linea_a(int x, int y)
{
    righe.push_back("linea" + numeri({x, y}));
}

void tela_registro::rettangolo(int x1, int y1, int x2, int y2)
{
    righe.push_back("rettangolo" + numeri({x1, y1, x2, y2}));
}

void tela_registro::scrivi_testo(int x, int y, const std::string& utf8)
{
    righe.push_back("testo " + utf8 + " @ " + std::to_string(x) + "," + std::to_string(y));
}

void tela_registro::colore_penna(colore_rgb colore)
{
    righe.push_back("penna" + numeri({colore.r, colore.g, colore.b}));
}

void tela_registro::spessore_penna(int pixel)
{
    righe.push_back("spessore" + numeri({pixel}));
}

void tela_registro::modo_penna(::modo_penna)
{
    righe.push_back("modo copia");
}

void tela_registro::nome_font(const std::string& nome)
{
    righe.push_back("font " + nome);
}

void tela_registro::dimensione_font(int punti)
{
    righe.push_back("dimensione" + numeri({punti}));
}

void tela_registro::colore_font(colore_rgb colore)
{
    righe.push_back("colore_font" + numeri({colore.r, colore.g, colore.b}));
}
