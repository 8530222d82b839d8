#include "finestre/Grafaria.h"

#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "qt_comune/avvisi.h"
#include "core/formato.h"
#include "qt_comune/icone.h"
#include "plot/qt/pagina_grafico.h"
#include "qt_comune/stampa.h"

#include <QEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

TForm8* Form8 = nullptr;

namespace {

QFont font_pulsante(int pixel, bool grassetto_corsivo)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixel);
    font.setBold(grassetto_corsivo);
    font.setItalic(grassetto_corsivo);
    return font;
}

QPushButton* crea_pulsante(QWidget* padre, const char* testo, const QFont& font, const QColor& colore)
{
    auto* pulsante = new QPushButton(QString::fromLatin1(testo), padre);
    pulsante->setFont(font);
    QPalette tavolozza = pulsante->palette();
    tavolozza.setColor(QPalette::ButtonText, colore);
    pulsante->setPalette(tavolozza);
    return pulsante;
}

} // namespace

TForm8::TForm8(QWidget* padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("GRAFICO"));
    setModal(true);
    QFont font = font_pulsante(11, true);
    setFont(font);
    QPalette bianco = palette();
    bianco.setColor(QPalette::Window, Qt::white);
    setPalette(bianco);

    Button1 = crea_pulsante(this, "ESCI", font_pulsante(16, false), Qt::blue);
    BitBtn2 = crea_pulsante(this, "STAMPA", font_pulsante(16, true), Qt::black);
    BitBtn2->setIcon(icona_stampante());
    BitBtn3 = crea_pulsante(this, "avanti", font_pulsante(21, true), Qt::red);
    BitBtn1 = crea_pulsante(this, "indietro", font_pulsante(21, true), Qt::red);

    connect(Button1, &QPushButton::clicked, this, &TForm8::termina);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm8::stampagrafico);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm8::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm8::vai_indietro);
}

// A window manager frames the window after it is shown: by the time it is active its
// title bar is known, and the window is fitted again so that none of it is off screen.
bool TForm8::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate && frameGeometry().size() - geometry().size() != cornice_)
        inizia();
    return QDialog::event(evento);
}

void TForm8::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    inizia();
}

void TForm8::inizia()
{
    Button1->show();
    BitBtn2->show();
    const QSize schermo = screen()->geometry().size();
    cornice_ = frameGeometry().size() - geometry().size();
    move(0, 0);
    setFixedSize(schermo - cornice_);

    WGEN.larghezza_finestra = static_cast<std::uint16_t>(schermo.width());
    WGEN.altezza_finestra = static_cast<std::uint16_t>(schermo.height());
    pagina_schermo_ = QImage(size(), QImage::Format_RGB32);
    pagina_schermo_.fill(Qt::white);

    const int altezza = 35;
    const int larghezza = WGEN.larghezza_finestra / 6;
    const int alto = schermo.height() - 100;
    int sinistra = 5;
    for (QPushButton* pulsante : {Button1, BitBtn2, BitBtn3, BitBtn1}) {
        pulsante->setGeometry(sinistra, alto, larghezza, altezza);
        sinistra += larghezza + 5;
    }
    aggiorna_pulsanti_pagina();
    titolo_pagina();
    Grafaria.pagina = 1;
    ridisegna();
}

void TForm8::aggiorna_pulsanti_pagina()
{
    BitBtn3->setVisible(pagine_grafico() > Grafaria.pagina);
    BitBtn1->setVisible(Grafaria.pagina > 1);
}

void TForm8::titolo_pagina()
{
    setWindowTitle(QString::fromStdString("grafico pagina=" + formato_intero(Grafaria.pagina, 2) + "/" +
                                          formato_intero(pagine_grafico(), 2)));
}

void TForm8::ridisegna()
{
    try {
        QPainter pittore(&pagina_schermo_);
        disegna_pagina(pittore, Grafaria.disegno);
    } catch (const errore_pagina& e) {
        mostra_errore(this, QStringLiteral("La pagina non si può disegnare: %1").arg(QString::fromUtf8(e.what())));
    }
    update();
}

void TForm8::paintEvent(QPaintEvent*)
{
    QPainter pittore(this);
    pittore.drawImage(0, 0, pagina_schermo_);
}

void TForm8::termina() { close(); }

void TForm8::BitBtn3Click()
{
    if (pagine_grafico() > Grafaria.pagina)
        ++Grafaria.pagina;
    mostra_pagina_corrente();
}

void TForm8::vai_indietro()
{
    if (Grafaria.pagina > 1)
        --Grafaria.pagina;
    mostra_pagina_corrente();
}

void TForm8::mostra_pagina_corrente()
{
    aggiorna_pulsanti_pagina();
    titolo_pagina();
    ridisegna();
}

void TForm8::stampagrafico()
{
    const destinazione_stampa destinazione = scegli_destinazione(QStringLiteral("ondalia_grafico"));
    if (!destinazione.errore.isEmpty()) {
        mostra_errore(this, destinazione.errore);
        return;
    }
    QPrinter stampante(QPrinter::HighResolution);
    prepara_stampante_grafico(stampante, destinazione);
    QPainter pittore;
    const bool iniziata = pittore.begin(&stampante);
    if (iniziata) {
        const stampante_grafico carta(pittore, stampante);
        ridisegna();
    }
    const bool finita = iniziata && pittore.end();
    // The frame wiped the screen page; the page on view comes back at once.
    ridisegna();
    const esito_stampa esito = concludi_stampa(stampante, destinazione, finita);
    if (!esito.messaggio.isEmpty())
        (esito.riuscita ? mostra_avviso : mostra_errore)(this, esito.messaggio);
}
