#pragma once
#include "core/calcolo_telaio.h"
#include "riga_comando/argomenti.h"

// ondalia telaio: the modes of a shear frame, its response to a record by modal
// superposition, or its response-spectrum analysis, as CSV. Returns the exit status.
int esegui_telaio(const richiesta& r);

// The frame of --masse, --rigidezze or --colonne, --smorzamento or --rayleigh,
// with --combinazione and the code spectrum of --norma and --q. Throws
// errore_comando or errore_parametri (one Italian line) for what it refuses.
scelte_telaio scelte_telaio_di(const richiesta& r);
