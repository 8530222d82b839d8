#pragma once
#include "finestre/stato_grafaria.h"

#include <QDialog>
#include <QImage>

#include <cstddef>

class QPushButton;
class cursori_parametri;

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

public:
    // The page on view in `file`, in the format its extension names (PNG, SVG,
    // DXF, and the plotter's and line list's; PDF for any other), as ondalia grafico writes it for a graph
    // window of this size. Empty on success, else the line for the user.
    std::string salva_pagina(const std::string& file);

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void aggiorna_pulsanti_pagina();
    void mostra_pagina_corrente();

    QImage pagina_schermo_;
    QSize cornice_;  // the frame the window was fitted with
};

extern TForm8* Form8;
