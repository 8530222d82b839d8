#include "plot/tela.h"

tela::~tela() = default;
pagina_stampante::~pagina_stampante() = default;
