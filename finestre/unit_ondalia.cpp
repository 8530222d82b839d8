#include "finestre/unit_ondalia.h"

#include "core/elenco.h"
#include "core/lettura_file.h"
#include "finestre/Grafaria.h"
#include "finestre/stato_grafaria.h"
#include "finestre/stato_ondalia.h"
#include "qt_comune/avvisi.h"
#include "qt_comune/disegno_oscillatore.h"
#include "qt_comune/icone.h"
#include "qt_comune/lettore_rtf.h"
#include "qt_comune/stampa.h"

#include <QApplication>
#include <QFile>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

Tondalia* ondalia = nullptr;

namespace {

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

void metti_cella(QTableWidget* griglia, int riga, int colonna, const QString& testo)
{
    auto* cella = new QTableWidgetItem(testo);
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
    resize(844, 434);
    move(0, 0);
    crea_controlli();
}

void Tondalia::crea_controlli()
{
    // Created in the order of their stacking: the picture lies beneath everything.
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap::fromImage(disegna_oscillatore()));
    Image1->setGeometry(128, -40, 1357, 601);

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

    BitBtn1 = crea_pulsante(this, icona_calcolatrice(), "BitBtn1", {376, 144, 75, 25});
    BitBtn2 = crea_pulsante(this, style()->standardIcon(QStyle::SP_DialogCloseButton), "&Chiudi",
                            {390, 104, 75, 25});
    BitBtn3 = crea_pulsante(this, icona_foglio(), "BitBtn3", {88, 248, 89, 33});
    BitBtn4 = crea_pulsante(this, icona_grafico(), "BitBtn4", {208, 224, 89, 49});
    BitBtn5 = crea_pulsante(this, icona_stampante(), "BitBtn5", {352, 224, 113, 41});
    BitBtn6 = crea_pulsante(this, style()->standardIcon(QStyle::SP_DialogHelpButton), "&Aiuto",
                            {424, 32, 137, 73});

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(496, 192, 81, 57);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setPlainText(QStringLiteral("RichEdit1"));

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
    scelta_grafico = new QButtonGroup(RadioGroup1);
    auto* voci = new QVBoxLayout(RadioGroup1);
    for (int i = 0; i < 4; ++i) {
        auto* voce = new QRadioButton(QString::number(i + 1), RadioGroup1);
        voci->addWidget(voce);
        scelta_grafico->addButton(voce, i);
    }

    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(88, 264, 81, 105);
    for (std::string_view voce : elenco_registrazioni)
        ListBox1->addItem(QString::fromLatin1(voce.data(), static_cast<int>(voce.size())));

    connect(BitBtn1, &QPushButton::clicked, this, &Tondalia::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tondalia::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tondalia::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tondalia::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tondalia::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &Tondalia::BitBtn6Click);
    connect(scelta_grafico, &QButtonGroup::idClicked, this, &Tondalia::RadioGroup1Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &Tondalia::vai_scelta);
    connect(ListBox1, &QListWidget::itemActivated, this, &Tondalia::vai_scelta);
}

bool Tondalia::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate && !iniziato_) {
        iniziato_ = true;
        inizia();
    }
    return QWidget::event(evento);
}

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
    resize(W - cornice.width(), H - cornice.height());

    disponi_griglia(W, H);
    disponi_area_sotto_griglia(W, H);
    if (!carica_immagine())
        return;
    disponi_pulsanti(W, H);
    carica_accelerogramma();
}

void Tondalia::disponi_griglia(int W, int H)
{
    StringGrid1->move(1, 5);
    setWindowTitle(QStringLiteral("Calcolo moto sismico"));
    StringGrid1->setRowCount(3);
    StringGrid1->setColumnCount(2);
    metti_cella(StringGrid1, 0, 0, QStringLiteral("massa            [kg]"));
    metti_cella(StringGrid1, 1, 0, QStringLiteral("costante elastica[N/m]"));
    metti_cella(StringGrid1, 2, 0, QStringLiteral("costante viscosa"));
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
    StringGrid1->move(2, StringGrid1->y());
    const int larghezza_tabella = tronca(0.95 * (W - StringGrid1->width()));
    RichEdit1->setGeometry(W - larghezza_tabella - tronca(0.02 * W), 5, larghezza_tabella, tronca(0.89 * H));

    const QRect sotto(StringGrid1->x(), sotto_la_griglia(), StringGrid1->width(), 0);
    RichEdit2->setFont(font_di("courier new", 12));
    RichEdit2->setGeometry(sotto.x(), sotto.y(), sotto.width(), tronca(0.5 * H));
    RichEdit2->hide();
    Image1->move(RichEdit2->pos());
}

bool Tondalia::carica_immagine()
{
    const QString percorso = percorso_dati("l:\\immagine.bmp");
    QImageReader lettore(percorso);
    const QImage immagine = lettore.read();
    if (immagine.isNull()) {
        mostra_errore(this, QStringLiteral("Impossibile leggere l'immagine \"%1\": %2.")
                                .arg(percorso, lettore.errorString()));
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(immagine));
    Image1->resize(immagine.size());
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
    RadioGroup1->setGeometry(x, sotto, larghezza, tronca(0.15 * H));
    RadioGroup1->hide();
    for (int i = 0; i < 4; ++i)
        scelta_grafico->button(i)->setText(testo_di(voci_grafici[i]));

    ListBox1->setFont(font_di("times new roman", 14));
    ListBox1->setGeometry(x, sotto, larghezza, tronca(0.3 * H));
    ListBox1->hide();

    const int l = tronca(0.1 * W);
    const int ll = tronca(0.15 * W);
    const int h = tronca(0.06 * H);
    const int basso = tronca(0.785 * H);
    const int alto = basso - h - 5;
    const struct {
        QPushButton* pulsante;
        const char* testo;
        QRect posto;
    } pulsanti[] = {
        {BitBtn1, "Calcola", {2, basso, l, h}},
        {BitBtn2, "Uscita", {2 + l + 10, basso, l, h}},
        {BitBtn3, "accelerogramma", {2 + l + 10 + l + 10, basso, ll, h}},
        {BitBtn4, "Grafici", {2, alto, l, h}},
        {BitBtn5, "Stampa risultati", {2 + l + 5, alto, ll, h}},
        {BitBtn6, "Informazioni", {2 + l + 5 + ll + 5, alto, l, h}},
    };
    for (const auto& p : pulsanti) {
        p.pulsante->setFont(font_di("Times new roman", 14));
        p.pulsante->setText(QString::fromLatin1(p.testo));
        p.pulsante->setGeometry(p.posto);
    }
}

QString Tondalia::percorso_dati(const char* fisso) const
{
    return QString::fromStdString(percorso_fisso(fisso, cartella_programma));
}

void Tondalia::carica_accelerogramma()
{
    leggi(QString::fromStdString(percorso_fisso(registrazione_predefinita, cartella_programma)));
}

bool Tondalia::leggi(const QString& percorso)
{
    RichEdit1->clear();
    unit_ondalia.file_accelerogramma = percorso.toStdString();
    try {
        const std::string avviso = leggi_accelerogramma(unit_ondalia.file_accelerogramma);
        if (!avviso.empty())
            mostra_avviso(this, QString::fromStdString(avviso));
        return true;
    } catch (const errore_lettura& e) {
        mostra_errore(this, QString::fromUtf8(e.what()));
        return false;
    }
}

void Tondalia::BitBtn2Click() { close(); }

void Tondalia::BitBtn3Click() { ListBox1->show(); }

void Tondalia::vai_scelta()
{
    const QListWidgetItem* voce = ListBox1->currentItem();
    if (!voce)
        return;
    const std::string percorso = percorso_registrazione(cartella_programma, voce->text().toStdString());
    if (leggi(QString::fromStdString(percorso)))
        ListBox1->hide();
}

void Tondalia::BitBtn6Click()
{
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
        leggi_rtf(QByteArray::fromStdString(rtf), *RichEdit1->document());
    } catch (const errore_lettura& e) {
        mostra_errore(this, QString::fromUtf8(e.what()));
    }
}

void Tondalia::BitBtn1Click()
{
    if (unit_ondalia.file_accelerogramma.empty()) {
        mostra_avviso(this, testo_di(messaggio_manca_accelerogramma));
        return;
    }
    calcola_moto();
}

void Tondalia::calcola_moto()
{
    auto cella = [this](int riga) {
        const QTableWidgetItem* voce = StringGrid1->item(riga, 1);
        return voce ? voce->text().toStdString() : std::string();
    };
    // A refused parameter leaves everything on the screen as it was.
    const lettura_parametri lettura = leggi_parametri(cella(0), cella(1), cella(2));
    if (!lettura.valori) {
        mostra_avviso(this, QString::fromStdString(lettura.messaggio));
        return;
    }
    RichEdit2->show();
    RichEdit1->show();
    RadioGroup1->hide();
    Image1->hide();
    ListBox1->hide();
    setWindowTitle(testo_di(titolo_calcolo));
    const std::optional<esito_calcolo> esito = ::calcola_moto(*lettura.valori);
    if (!esito) {
        mostra_avviso(this, testo_di(messaggio_manca_accelerogramma));
        return;
    }
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setPlainText(QString::fromStdString(esito->tabella));
    if (esito->instabile)
        mostra_avviso(this, testo_di(messaggio_instabile));
    QStringList riepilogo;
    for (const std::string& riga : esito->riepilogo)
        riepilogo << QString::fromStdString(riga);
    RichEdit2->setPlainText(riepilogo.join('\n'));
}

void Tondalia::BitBtn5Click()
{
    const esito_stampa esito = stampa_documento(*RichEdit2->document(), QStringLiteral("ondalia_risultati"));
    if (!esito.messaggio.isEmpty())
        (esito.riuscita ? mostra_avviso : mostra_errore)(this, esito.messaggio);
}

void Tondalia::BitBtn4Click()
{
    if (unit_ondalia.file_accelerogramma.empty()) {
        mostra_avviso(this, testo_di(messaggio_manca_accelerogramma));
        return;
    }
    if (!(unit_ondalia.lavoro > 0.0)) {
        mostra_avviso(this, testo_di(messaggio_manca_calcolo));
        return;
    }
    RichEdit2->hide();
    RadioGroup1->show();
}

void Tondalia::RadioGroup1Click(int indice)
{
    if (indice >= 0 && indice < 4)
        Grafaria.disegno = disegno_del_grafico(routine_grafici[indice]);
    Grafaria.pagina = 1;
    Form8->exec();
    // No item stays selected, so the same graph can be chosen again.
    scelta_grafico->setExclusive(false);
    if (QAbstractButton* scelto = scelta_grafico->checkedButton())
        scelto->setChecked(false);
    scelta_grafico->setExclusive(true);
}
