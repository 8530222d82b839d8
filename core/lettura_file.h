#pragma once
#include <string>

// The whole content of a file. Throws errore_lettura (core/errore_lettura.h)
// with a one-line Italian message naming the file when it cannot be opened or
// read; a folder is refused before anything is read.
std::string leggi_file(const std::string& percorso);

// Italian text for a system error number, for the end of a message line.
std::string testo_errore_sistema(int numero);
