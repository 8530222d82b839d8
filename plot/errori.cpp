#include "plot/errori.h"

#include <cmath>

std::function<void(const std::string&)> mostra_messaggio = [](const std::string&) {};

void richiedi_finiti(std::initializer_list<double> valori)
{
    for (double v : valori)
        if (!std::isfinite(v))
            throw errore_pagina("Coordinata non finita: il disegno della pagina è interrotto");
}
