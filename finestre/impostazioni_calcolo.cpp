#include "finestre/impostazioni_calcolo.h"

parametri con_impostazioni(parametri p, const impostazioni_calcolo& scelte)
{
    p.schema = scelte.schema;
    p.y0 = scelte.y0_mm / 1000.0;
    p.v0 = scelte.v0;
    return p;
}
