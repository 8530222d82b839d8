/*
 * Main window: it builds its widgets, lays them out against the screen on first activation, and
 * routes commands to sessione_, which holds the loaded record, its processing and the computed
 * response. A record loaded from a file, a drop, the list or at start passes through leggi or
 * carica, and then registrazione_cambiata empties the result panes and refreshes the label and the
 * stability panel. Calcola reads the grid, computes the response under a cancellable progress
 * dialog, and fills the time table and the summary; graphs, CSV export, the report and the
 * animation refuse to run without that response. Grid edits and the graph window's sliders both
 * push parameters into the session through aggiorna_pannello. Layout runs once, in inizia, and
 * each of its steps builds on the geometry that the previous steps set.
 */
#include "finestre/unit_ondalia.h"

#include "core/elaborazione.h"
#include "core/elenco.h"
#include "core/formato.h"
#include "core/lettura_file.h"
#include "core/schemi.h"
#include "core/testo_csv.h"
#include "grafici/catalogo.h"
#include "finestre/Grafaria.h"
#include "finestre/cursori_parametri.h"
#include "finestre/descrizione_registrazione.h"
#include "finestre/dialogo_rapporto.h"
#include "finestre/dialogo_impostazioni.h"
#include "finestre/dialogo_lettura.h"
#include "finestre/dialogo_telaio.h"
#include "finestre/esporta_csv.h"
#include "finestre/pannello_animazione.h"
#include "finestre/pannello_parametri.h"
#include "finestre/pannello_stabilita.h"
#include "finestre/stato_grafaria.h"
#include "finestre/stato_ondalia.h"
#include "qt_comune/avvisi.h"
#include "qt_comune/disegno_oscillatore.h"
#include "qt_comune/icone.h"
#include "qt_comune/lettore_rtf.h"
#include "qt_comune/stampa.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSettings>
#include <QStyle>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

Tondalia* ondalia = nullptr;

namespace {

// Truncates toward zero, and all the fractional screen sizes below go through it: 0.05 × 768 =
// 38.4 gives 38.
int tronca(double x) { return static_cast<int>(x); }

QFont font_di(const char* nome, int punti)
{
    QFont font(QString::fromLatin1(nome));
    font.setPointSize(punti);
    return font;
}

QString testo_di(std::string_view testo)
{
    return QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size()));
}

QPushButton* crea_pulsante(QWidget* padre, const QIcon& icona, const char* testo, QRect posto)
{
    auto* pulsante = new QPushButton(icona, QString::fromLatin1(testo), padre);
    pulsante->setGeometry(posto);
    return pulsante;
}

// A command of the rows under the grid: the rows share font and height.
void metti_pulsante(QPushButton* pulsante, const char* testo, QRect posto)
{
    pulsante->setFont(font_di("Times new roman", 14));
    pulsante->setText(QString::fromUtf8(testo));
    pulsante->setGeometry(posto);
}

// A document takes a block a line slowly, and a long record's table has tens
// of thousands of lines: lines go 36 to a block, joined by line separators,
// which toPlainText() gives back as '\n'.
QString testo_a_blocchi(const std::string& testo)
{
    QString risultato = QString::fromStdString(testo);
    int righe = 0;
    // The 36th, 72nd, … newline stays '\n' and closes a block; with 100 lines, newlines 36 and 72
    // stay, which gives three blocks.
    for (QChar& c : risultato)
        if (c == u'\n' && ++righe % 36 != 0)
            c = QChar::LineSeparator;
    return risultato;
}

// The folder where "apri file…" opens: the last one a file was picked from,
// at first the recordings' own.
const char* const chiave_cartella = "cartella_registrazioni";

QString cartella_ricordata(const std::filesystem::path& cartella_programma)
{
    const QString predefinita = QString::fromStdString(cartella_dati(cartella_programma).string());
    // Uses the same organization and application names that ricorda_cartella writes under, so the
    // two share the value; the data folder is the fallback until a value is stored.
    return QSettings(QStringLiteral("ondalia"), QStringLiteral("ondalia")).value(chiave_cartella, predefinita).toString();
}

void ricorda_cartella(const QString& file)
{
    // Stores the picked file's folder, not the file, so the next dialog opens beside it.
    QSettings(QStringLiteral("ondalia"), QStringLiteral("ondalia")).setValue(chiave_cartella, QFileInfo(file).absolutePath());
}

void metti_cella(QTableWidget* griglia, int riga, int colonna, const QString& testo)
{
    auto* cella = new QTableWidgetItem(testo);
    // Column 0 holds the labels: enabled but neither editable nor selectable, and shaded like a
    // button.
    if (colonna == 0) {
        cella->setFlags(Qt::ItemIsEnabled);
        cella->setBackground(griglia->palette().button());
    }
    griglia->setItem(riga, colonna, cella);
}

} // namespace

Tondalia::Tondalia(QWidget* padre)
    : QWidget(padre), cartella_programma(QCoreApplication::applicationDirPath().toStdString())
{
    setWindowTitle(QStringLiteral("ondalia"));
    setFont(QFont(QStringLiteral("Tahoma")));
    QFont carattere = font();
    carattere.setPixelSize(11);
    setFont(carattere);
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, tavolozza.color(QPalette::Button));
    setPalette(tavolozza);
    // Initial size only: on first activation inizia moves and resizes the window to fit the
    // screen.
    resize(844, 434);
    move(0, 0);
    crea_controlli();
}

void Tondalia::crea_controlli()
{
    // Created in the order of their stacking: the picture lies beneath everything.
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The drawn oscillator is the picture until carica_immagine reads the image file and puts it
    // here, scaled.
    Image1->setPixmap(QPixmap::fromImage(disegna_oscillatore()));
    Image1->setGeometry(128, -40, 1357, 601);

    // Starts with ten rows; disponi_griglia cuts it to three.
    StringGrid1 = new QTableWidget(10, 2, this);
    StringGrid1->setGeometry(48, 40, 257, 137);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    QFont griglia;
    griglia.setFamily(QStringLiteral("Times New Roman"));
    griglia.setPixelSize(21);
    StringGrid1->setFont(griglia);

    // These captions and places hold only until disponi_pulsanti gives each of the six buttons its
    // text and geometry from the screen size.
    BitBtn1 = crea_pulsante(this, icona_calcolatrice(), "BitBtn1", {376, 144, 75, 25});
    BitBtn2 = crea_pulsante(this, style()->standardIcon(QStyle::SP_DialogCloseButton), "&Chiudi",
                            {390, 104, 75, 25});
    BitBtn3 = crea_pulsante(this, icona_foglio(), "BitBtn3", {88, 248, 89, 33});
    BitBtn4 = crea_pulsante(this, icona_grafico(), "BitBtn4", {208, 224, 89, 49});
    BitBtn5 = crea_pulsante(this, icona_stampante(), "BitBtn5", {352, 224, 113, 41});
    BitBtn6 = crea_pulsante(this, style()->standardIcon(QStyle::SP_DialogHelpButton), "&Aiuto",
                            {424, 32, 137, 73});

    // RichEdit1 later holds the time table: with no wrapping, each row stays on one line.
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(496, 192, 81, 57);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setPlainText(QStringLiteral("RichEdit1"));

    // RichEdit2 later holds the summary or the description, without scroll bars.
    RichEdit2 = new QTextEdit(this);
    RichEdit2->setGeometry(88, 184, 113, 49);
    RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit2->setPlainText(QStringLiteral("RichEdit2"));

    RadioGroup1 = new QGroupBox(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setGeometry(471, 135, 81, 129);
    RadioGroup1->setAutoFillBackground(true);
    QPalette acqua = RadioGroup1->palette();
    acqua.setColor(QPalette::Window, QColor(0, 255, 255));
    RadioGroup1->setPalette(acqua);
    // Buttons get ids numero − 1, so idClicked gives RadioGroup1Click a zero-based index, which
    // prepara_grafico turns back into the catalogue number.
    scelta_grafico = new QButtonGroup(RadioGroup1);
    auto* voci = new QVBoxLayout(RadioGroup1);
    for (const voce_grafico& grafico : catalogo_grafici()) {
        if (grafico.del_telaio)
            continue;  // in the frame's dialog
        auto* voce = new QRadioButton(QString::number(grafico.numero), RadioGroup1);
        voci->addWidget(voce);
        scelta_grafico->addButton(voce, grafico.numero - 1);
    }

    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(88, 264, 81, 105);
    // Names are taken as Latin-1; vai_scelta turns the chosen text into a path.
    for (std::string_view voce : elenco_registrazioni)
        ListBox1->addItem(QString::fromLatin1(voce.data(), static_cast<int>(voce.size())));

    connect(BitBtn1, &QPushButton::clicked, this, &Tondalia::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tondalia::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tondalia::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tondalia::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tondalia::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &Tondalia::BitBtn6Click);
    connect(scelta_grafico, &QButtonGroup::idClicked, this, &Tondalia::RadioGroup1Click);
    // Both a click and an activation load the chosen record; vai_scelta hides the list only when
    // the read succeeds.
    connect(ListBox1, &QListWidget::itemClicked, this, &Tondalia::vai_scelta);
    connect(ListBox1, &QListWidget::itemActivated, this, &Tondalia::vai_scelta);
    // The added controls are created after these, so they stack above them.
    crea_controlli_aggiunti();
}

void Tondalia::crea_controlli_aggiunti()
{
    // These buttons start with empty geometry: disponi_terza_riga gives them their places and
    // sizes.
    pulsante_apri = crea_pulsante(this, style()->standardIcon(QStyle::SP_DialogOpenButton), "apri file", {});
    pulsante_csv = crea_pulsante(this, style()->standardIcon(QStyle::SP_DialogSaveButton), "Esporta CSV", {});
    pulsante_impostazioni =
        crea_pulsante(this, style()->standardIcon(QStyle::SP_FileDialogDetailedView), "Impostazioni", {});
    pulsante_apri->setObjectName(QStringLiteral("pulsante_apri"));
    pulsante_csv->setObjectName(QStringLiteral("pulsante_csv"));
    pulsante_impostazioni->setObjectName(QStringLiteral("pulsante_impostazioni"));
    pulsante_anima = crea_pulsante(this, style()->standardIcon(QStyle::SP_MediaPlay), "anima", {});
    pulsante_anima->setObjectName(QStringLiteral("pulsante_anima"));
    pulsante_anima->setToolTip(QStringLiteral("anima: l'oscillatore in movimento, con il grafico dello spostamento"));
    pulsante_parametri = new QPushButton(QStringLiteral("Parametri del moto"), this);
    pulsante_parametri->setObjectName(QStringLiteral("pulsante_parametri"));
    pulsante_parametri->setToolTip(QStringLiteral("PGA, PGV, PGD, intensità di Arias, durate, CAV, intensità di "
                                                  "Housner, Tp, Tm, accelerazione RMS della registrazione elaborata"));
    pulsante_rapporto = new QPushButton(icona_stampante(), QStringLiteral("Stampa rapporto…"), this);
    pulsante_rapporto->setObjectName(QStringLiteral("pulsante_rapporto"));
    pulsante_rapporto->setToolTip(QStringLiteral("Stampa rapporto: la registrazione, i parametri, il riepilogo, il "
                                                 "verdetto di stabilità e i grafici scelti, sulla stampante o in PDF"));
    crea_menu_sessione();
    etichetta_registrazione = new QLabel(this);
    etichetta_registrazione->setObjectName(QStringLiteral("etichetta_registrazione"));
    etichetta_registrazione->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long station or event goes on to the next line of the strip instead of being cut.
    etichetta_registrazione->setWordWrap(true);
    pannello_stabilita = new QLabel(this);
    pannello_stabilita->setObjectName(QStringLiteral("pannello_stabilita"));
    pannello_stabilita->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rich text, because aggiorna_pannello sets html_stabilita's output on it.
    pannello_stabilita->setTextFormat(Qt::RichText);
    for (QLabel* etichetta : {etichetta_registrazione, pannello_stabilita})
        etichetta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Dropping a file is handled by dragEnterEvent and dropEvent.
    setAcceptDrops(true);

    connect(pulsante_apri, &QPushButton::clicked, this, &Tondalia::apri_file);
    connect(pulsante_csv, &QPushButton::clicked, this, &Tondalia::esporta_csv);
    connect(pulsante_impostazioni, &QPushButton::clicked, this, &Tondalia::apri_impostazioni);
    connect(pulsante_anima, &QPushButton::clicked, this, &Tondalia::apri_animazione);
    connect(pulsante_parametri, &QPushButton::clicked, this, &Tondalia::apri_parametri_moto);
    connect(pulsante_rapporto, &QPushButton::clicked, this, &Tondalia::apri_rapporto);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this), &QShortcut::activated, this,
            &Tondalia::apri_telaio);
    // Each cell edit pushes the parameters into the session and redraws the stability verdict;
    // parametri_dai_cursori blocks this signal while it writes cells, then calls aggiorna_pannello
    // once itself.
    connect(StringGrid1, &QTableWidget::itemChanged, this, &Tondalia::aggiorna_pannello);
}

bool Tondalia::event(QEvent* evento)
{
    // Layout needs the screen size and the window frame's size, and both are known only once the
    // window is shown; iniziato_ limits the setup to the first activation.
    if (evento->type() == QEvent::WindowActivate && !iniziato_) {
        iniziato_ = true;
        inizia();
    }
    return QWidget::event(evento);
}

// 5 pixels below the grid's bottom edge: the top of the list, the graph choice, the summary pane
// and the picture.
int Tondalia::sotto_la_griglia() const { return StringGrid1->y() + StringGrid1->height() + 5; }

void Tondalia::inizia()
{
    const QSize schermo = screen()->geometry().size();
    const int W = schermo.width();
    const int H = schermo.height();

    unit_ondalia.crea_serie();
    unit_ondalia.lavoro = 0.0;
    RichEdit1->clear();
    RichEdit2->clear();

    // The outer size is the screen's: the frame takes its share of it.
    const QSize cornice = frameGeometry().size() - geometry().size();
    move(0, 0);
    // Example: a 1366 × 768 screen with a 16 × 39 frame gives a 1350 × 729 client area.
    resize(W - cornice.width(), H - cornice.height());

    // Order matters: the summary pane is placed from the grid, the picture from the summary pane,
    // the buttons from the grid and the time table, and the information rows from all of these.
    disponi_griglia(W, H);
    disponi_area_sotto_griglia(W, H);
    // Without the image the setup stops here: the buttons and rows keep their first places, no
    // record is loaded, and iniziato_ keeps the setup from running again.
    if (!carica_immagine())
        return;
    disponi_pulsanti(W, H);
    disponi_terza_riga(W, H);
    disponi_righe_informative();
    // The default record is read first; then a session and a record given at start, when set, take
    // its place in that order.
    carica_accelerogramma();
    aggiorna_pannello();
    if (!sessione_iniziale.isEmpty())
        apri_sessione_da(sessione_iniziale);
    if (!registrazione_iniziale.isEmpty())
        leggi(registrazione_iniziale);
}

void Tondalia::disponi_griglia(int W, int H)
{
    StringGrid1->move(1, 5);
    setWindowTitle(QStringLiteral("Calcolo moto sismico"));
    // Three rows, read by parametri_griglia from column 1 in this order: mass, stiffness, viscous
    // constant.
    StringGrid1->setRowCount(3);
    StringGrid1->setColumnCount(2);
    metti_cella(StringGrid1, 0, 0, QStringLiteral("massa            [kg]"));
    metti_cella(StringGrid1, 1, 0, QStringLiteral("costante elastica[N/m]"));
    metti_cella(StringGrid1, 2, 0, QStringLiteral("costante viscosa"));
    // Example at 1366 × 768: rows 38 pixels high, and a grid 478 wide (0.35 × 1366) and 131 tall
    // (38 × 1.15 × 3).
    const int altezza_riga = tronca(0.05 * H);
    for (int r = 0; r < 3; ++r)
        StringGrid1->setRowHeight(r, altezza_riga);
    StringGrid1->setColumnWidth(0, tronca(0.25 * W));
    StringGrid1->setColumnWidth(1, tronca(0.15 * W));
    StringGrid1->resize(tronca(0.35 * W), tronca(altezza_riga * 1.15 * 3));
    metti_cella(StringGrid1, 0, 1, QStringLiteral("100"));
    metti_cella(StringGrid1, 1, 1, QStringLiteral("100000"));
    metti_cella(StringGrid1, 2, 1, QStringLiteral("100"));
}

void Tondalia::disponi_area_sotto_griglia(int W, int H)
{
    RichEdit1->setFont(font_di("courier new", 12));
    RichEdit1->show();
    // Moves the grid from x = 1 to x = 2, the left edge that the button rows share.
    StringGrid1->move(2, StringGrid1->y());
    // The time table takes 95% of the width right of the grid and ends 2% of W short of the right
    // edge. Example: W = 1366 and a 478-pixel grid give a width of 0.95 × 888 = 843, starting at
    // 1366 − 843 − 27 = 496.
    const int larghezza_tabella = tronca(0.95 * (W - StringGrid1->width()));
    RichEdit1->setGeometry(W - larghezza_tabella - tronca(0.02 * W), 5, larghezza_tabella, tronca(0.89 * H));

    const QRect sotto(StringGrid1->x(), sotto_la_griglia(), StringGrid1->width(), 0);
    RichEdit2->setFont(font_di("courier new", 12));
    RichEdit2->setGeometry(sotto.x(), sotto.y(), sotto.width(), tronca(0.5 * H));
    // Stays hidden until a computation or Informazioni shows it.
    RichEdit2->hide();
    // "Informazioni" shows the picture in the summary pane's place, never beyond it.
    Image1->setGeometry(RichEdit2->geometry());
}

bool Tondalia::carica_immagine()
{
    const QString percorso = percorso_dati("l:\\immagine.bmp");
    QImageReader lettore(percorso);
    const QImage immagine = lettore.read();
    // A null image means the read failed, and the reader's error string says why.
    if (immagine.isNull()) {
        mostra_errore(this, QStringLiteral("Impossibile leggere l'immagine \"%1\": %2.")
                                .arg(percorso, lettore.errorString()));
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(
        immagine.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    Image1->hide();
    return true;
}

void Tondalia::disponi_pulsanti(int W, int H)
{
    const int sotto = sotto_la_griglia();
    const int x = StringGrid1->x();
    const int larghezza = StringGrid1->width();

    RadioGroup1->setTitle(QStringLiteral("Scegli"));
    RadioGroup1->setFont(font_di("times new roman", 14));
    // Items now take the catalogue names in place of the bare numbers; frame graphs have no
    // button, so they are skipped here as well.
    for (const voce_grafico& grafico : catalogo_grafici())
        if (!grafico.del_telaio)
            scelta_grafico->button(grafico.numero - 1)->setText(testo_di(grafico.nome));
    // Beyond what a 768-line screen holds at the style's spacing, the items close up,
    // then their type gets smaller, down to 10 points.
    RadioGroup1->layout()->setSpacing(-1);
    if (RadioGroup1->sizeHint().height() > tronca(0.5 * H))
        RadioGroup1->layout()->setSpacing(0);
    for (int punti = 13; punti >= 10 && RadioGroup1->sizeHint().height() > tronca(0.5 * H); --punti)
        RadioGroup1->setFont(font_di("times new roman", punti));
    // Seven items: as tall as the list of recordings, which takes the same place,
    // or as their font needs, within the summary pane's height.
    const int altezza_scelta = std::min(std::max(tronca(0.3 * H), RadioGroup1->sizeHint().height()), tronca(0.5 * H));
    RadioGroup1->setGeometry(x, sotto, larghezza, altezza_scelta);
    RadioGroup1->hide();

    ListBox1->setFont(font_di("times new roman", 14));
    // Same place as the graph choice: accelerogramma shows the list, Grafici shows the choice, and
    // Calcola hides both.
    ListBox1->setGeometry(x, sotto, larghezza, tronca(0.3 * H));
    ListBox1->hide();

    // Example at 1366 × 768: l = 136, ll = 204, h = 46, the lower row at y = 602 and the upper row
    // at y = 551.
    const int l = tronca(0.1 * W);
    const int ll = tronca(0.15 * W);
    const int h = tronca(0.06 * H);
    const int basso = tronca(0.785 * H);
    const int alto = basso - h - 5;
    metti_pulsante(BitBtn1, "Calcola", {2, basso, l, h});
    metti_pulsante(BitBtn2, "Uscita", {2 + l + 10, basso, l, h});
    // Its right edge stays clear of the time table, which starts at 496 on a 1366-pixel screen.
    const int x_accelerogramma = 2 + l + 10 + l + 10;
    // Example: x = 2 + 146 + 146 = 294, and the width is min(204, 496 − 3 − 294) = 199.
    metti_pulsante(BitBtn3, "accelerogramma",
                   {x_accelerogramma, basso, std::min(ll, RichEdit1->x() - 3 - x_accelerogramma), h});
    metti_pulsante(BitBtn4, "Grafici", {2, alto, l, h});
    metti_pulsante(BitBtn5, "Stampa risultati", {2 + l + 5, alto, ll, h});
    metti_pulsante(BitBtn6, "Informazioni", {2 + l + 5 + ll + 5, alto, l, h});
}

// Under the "Calcola" row, as far below it as it is below the "Grafici" row, its
// buttons as wide as "Calcola": on a 1366 x 768 screen the row ends at 0.91 H,
// left of the time table.
void Tondalia::disponi_terza_riga(int W, int H)
{
    const int l = tronca(0.1 * W);
    const int h = tronca(0.06 * H);
    // Example at 768 lines: y = 602 + 46 + 5 = 653, so the row's bottom is at 699, which is 0.91
    // H.
    const int y = BitBtn1->y() + h + 5;
    metti_pulsante(pulsante_apri, "apri file…", {2, y, l, h});
    metti_pulsante(pulsante_csv, "Esporta CSV", {2 + l + 10, y, l, h});
    metti_pulsante(pulsante_impostazioni, "Impostazioni", {2 + l + 10 + l + 10, y, l, h});
    // In what is left of the grid's width, so that the time table keeps its place.
    const int x_anima = 2 + 3 * (l + 10);
    const int resto = StringGrid1->x() + StringGrid1->width() - x_anima;
    metti_pulsante(pulsante_anima, "anima", {x_anima, y, resto / 2 - 5, h});
    metti_pulsante(pulsante_sessione, "sessione", {x_anima + resto / 2, y, resto - resto / 2, h});
    // On a narrow screen the icon alone, its name in the tooltip.
    for (QPushButton* pulsante : {pulsante_anima, pulsante_sessione}) {
        // Text width plus icon width plus extra room; a button with a menu gets twice the extra
        // room.
        const int serve = pulsante->fontMetrics().horizontalAdvance(pulsante->text()) + pulsante->iconSize().width() +
                          (pulsante->menu() ? 32 : 16);
        if (serve > pulsante->width())
            pulsante->setText({});
    }
}

// The stability panel fills the gap between the summary pane and the "Grafici"
// row (about 26 pixels at 768 lines) in the largest font up to 11 pixels whose
// two lines fit; what was read goes under the time table, the free strip at the
// bottom right.
void Tondalia::disponi_righe_informative()
{
    // From 2 pixels under the summary pane down to 1 pixel above the Grafici row. The loop tries
    // 11 down to 6 pixels and keeps the first size whose two lines fit; if none fits, 6 is kept.
    const int sopra = RichEdit2->geometry().bottom() + 2;
    const QRect pannello(RichEdit2->x(), sopra, RichEdit2->width(), BitBtn4->y() - 1 - sopra);
    QFont piccolo = font();
    for (int pixel = 11; pixel >= 6; --pixel) {
        piccolo.setPixelSize(pixel);
        if (2 * QFontMetrics(piccolo).lineSpacing() <= pannello.height())
            break;
    }
    pannello_stabilita->setFont(piccolo);
    pannello_stabilita->setGeometry(pannello);

    // "Parametri del moto" at the strip's right end, beside what it is of.
    const int sotto = RichEdit1->geometry().bottom() + 4;
    const QSize pulsante = pulsante_parametri->sizeHint();
    // Right-aligned with the time table; its height is capped by the room left in the strip.
    pulsante_parametri->setGeometry(RichEdit1->geometry().right() - pulsante.width() + 1, sotto, pulsante.width(),
                                    std::min(pulsante.height(), height() - sotto - 2));
    // "Stampa rapporto…" beside it: the row of "Stampa risultati" has no room left.
    const QSize rapporto = pulsante_rapporto->sizeHint();
    pulsante_rapporto->setGeometry(pulsante_parametri->x() - rapporto.width() - 4, sotto, rapporto.width(),
                                   pulsante_parametri->height());
    // The label takes the width between the time table's left edge and the report button, less a
    // 6-pixel gap; word wrap uses the strip's height.
    etichetta_registrazione->setGeometry(RichEdit1->x(), sotto, pulsante_rapporto->x() - RichEdit1->x() - 6,
                                         height() - sotto - 2);
}

QString Tondalia::percorso_dati(const char* fisso) const
{
    return QString::fromStdString(percorso_fisso(fisso, cartella_programma));
}

void Tondalia::carica_accelerogramma()
{
    // Reads the built-in record with leggi's default reading options.
    leggi(QString::fromStdString(percorso_fisso(registrazione_predefinita, cartella_programma)));
}

// A refused file leaves the loaded record, its name and the panes as they were.
bool Tondalia::leggi(const QString& percorso, const opzioni_lettura& opzioni)
{
    // A read error is shown as an error and a processing failure as a warning; false in either
    // case lets vai_scelta keep its list open.
    try {
        const std::string avviso = leggi_accelerogramma(sessione_, percorso.toStdString(), opzioni);
        registrazione_cambiata();
        // A non-empty warning keeps the record: it is shown after the panes are refreshed.
        if (!avviso.empty())
            mostra_avviso(this, QString::fromStdString(avviso));
        return true;
    } catch (const errore_lettura& e) {
        mostra_errore(this, QString::fromUtf8(e.what()));
        return false;
    } catch (const errore_elaborazione& e) {
        mostra_avviso(this, QString::fromUtf8(e.what()));
        return false;
    }
}

void Tondalia::carica(registrazione r)
{
    // A refused record returns before the panes are cleared, so they keep the earlier results.
    try {
        carica_registrazione(sessione_, std::move(r));
    } catch (const errore_elaborazione& e) {
        mostra_avviso(this, QString::fromUtf8(e.what()));
        return;
    }
    registrazione_cambiata();
}

// The results were of the record before: the panes empty, the export refused.
void Tondalia::registrazione_cambiata()
{
    RichEdit1->clear();
    RichEdit2->clear();
    // The label describes the record both as read and as processed.
    etichetta_registrazione->setText(QString::fromStdString(descrizione_elaborata(sessione_.dati_letti(), sessione_.dati())));
    // The stability verdict depends on the new record's time step, so it is redrawn too.
    aggiorna_pannello();
}

double Tondalia::passo_caricato() const
{
    // 0 when nothing is loaded; the stability checks receive this value as the step.
    return sessione_.ha_registrazione() ? passo_registrazione(sessione_.dati()) : 0.0;
}

namespace {

std::string cella_valore(const QTableWidget* griglia, int riga)
{
    const QTableWidgetItem* voce = griglia->item(riga, 1);
    // A missing cell reads as an empty string, which leggi_parametri then judges.
    return voce ? voce->text().toStdString() : std::string();
}

} // namespace

std::optional<parametri> Tondalia::parametri_griglia(std::string& messaggio) const
{
    const lettura_parametri lettura =
        leggi_parametri(cella_valore(StringGrid1, 0), cella_valore(StringGrid1, 1), cella_valore(StringGrid1, 2));
    // The message is copied whether or not the values are valid; calcola_moto shows it only when
    // they are not.
    messaggio = lettura.messaggio;
    if (!lettura.valori)
        return std::nullopt;
    // Valid grid values are combined with the settings to form the oscillator's parameters.
    return con_impostazioni(*lettura.valori, impostazioni);
}

void Tondalia::parametri_cambiati()
{
    std::string messaggio;
    // Invalid grid values leave the session's earlier parameters in place; legame and duttilita
    // from the settings are applied in either case.
    if (const std::optional<parametri> p = parametri_griglia(messaggio))
        sessione_.imposta_parametri(*p);
    sessione_.imposta_legame(impostazioni.legame);
    sessione_.imposta_duttilita(impostazioni.duttilita);
}

void Tondalia::aggiorna_pannello()
{
    parametri_cambiati();
    // The verdict is built from the raw cell texts, not the parsed values, together with the
    // settings' schema and the loaded step.
    pannello_stabilita->setText(QString::fromStdString(html_stabilita(stato_stabilita(
        cella_valore(StringGrid1, 0), cella_valore(StringGrid1, 1), cella_valore(StringGrid1, 2), impostazioni.schema,
        passo_caricato()))));
}

void Tondalia::apri_file()
{
    QFileDialog dialogo(this, QStringLiteral("Apri un accelerogramma"), cartella_ricordata(cartella_programma));
    // Qt's own dialog, not the platform's.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters({QStringLiteral("Accelerogrammi (*.asc *.ASC *.dat *.DAT *.at2 *.AT2 *.v2 *.V2 *.v2c "
                                           "*.V2C *.txt *.csv *.NS *.EW *.UD *.NS1 *.EW1 *.UD1 *.NS2 *.EW2 *.UD2)"),
                            QStringLiteral("Tutti i file (*)")});
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString file = dialogo.selectedFiles().first();
    // The folder is remembered even if the reading options are then dismissed.
    ricorda_cartella(file);
    // A dismissed options dialog reads nothing.
    if (const std::optional<opzioni_lettura> opzioni = chiedi_opzioni_lettura(file.toStdString(), this))
        leggi(file, *opzioni);
}

namespace {

// The first local file among the dragged items; empty when there is none.
QString file_trascinato(const QMimeData* dati)
{
    // Only the first local URL counts; other URLs are skipped.
    if (dati && dati->hasUrls())
        for (const QUrl& indirizzo : dati->urls())
            if (indirizzo.isLocalFile())
                return indirizzo.toLocalFile();
    return {};
}

} // namespace

void Tondalia::dragEnterEvent(QDragEnterEvent* evento)
{
    // Left unaccepted, a drag of anything but a local file is refused and never reaches dropEvent.
    if (!file_trascinato(evento->mimeData()).isEmpty())
        evento->acceptProposedAction();
}

void Tondalia::dropEvent(QDropEvent* evento)
{
    const QString file = file_trascinato(evento->mimeData());
    if (file.isEmpty())
        return;
    evento->acceptProposedAction();
    // A dropped file is read with default options, without the options dialog that apri_file
    // shows.
    leggi(file);
}

void Tondalia::carica_moto_libero(double durata, double passo)
{
    // The scope operator calls the free function of the same name rather than this member; a
    // rejected duration or step arrives as invalid_argument.
    try {
        ::carica_moto_libero(sessione_, {durata, passo});
    } catch (const std::invalid_argument& e) {
        mostra_avviso(this, QString::fromUtf8(e.what()));
        return;
    }
    registrazione_cambiata();
}

void Tondalia::apri_impostazioni()
{
    // The dialog starts from the session's current processing, which applica_elaborazione may have
    // changed since the settings were last saved.
    impostazioni.elaborazione = sessione_.elaborazione();
    finestra_impostazioni dialogo(impostazioni, this, cartella_dati(cartella_programma));
    // While the dialog is open it can load a free-motion record through carica_moto_libero.
    connect(&dialogo, &finestra_impostazioni::chiesto_moto_libero, this, &Tondalia::carica_moto_libero);
    if (sessione_.ha_registrazione())
        dialogo.angoli_dichiarati = ::angoli_dichiarati(sessione_.dati_letti());
    // The dialog applies processing choices at once through this hook and gets back an error text,
    // which is empty on success.
    dialogo.applica_elaborazione = [this](const scelte_elaborazione& e) { return applica_elaborazione(e); };
    if (dialogo.exec() == QDialog::Accepted) {
        // Only OK takes and saves the other settings; processing has already been applied through
        // the hook.
        impostazioni = dialogo.valori();
        salva_impostazioni();
        aggiorna_pannello();
    }
}

std::string Tondalia::applica_elaborazione(const scelte_elaborazione& e)
{
    // Unchanged choices return at once: nothing is recomputed and the panes keep their results.
    if (e == sessione_.elaborazione())
        return {};
    try {
        sessione_.imposta_elaborazione(e);
    } catch (const errore_elaborazione& errore) {
        // A refused choice returns before the settings' processing is changed.
        return errore.what();
    }
    impostazioni.elaborazione = e;
    if (sessione_.ha_registrazione())
        metti_registrazione(sessione_.dati());
    registrazione_cambiata();
    return {};
}

std::optional<spettro_telaio> Tondalia::norma_per_telaio() const
{
    const impostazioni_spettro& s = impostazioni.spettro;
    if (s.norma == norma_spettro::ntc_verticale)
        return std::nullopt;  // the frame sways horizontally
    try {
        const std::optional<norma_disegnata> n = norma_di(s, cartella_dati(cartella_programma));
        if (!n)
            return std::nullopt;
        // Both EC8 types map to the ec8 design rule; any other norm that reaches here maps to
        // ntc2018.
        const bool ec8 = s.norma == norma_spettro::ec8_tipo_1 || s.norma == norma_spettro::ec8_tipo_2;
        return spettro_telaio{n->valori, std::nullopt, ec8 ? regola_progetto::ec8 : regola_progetto::ntc2018, n->nome};
    } catch (const std::exception&) {
        return std::nullopt;  // the spectrum's graph says why
    }
}

void Tondalia::apri_parametri_moto()
{
    finestra_parametri_moto pannello(sessione_, this);
    pannello.exec();
}

void Tondalia::apri_rapporto()
{
    // The report needs a computed response, like the CSV export and the animation.
    if (!sessione_.risposta_calcolata()) {
        mostra_avviso(this, testo_di(messaggio_manca_calcolo));
        return;
    }
    dialogo_rapporto dialogo(sessione_, this);
    dialogo.exec();
}

void Tondalia::apri_telaio()
{
    // norma_per_telaio is empty for the vertical NTC spectrum, for no norm, or when the norm can't
    // be built.
    finestra_telaio dialogo(sessione_, norma_per_telaio(), this);
    dialogo.exec();
}

void Tondalia::esporta_csv()
{
    if (!sessione_.risposta_calcolata()) {
        mostra_avviso(this, testo_di(messaggio_manca_calcolo));
        return;
    }
    // The chosen filter decides the format: the Italian one passes true to testo_csv.
    const QString italiano = QStringLiteral("CSV punto e virgola e virgola decimale (foglio di calcolo italiano) (*.csv)");
    QFileDialog dialogo(this, QStringLiteral("Esporta CSV"), cartella_ricordata(cartella_programma));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets .csv.
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    dialogo.setNameFilters({QStringLiteral("CSV (*.csv)"), italiano});
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString file = dialogo.selectedFiles().first();
    const std::string testo = testo_csv(sessione_.dati(), *sessione_.risposta_calcolata(), sessione_.oscillatore(),
                                        dialogo.selectedNameFilter() == italiano);
    // An empty text means the file was written.
    const QString errore = scrivi_file_sicuro(file, QByteArray::fromStdString(testo));
    if (!errore.isEmpty())
        mostra_errore(this, errore);
}

void Tondalia::BitBtn2Click() { close(); }

void Tondalia::BitBtn3Click() { ListBox1->show(); }

void Tondalia::vai_scelta()
{
    const QListWidgetItem* voce = ListBox1->currentItem();
    if (!voce)
        return;
    // Resolves the clicked name against the recordings folder; after a failed read the list stays
    // open for another choice.
    const std::string percorso = percorso_registrazione(cartella_programma, voce->text().toStdString());
    if (leggi(QString::fromStdString(percorso)))
        ListBox1->hide();
}

void Tondalia::BitBtn6Click()
{
    // Informazioni hides the summary and the graph choice and shows the picture in their place;
    // the description goes into the hidden summary pane.
    RichEdit2->clear();
    RichEdit2->hide();
    RadioGroup1->hide();
    Image1->show();
    // What "Stampa risultati" prints until a computation replaces it.
    static const char* const descrizione[] = {
        "Il programma studia il moto di un corpo di massa=m",
        "sottoposto ad una accelerazione sismica=a",
        ",vincolato da una molla ",
        "di rigidezza=k[N/m] e da una forza viscosa",
        "Sia y=spostamento yp=velocità ",
        "Felastica=K1 x y forza viscosa=K2 x yp",
        "Fest=Massa x accelerazione",
        "Immetti  i dati e seleziona poi",
        "ACCELEROGRAMMA.Quindi avvia il CALCOLO",
        "Premi GRAFICI per visualizzare ",
        "Il tipo di grafico",
    };
    for (const char* riga : descrizione)
        RichEdit2->append(QString::fromUtf8(riga));
    carica_guida();
}

void Tondalia::carica_guida()
{
    try {
        const std::string rtf = leggi_file(percorso_dati("l:\\help.rtf").toStdString());
        // Help paragraphs wrap at the pane's width; the time table's rows never do.
        RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
        // The RTF replaces the table in RichEdit1's document; calcola_moto resets the wrap mode
        // and the format before putting the table back.
        leggi_rtf(QByteArray::fromStdString(rtf), *RichEdit1->document());
    } catch (const errore_lettura& e) {
        mostra_errore(this, QString::fromUtf8(e.what()));
    }
}

void Tondalia::BitBtn1Click()
{
    if (!sessione_.ha_registrazione()) {
        mostra_avviso(this, testo_di(messaggio_manca_accelerogramma));
        return;
    }
    calcola_moto();
}

void Tondalia::calcola_moto()
{
    // A refused parameter leaves everything on the screen as it was.
    std::string messaggio;
    const std::optional<parametri> p = parametri_griglia(messaggio);
    if (!p) {
        mostra_avviso(this, QString::fromStdString(messaggio));
        return;
    }
    // The title changes only after the parameters are accepted.
    setWindowTitle(testo_di(titolo_calcolo));
    // A stability warning is shown but does not stop the computation.
    if (const std::string avviso = avviso_stabilita(sessione_.dati(), *p); !avviso.empty())
        mostra_avviso(this, QString::fromStdString(avviso));
    std::optional<esito_calcolo> esito;
    QString tabella;
    try {
        // False means Annulla was pressed or a parameter error was already reported: the panes
        // stay as they were.
        if (!con_avanzamento(QStringLiteral("Calcolo della risposta…"), [&](const ascolto_avanzamento& a) {
                // The free function of the same name, not this member.
                esito = ::calcola_moto(sessione_, *p, impostazioni.legame, a);
                // A second on two million rows: still under the progress.
                if (esito)
                    tabella = testo_a_blocchi(esito->tabella);
            }))
            return;
    } catch (const std::invalid_argument& e) {
        mostra_avviso(this, QString::fromUtf8(e.what()));
        return;
    }
    // From here the panes switch to results, even if no result came back.
    RichEdit2->show();
    RichEdit1->show();
    RadioGroup1->hide();
    Image1->hide();
    ListBox1->hide();
    // An empty result is treated as having no record to compute on.
    if (!esito) {
        mostra_avviso(this, testo_di(messaggio_manca_accelerogramma));
        return;
    }
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // The help text's last format would otherwise dress the whole table.
    RichEdit1->setCurrentCharFormat(QTextCharFormat());
    RichEdit1->setPlainText(tabella);
    // An open animation window is refreshed with the new response.
    if (animazione && animazione->isVisible())
        apri_animazione();
    // Instability gets a warning with the limit line for these parameters and the loaded step.
    if (esito->instabile)
        mostra_avviso_con_dettaglio(this, testo_di(messaggio_instabile),
                                    QString::fromStdString(riga_limite(*p, passo_caricato())));
    QStringList riepilogo;
    for (const std::string& riga : esito->riepilogo)
        riepilogo << QString::fromStdString(riga);
    RichEdit2->setPlainText(riepilogo.join('\n'));
}

void Tondalia::apri_animazione()
{
    if (!sessione_.risposta_calcolata()) {
        mostra_avviso(this, testo_di(messaggio_manca_calcolo));
        return;
    }
    // Created once as a child of this window, shown as its own top-level window, and reused by
    // later calls.
    if (!animazione) {
        animazione = new pannello_animazione(this);
        animazione->setWindowFlag(Qt::Window);
        animazione->setWindowTitle(QStringLiteral("Oscillatore in movimento"));
        const QRect schermo = screen()->availableGeometry();
        // At most 1200 × 560, and smaller on a smaller screen, so that 40 and 80 pixels stay free.
        animazione->resize(std::min(1200, schermo.width() - 40), std::min(560, schermo.height() - 80));
    }
    animazione->mostra(sessione_.dati(), *sessione_.risposta_calcolata());
    animazione->show();
    animazione->raise();
}

void Tondalia::BitBtn5Click()
{
    // Nothing to print: no computation since the last record, nor "Informazioni".
    if (RichEdit2->document()->isEmpty()) {
        mostra_avviso(this, testo_di(messaggio_manca_calcolo));
        return;
    }
    // A message with success is shown as a notice and one without success as an error; no message
    // shows nothing.
    const esito_stampa esito = stampa_documento(*RichEdit2->document(), QStringLiteral("ondalia_risultati"));
    if (!esito.messaggio.isEmpty())
        (esito.riuscita ? mostra_avviso : mostra_errore)(this, esito.messaggio);
}

void Tondalia::BitBtn4Click()
{
    if (!sessione_.ha_registrazione()) {
        mostra_avviso(this, testo_di(messaggio_manca_accelerogramma));
        return;
    }
    // A loaded record is not enough: graphs need the session's results.
    if (!sessione_.grafici_possibili()) {
        mostra_avviso(this, testo_di(messaggio_manca_calcolo));
        return;
    }
    RichEdit2->hide();
    // The choice takes the summary pane's place, and a click on an item goes to RadioGroup1Click.
    RadioGroup1->show();
}

bool Tondalia::prepara_grafico(int indice)
{
    // indice + 1 is the catalogue number, because the buttons were added with numero − 1.
    const voce_grafico* voce = grafico_numero(indice + 1);
    if (!voce)
        return false;
    if (!sessione_.grafici_possibili()) {
        mostra_avviso(this, testo_di(messaggio_manca_calcolo));
        return false;
    }
    // perche_no gives the reason this graph can't be drawn for the session, or an empty text.
    if (const std::string perche = perche_no(*voce, sessione_); !perche.empty()) {
        mostra_avviso(this, QString::fromStdString(perche));
        return false;
    }
    // Spectrum and ductility computations run first, each one cancellable; a cancel means no
    // graph.
    if ((voce->usa_spettro && !prepara_spettro()) || (voce->usa_duttilita && !prepara_duttilita()))
        return false;
    // A graph with its own page preparation also runs it under progress.
    if (voce->prepara_pagine && !con_avanzamento(QStringLiteral("Calcolo di «%1»…").arg(QString::fromUtf8(voce->nome)),
                                                 [&](const ascolto_avanzamento& a) { voce->prepara_pagine(sessione_, a); }))
        return false;
    // The graph is chosen in the session only once all the earlier steps have succeeded.
    scegli_grafico(sessione_, *voce);
    return true;
}

bool Tondalia::con_avanzamento(const QString& testo, const std::function<void(const ascolto_avanzamento&)>& lavoro)
{
    // Work that takes longer than a moment shows its progress; "Annulla" gives it up and
    // what was computed before stays as it was.
    QProgressDialog avanzamento(testo, QStringLiteral("Annulla"), 0, 1000, this);
    avanzamento.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the work outlasts attesa_avanzamento milliseconds.
    avanzamento.setMinimumDuration(attesa_avanzamento);
    avanzamento.setValue(0);
    // Each new value runs the window's events, and a long time table lays itself out a piece
    // at each: a few values a second are enough to watch.
    QElapsedTimer dall_ultimo;
    dall_ultimo.start();
    try {
        lavoro([&](double fatto) {
            // The bar updates at most every 100 ms, or every attesa_avanzamento ms if that is
            // shorter; a fraction of 0.37 shows as 370 of 1000.
            if (dall_ultimo.elapsed() >= std::min(attesa_avanzamento, 100)) {
                avanzamento.setValue(static_cast<int>(fatto * 1000.0));
                dall_ultimo.restart();
            }
            // The callback returns false once Annulla is pressed; the catch below turns
            // lavoro_annullato into false.
            return !avanzamento.wasCanceled();
        });
    } catch (const lavoro_annullato&) {
        return false;
    } catch (const errore_parametri& e) {
        mostra_avviso(this, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool Tondalia::prepara_spettro()
{
    // The session takes the current spectrum settings before it computes.
    sessione_.imposta_spettro(impostazioni.spettro);
    if (!con_avanzamento(QStringLiteral("Calcolo dello spettro di risposta…"),
                         [this](const std::function<bool(double)>& a) { sessione_.calcola_spettro(a); }))
        return false;
    imposta_norma_disegnata();
    return true;
}

void Tondalia::imposta_norma_disegnata()
{
    std::optional<norma_disegnata> norma;
    try {
        norma = norma_di(impostazioni.spettro, cartella_dati(cartella_programma));
    } catch (const errore_parametri& e) {
        mostra_avviso(this, QStringLiteral("Spettro di norma non disegnato: %1").arg(QString::fromUtf8(e.what())));
    } catch (const errore_lettura& e) {
        mostra_avviso(this, QStringLiteral("Spettro di norma non disegnato: %1").arg(QString::fromUtf8(e.what())));
    }
    // After an error, norma is still empty, so an empty norm is set and the graph has no norm
    // curve.
    sessione_.imposta_norma(std::move(norma));
}

bool Tondalia::prepara_duttilita()
{
    sessione_.imposta_spettro(impostazioni.spettro);
    sessione_.imposta_duttilita(impostazioni.duttilita);
    if (!con_avanzamento(QStringLiteral("Calcolo dello spettro a duttilità costante…"),
                         [this](const std::function<bool(double)>& a) { sessione_.calcola_spettro_duttilita(a); }))
        return false;
    imposta_norma_disegnata();
    return true;
}

void Tondalia::RadioGroup1Click(int indice)
{
    if (prepara_grafico(indice)) {
        prepara_cursori();
        // Each graph opens at page 1.
        Grafaria.pagina = 1;
        // Modal: while it is open, slider changes run parametri_dai_cursori, which sets
        // pannelli_da_rifare_.
        Form8->exec();
        // If the sliders changed the parameters, the time table and the summary are recomputed
        // with them once the graph window closes.
        if (pannelli_da_rifare_) {
            pannelli_da_rifare_ = false;
            calcola_moto();
        }
    }
    // No item stays selected, so the same graph can be chosen again.
    scelta_grafico->setExclusive(false);
    if (QAbstractButton* scelto = scelta_grafico->checkedButton())
        scelto->setChecked(false);
    scelta_grafico->setExclusive(true);
}

void Tondalia::prepara_cursori()
{
    const parametri& p = sessione_.oscillatore();
    Form8->cursori->imposta(p.massa, p.costante_elastica, p.costante_viscosa);
    // UniqueConnection keeps repeated graph openings from connecting the sliders more than once.
    connect(Form8->cursori, &cursori_parametri::cambiati, this, &Tondalia::parametri_dai_cursori,
            Qt::UniqueConnection);
}

void Tondalia::parametri_dai_cursori(double rigidezza, double viscosa)
{
    {
        // Blocked so that writing the two cells doesn't run aggiorna_pannello twice; it runs once
        // below, and the mass cell is left as it is.
        const QSignalBlocker senza_segnali(StringGrid1);
        StringGrid1->item(1, 1)->setText(QString::fromStdString(testo_numero_in_cella(rigidezza)));
        StringGrid1->item(2, 1)->setText(QString::fromStdString(testo_numero_in_cella(viscosa)));
    }
    aggiorna_pannello();
    std::string messaggio;
    const std::optional<parametri> p = parametri_griglia(messaggio);
    // Without valid parameters, a record or an open graph, only the grid and the panel are
    // updated.
    if (!p || !sessione_.ha_registrazione() || !Grafaria.grafico)
        return;
    // The current page is kept so it can be restored after the recomputation.
    const std::size_t pagina = Grafaria.pagina;
    try {
        ::calcola_moto(sessione_, *p);
    } catch (const std::invalid_argument& e) {
        mostra_avviso(this, QString::fromUtf8(e.what()));
        return;
    }
    pannelli_da_rifare_ = true;
    // Graphs that use the spectrum or ductility recompute it; a cancel leaves the graph as drawn.
    if ((Grafaria.grafico->usa_spettro && !prepara_spettro()) ||
        (Grafaria.grafico->usa_duttilita && !prepara_duttilita()))
        return;
    Grafaria.pagine = Grafaria.grafico->pagine(sessione_);
    // Clamped to the new page count and to at least 1: page 5 with 3 pages now becomes 3, and with
    // 0 pages it becomes 1.
    Grafaria.pagina = std::max<std::size_t>(1, std::min(pagina, Grafaria.pagine));
    Form8->ridisegna();
}
