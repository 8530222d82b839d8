#include "finestre/stato_grafaria.h"

#include "finestre/stato_ondalia.h"

stato_Grafaria Grafaria;

std::function<void()> disegno_del_grafico(routine_grafico routine)
{
    return [routine] { routine(registrazione_caricata(), risposta_calcolata(), Grafaria.pagina); };
}

std::size_t pagine_grafico() { return Grafaria.pagine != 0 ? Grafaria.pagine : unit_ondalia.num_pagine; }
