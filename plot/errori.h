#pragma once
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

// The page being drawn is abandoned: nothing more of it reaches a canvas,
// a plotter command or a file. The graph window shows what() and goes on.
class errore_pagina : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An output file could not be created or written.
class errore_file : public errore_pagina {
public:
    using errore_pagina::errore_pagina;
};

// Throws errore_pagina when one of the values is not finite.
void richiedi_finiti(std::initializer_list<double> valori);

// Shows a message to the user. The window points it at a message box; by
// default it shows nothing, since a failed file also stays in WGEN.errore_io
// for a caller without a window to report.
extern std::function<void(const std::string&)> mostra_messaggio;
