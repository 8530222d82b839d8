#pragma once
// What is in a record: its ground-motion parameters, its Fourier spectrum, the record processed.
#include "riga_comando/argomenti.h"

int esegui_parametri(const richiesta& r);
int esegui_fourier(const richiesta& r);
int esegui_elabora(const richiesta& r);
