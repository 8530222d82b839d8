#include "finestre/stato_grafaria.h"

#include "finestre/stato_ondalia.h"

stato_Grafaria Grafaria;

std::function<void()> disegno_del_grafico(routine_grafico routine)
{
    return [routine] { routine(registrazione_caricata(), risposta_calcolata(), Grafaria.pagina); };
}
