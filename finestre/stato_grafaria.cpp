#include "finestre/stato_grafaria.h"

stato_Grafaria Grafaria;

std::size_t pagine_grafico() { return Grafaria.pagine; }

void scegli_grafico(const sessione& s, const voce_grafico& voce)
{
    Grafaria.grafico = &voce;
    Grafaria.disegno_di_pagina = [&s, &voce](std::size_t pagina) { voce.disegna(s, pagina); };
    Grafaria.disegno = [] { Grafaria.disegno_di_pagina(Grafaria.pagina); };
    Grafaria.pagine = voce.pagine(s);
    Grafaria.pagina = 1;
}
