#pragma once
#include "finestre/stato_grafaria.h"

#include <QDialog>
#include <QImage>

#include <cstddef>

class QLineEdit;
class QPushButton;
class QTableWidget;
class cursori_parametri;
class striscia_registrazione;

// The graph window: one page of the chosen graph over the whole screen, the
// page buttons and the print command. The page is drawn into an image that
// the window paints, so a page that was covered comes back intact.
class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget* padre = nullptr);

    QPushButton* Button1;  // "ESCI"
    QPushButton* BitBtn2;  // "STAMPA"
    QPushButton* BitBtn3;  // "avanti"
    QPushButton* BitBtn1;  // "indietro"
    QPushButton* pulsante_salva;  // "salva grafico…"
    cursori_parametri* cursori;   // T and ξ, under the buttons
    QPushButton* pulsante_fissa;  // keeps the run on view, in grey under the next ones
    QPushButton* pulsante_togli;  // drops the kept run
    // The kept run's peaks beside the current one's, and their ratio, at the page's top right.
    QTableWidget* tabella_picchi;
    QLineEdit* campo_vai_a;       // a time or a page to go to
    striscia_registrazione* striscia;  // the whole record, the range on view marked

    const QImage& pagina_schermo() const { return pagina_schermo_; }

    void inizia();
    void ridisegna();
    void titolo_pagina();

public slots:
    void termina();
    void stampagrafico();
    void BitBtn3Click();
    void vai_indietro();
    void salva_grafico();
    // Page `pagina` of the graph, kept within its pages.
    void vai_a_pagina(std::size_t pagina);
    // The page that holds time t s, for a graph along the record.
    void vai_al_tempo(double t);
    void vai_a_testo();
    void fissa();
    void togli();
    // The page on view instead of a zoomed part of it.
    void torna_alla_pagina();

public:
    // The page on view in `file`, in the format its extension names (PNG, SVG,
    // DXF, and the plotter's and line list's; PDF for any other), as ondalia grafico writes it for a graph
    // window of this size. Empty on success, else the line for the user.
    std::string salva_pagina(const std::string& file);

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    // The wheel on a graph along the record zooms its time axis about the pointer;
    // a double click or Esc gives the page back.
    void wheelEvent(QWheelEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void aggiorna_pulsanti_pagina();
    void mostra_pagina_corrente();
    void aggiorna_confronto();
    void aggiorna_striscia();
    void disponi_riga_sotto(int alto);

    QImage pagina_schermo_;
    QWidget* riga_sotto_;  // the sliders, "vai a" and the strip, under the buttons
    QSize cornice_;  // the frame the window was fitted with
};

extern TForm8* Form8;
