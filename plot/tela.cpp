#include "plot/tela.h"

tela::~tela() = default;
pagina_stampante::~pagina_stampante() = default;

void tela::ritaglia(int, int, int, int) {}
void tela::togli_ritaglio() {}
