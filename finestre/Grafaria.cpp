#include "finestre/Grafaria.h"
#include "finestre/cursori_parametri.h"

#include "plot/WGEN.h"
#include "plot/dispositivi_file.h"
#include "plot/errori.h"
#include "qt_comune/avvisi.h"
#include "core/formato.h"
#include "qt_comune/icone.h"
#include "plot/qt/pagina_grafico.h"
#include "qt_comune/file_grafico.h"
#include "qt_comune/stampa.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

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
    pulsante_salva = crea_pulsante(this, "salva grafico…", font_pulsante(16, true), Qt::black);
    pulsante_salva->setText(QStringLiteral("salva grafico…"));
    pulsante_salva->setObjectName(QStringLiteral("pulsante_salva"));
    cursori = new cursori_parametri(this);
    cursori->setObjectName(QStringLiteral("cursori"));
    cursori->setFont(font_pulsante(14, false));

    connect(Button1, &QPushButton::clicked, this, &TForm8::termina);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm8::stampagrafico);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm8::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm8::vai_indietro);
    connect(pulsante_salva, &QPushButton::clicked, this, &TForm8::salva_grafico);
    // The pages from the keyboard, whichever control has the focus.
    const auto tasto = [this](QKeySequence sequenza, auto azione) {
        connect(new QShortcut(sequenza, this), &QShortcut::activated, this, azione);
    };
    tasto(Qt::Key_PageDown, &TForm8::BitBtn3Click);
    tasto(Qt::Key_Right, &TForm8::BitBtn3Click);
    tasto(Qt::Key_PageUp, &TForm8::vai_indietro);
    tasto(Qt::Key_Left, &TForm8::vai_indietro);
    tasto(Qt::Key_Home, [this] { vai_a_pagina(1); });
    tasto(Qt::Key_End, [this] { vai_a_pagina(pagine_grafico()); });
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

    imposta_finestra(static_cast<std::uint16_t>(schermo.width()), static_cast<std::uint16_t>(schermo.height()));
    pagina_schermo_ = QImage(size(), QImage::Format_RGB32);
    pagina_schermo_.fill(Qt::white);

    const int altezza = 35;
    const int larghezza = WGEN.larghezza_finestra / 6;
    const int alto = schermo.height() - 100;
    int sinistra = 5;
    for (QPushButton* pulsante : {Button1, BitBtn2, BitBtn3, BitBtn1, pulsante_salva}) {
        pulsante->setGeometry(sinistra, alto, larghezza, altezza);
        sinistra += larghezza + 5;
    }
    cursori->setGeometry(5, alto + altezza + 2, width() - 10, std::max(0, height() - alto - altezza - 4));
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

void TForm8::vai_a_pagina(std::size_t pagina)
{
    Grafaria.pagina = std::clamp<std::size_t>(pagina, 1, std::max<std::size_t>(1, pagine_grafico()));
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

namespace {

// The format a file's extension names; PDF for any other.
formato_grafico formato_del_file(const QString& file)
{
    const QString estensione = QFileInfo(file).suffix().toLower();
    for (formato_grafico f : {formato_grafico::png, formato_grafico::svg, formato_grafico::dxf, formato_grafico::plo,
                              formato_grafico::lst})
        if (estensione == QString::fromLatin1(nome_formato(f).data(), static_cast<qsizetype>(nome_formato(f).size())))
            return f;
    return formato_grafico::pdf;
}

} // namespace

std::string TForm8::salva_pagina(const std::string& file)
{
    const grafico_su_file g{formato_del_file(QString::fromStdString(file)), WGEN.larghezza_finestra,
                           WGEN.altezza_finestra, Grafaria.disegno_di_pagina};
    const std::string errore = salva_pagina_grafico(g, Grafaria.pagina, file);
    // The plot library started afresh for the file: the window's size again, and its page.
    imposta_finestra(static_cast<std::uint16_t>(g.larghezza_finestra), static_cast<std::uint16_t>(g.altezza_finestra));
    ridisegna();
    return errore;
}

void TForm8::salva_grafico()
{
    QFileDialog dialogo(this, QStringLiteral("Salva grafico"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("png"));
    dialogo.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)"), QStringLiteral("PDF (*.pdf)"),
                            QStringLiteral("DXF (*.dxf)")});
    connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&dialogo](const QString& filtro) {
        dialogo.setDefaultSuffix(filtro.section(QStringLiteral("*."), 1).chopped(1));
    });
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const std::string errore = salva_pagina(QFile::encodeName(dialogo.selectedFiles().first()).toStdString());
    if (!errore.empty())
        mostra_errore(this, QString::fromStdString(errore));
}
