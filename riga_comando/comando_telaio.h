#pragma once
#include "riga_comando/argomenti.h"

// ondalia telaio: the modes of a shear frame, its response to a record by modal
// superposition, or its response-spectrum analysis, as CSV. Returns the exit status.
int esegui_telaio(const richiesta& r);
