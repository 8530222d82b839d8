#include "pagina_grafico.h"

#include "WGEN.h"
#include "Wgraf1g.h"
#include "stampa.h"
#include "stato_grafaria.h"

#include <QPainter>
#include <QPrinter>

namespace {

constexpr int spessore_schermo = 2;
constexpr int spessore_stampante = 5;
constexpr int punti_per_pollice_stampa = 600;

} // namespace

void disegna_pagina(QPainter& finestra)
{
    tela_qpainter tela(finestra);
    tela.spessore_penna(spessore_schermo);
    tela.nome_font("TIMES NEW ROMAN");
    tela.dimensione_font(8);
    WGEN.tela_finestra = &tela;
    struct stacca {
        ~stacca() { WGEN.tela_finestra = nullptr; }
    } stacca_tela;
    imposta_uscita();
    cornice();
    if (Grafaria.disegno)
        Grafaria.disegno();
}

stampante_grafico::stampante_grafico(QPainter& carta, const QPrinter& stampante)
    : tela_(carta), pagina_(stampante)
{
    tela_.spessore_penna(spessore_stampante);
    tela_.modo_penna(modo_penna::copia);
    WGEN.uscita = uscita_stampante;
    WGEN.tela_stampante = &tela_;
    WGEN.stampante = &pagina_;
}

stampante_grafico::~stampante_grafico()
{
    WGEN.uscita = uscita_schermo;
    WGEN.tela_stampante = nullptr;
    WGEN.stampante = nullptr;
}

void prepara_stampante_grafico(QPrinter& stampante, const destinazione_stampa& destinazione)
{
    imposta_stampante(stampante, destinazione);
    stampante.setResolution(punti_per_pollice_stampa);
}
