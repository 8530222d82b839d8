#pragma once
#include "pagina_qprinter.h"
#include "tela_qpainter.h"

class QPainter;
class QPrinter;
struct destinazione_stampa;

// One page of the chosen graph, drawn as the graph window redraws it: device
// set-up, frame, then Grafaria.disegno. `finestra` paints the graph window's
// page, which takes the frame whatever the device and, on the screen, the
// whole page, with a 2-pixel pen and Times New Roman at 8 points.
// Throws errore_pagina when the page cannot be drawn.
void disegna_pagina(QPainter& finestra);

// While it lives the device is the printer, whose page `carta` is already
// painting, with a 5-dot pen; when it ends the device is the screen again,
// however the page ended.
class stampante_grafico {
public:
    stampante_grafico(QPainter& carta, const QPrinter& stampante);
    ~stampante_grafico();
    stampante_grafico(const stampante_grafico&) = delete;
    stampante_grafico& operator=(const stampante_grafico&) = delete;

private:
    tela_qpainter tela_;
    pagina_qprinter pagina_;
};

// Points the printer at the destination and sets the 600 dots per inch of
// the printed graph pages.
void prepara_stampante_grafico(QPrinter& stampante, const destinazione_stampa& destinazione);
