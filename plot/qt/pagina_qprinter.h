#pragma once
#include "plot/tela.h"

class QPrinter;

// The printable part of a QPrinter's page, in printer dots.
class pagina_qprinter : public pagina_stampante {
public:
    explicit pagina_qprinter(const QPrinter& stampante) : stampante_(stampante) {}
    int larghezza_punti() const override;
    int altezza_punti() const override;

private:
    const QPrinter& stampante_;
};
