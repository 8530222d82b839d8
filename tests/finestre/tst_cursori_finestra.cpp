/*
 * Qt Test cases for the graph window's period and damping sliders, its page keys, the go-to field,
 * the record strip, wheel zoom, and the kept run with its peak table. Each case writes a synthetic
 * ground-motion record into a per-case temporary directory. It opens a Tondalia window on that
 * record through nuova_finestra, then opens one graph with con_grafico. The callback given to
 * con_grafico runs while the global Form8 is up and copies what it sees into locals, which are
 * checked after the graph closes. Form8 and the global Grafaria outlive a case, so cleanup deletes
 * Form8, and the cases that keep a run reset Grafaria themselves.
 */
#include "core/file_sessione.h"
#include "finestre/Grafaria.h"
#include "finestre/stato_grafaria.h"
#include "finestre/cursori_parametri.h"
#include "finestre/striscia_registrazione.h"
#include "finestre/unit_ondalia.h"
#include "plot/Wgraf1g.h"
#include "qt_comune/avvisi.h"

#include <QApplication>
#include <QFile>
#include <QWheelEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// 0.06 s a line (3 s by default) of 0.01 s samples of a 2 Hz ground sine, six to a line after two header lines.
void scrivi_registrazione(const QString& percorso, int righe = 50)
{
    // Two text lines come before the samples; each later line holds six time/value pairs, so 50
    // lines give 300 samples (3 s) and 400 give 2400 (24 s).
    QByteArray testo = "prova\nsintetica\n";
    for (int r = 0; r < righe; ++r) {
        for (int k = 0; k < 6; ++k) {
            const double t = (r * 6 + k) * 0.01;
            // Fixed-width fields with no separator: t as "%6.2f" and 0.1·sin(4πt) as "%6.3f", a 2
            // Hz wave. Each pair is 12 characters, negative values included.
            testo += QString::asprintf("%6.2f%6.3f", t, 0.1 * std::sin(4 * std::numbers::pi * t)).toLatin1();
        }
        testo += '\n';
    }
    QFile file(percorso);
    // A failed open marks the case failed but only leaves this helper; the caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(testo);
}

// Pixels of the plot library's grey on a page.
int pixel_grigi(const QImage& pagina)
{
    // Only exact (128,128,128) pixels count, so blended shades on smoothed edges are left out; the
    // cases compare counts with a margin of 100.
    int grigi = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            grigi += pagina.pixelColor(x, y) == QColor(128, 128, 128);
    return grigi;
}

double massimo_assoluto(const std::vector<double>& serie)
{
    // Starting from 0 makes an empty series give 0.
    double m = 0.0;
    for (double v : serie)
        m = std::max(m, std::fabs(v));
    return m;
}

} // namespace

// QtTest runs each private slot once per row of its _data companion, with init before and cleanup
// after every row.
class tst_cursori_finestra : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cursori_come_digitare_e_calcola_data();
    void cursori_come_digitare_e_calcola();
    void cursori_al_periodo_e_smorzamento_della_griglia();
    void senza_rigidezza_nessun_periodo();
    void tasti_sfogliano_le_pagine_data();
    void tasti_sfogliano_le_pagine();
    void fissata_resta_e_va_via_con_togli();
    void tabella_dei_picchi_delle_due_risposte();
    void vai_a_tempo_o_pagina_data();
    void vai_a_tempo_o_pagina();
    void clic_sulla_striscia_va_a_quel_tempo();
    void rotella_ingrandisce_e_esc_torna_alla_pagina();
    void cursori_nascosti_dove_non_cambiano_nulla_data();
    void cursori_nascosti_dove_non_cambiano_nulla();

private:
    std::unique_ptr<Tondalia> nuova_finestra();
    // Graph `indice` (from 0) in the graph window, `mentre` run while it is open.
    void con_grafico(Tondalia& f, int indice, const std::function<void()>& mentre);

    // Replacing this in the next init removes the previous directory, together with the record and
    // configuration written into it.
    std::unique_ptr<QTemporaryDir> dati_;
    // nuova_finestra always loads this file, so cases that need 24 s rewrite it with 400 lines
    // before opening a window.
    QString registrazione_;
};

void tst_cursori_finestra::init()
{
    // Both variables point into the fresh directory, so data and configuration from one case never
    // reach the next.
    dati_ = std::make_unique<QTemporaryDir>();
    qputenv("ONDALIA_DATI", dati_->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dati_->filePath("configurazione").toLocal8Bit());
    imposta_registro_avvisi([](tipo_avviso, const QString&) {});
    QImage immagine(300, 120, QImage::Format_RGB888);
    immagine.fill(Qt::white);
    QVERIFY(immagine.save(dati_->filePath("immagine.bmp"), "BMP"));
    registrazione_ = dati_->filePath("seno.txt");
    // Default record: 50 lines, 300 samples, 3 s.
    scrivi_registrazione(registrazione_);
}

void tst_cursori_finestra::cleanup()
{
    // Form8 is global and set by con_grafico; deleting and nulling it keeps one case's graph
    // window from carrying into the next.
    delete Form8;
    Form8 = nullptr;
    // vai_a_tempo_o_pagina installs a sink that captures a local list by reference; replacing it
    // here keeps later warnings from writing into a destroyed list.
    imposta_registro_avvisi({});
    qunsetenv("ONDALIA_DATI");
    qunsetenv("XDG_CONFIG_HOME");
}

// Returns null if the window never becomes active or if carica_registrazione_di gives back
// anything non-empty. Otherwise calcola_moto has run, so the graphs have a computed response.
std::unique_ptr<Tondalia> tst_cursori_finestra::nuova_finestra()
{
    auto finestra = std::make_unique<Tondalia>();
    finestra->show();
    finestra->activateWindow();
    if (!QTest::qWaitForWindowActive(finestra.get()))
        return nullptr;
    contenuto_sessione c;
    c.registrazione = registrazione_.toStdString();
    if (!finestra->carica_registrazione_di(c).empty())
        return nullptr;
    finestra->calcola_moto();
    return finestra;
}

void tst_cursori_finestra::con_grafico(Tondalia& f, int indice, const std::function<void()>& mentre)
{
    // Each call starts from a new TForm8.
    delete Form8;
    Form8 = new TForm8;
    // The timer is queued before RadioGroup1Click, and the cases read their results after this
    // returns. The click therefore has to run an event loop while the graph is shown; the callback
    // then runs `mentre` and closes Form8, ending that loop. `mentre` is captured by reference and
    // is valid only during this call. Since Form8 is the timer's context object, deleting Form8
    // first drops the call.
    QTimer::singleShot(0, Form8, [&] {
        mentre();
        Form8->close();
    });
    f.RadioGroup1Click(indice);
}

// The sliders write k and c into the grid and compute at once; the panes are
// those of typing the same values and pressing "Calcola".
void tst_cursori_finestra::cursori_come_digitare_e_calcola_data()
{
    // These are the zero-based indices passed to RadioGroup1Click; the rows in
    // cursori_nascosti_dove_non_cambiano_nulla_data are one-based and get one subtracted.
    QTest::addColumn<int>("grafico");
    QTest::newRow("spostamento") << 3;
    QTest::newRow("spettro") << 4;
}

void tst_cursori_finestra::cursori_come_digitare_e_calcola()
{
    QFETCH(int, grafico);
    const auto mossa = nuova_finestra();
    QVERIFY(mossa);
    QImage prima, dopo;
    std::vector<double> smorzamenti;
    con_grafico(*mossa, grafico, [&] {
        prima = Form8->pagina_schermo().copy();
        // setValue emits valueChanged just as dragging does, and the page must change without
        // pressing "Calcola".
        Form8->cursori->cursore_periodo->setValue(600);
        Form8->cursori->cursore_smorzamento->setValue(80);
        dopo = Form8->pagina_schermo().copy();
        const auto& s = mossa->sessione_finestra().spettro_calcolato();
        // An empty list when no spectrum has been computed.
        smorzamenti = s ? s->smorzamenti : std::vector<double>{};
    });
    QVERIFY(prima != dopo);
    // Form8 still exists after closing, until cleanup or the next con_grafico, so its panel can be
    // queried here.
    const double k = Form8->cursori->rigidezza(), c = Form8->cursori->viscosa();
    // Grid cell (1,1) holds k and (2,1) holds c as text; they must read back as the panel's
    // values.
    QCOMPARE(mossa->StringGrid1->item(1, 1)->text().toDouble(), k);
    QCOMPARE(mossa->StringGrid1->item(2, 1)->text().toDouble(), c);
    // T = 0.02·250^0.6 s and ξ = 8 %.
    QCOMPARE(Form8->cursori->periodo(), 0.02 * std::pow(250.0, 0.6));
    // ξ = c/(2√(k·m)) with m = 100 kg, and position 80 gives 0.08.
    QCOMPARE(c / (2.0 * std::sqrt(k * 100.0)), 0.08);
    // The spectrum must contain the slider's ξ, either exactly or, within 1e-15, as its last
    // damping value.
    if (grafico == 4)
        QVERIFY(std::find(smorzamenti.begin(), smorzamenti.end(), 0.08) != smorzamenti.end() ||
                std::abs(smorzamenti.back() - 0.08) < 1e-15);

    const auto digitata = nuova_finestra();
    QVERIFY(digitata);
    // The cell text is copied rather than the numbers, so both windows parse the same strings.
    digitata->StringGrid1->item(1, 1)->setText(mossa->StringGrid1->item(1, 1)->text());
    digitata->StringGrid1->item(2, 1)->setText(mossa->StringGrid1->item(2, 1)->text());
    digitata->BitBtn1Click();
    // The text panes and the displacement series of both windows must match.
    QCOMPARE(mossa->RichEdit1->toPlainText(), digitata->RichEdit1->toPlainText());
    QCOMPARE(mossa->RichEdit2->toPlainText(), digitata->RichEdit2->toPlainText());
    QCOMPARE(mossa->sessione_finestra().risposta_calcolata()->y, digitata->sessione_finestra().risposta_calcolata()->y);
}

// m = 100 kg, k = 100000 N/m: T = 0.1987 s, position 1000·ln(T/0.02)/ln(250) = 416;
// c = 100 N s/m: ξ = 100/(2·√(10⁷)) = 1.58 %, position 16.
void tst_cursori_finestra::cursori_al_periodo_e_smorzamento_della_griglia()
{
    const auto f = nuova_finestra();
    QVERIFY(f);
    con_grafico(*f, 0, [&] {
        QVERIFY(Form8->cursori->isEnabled());
        // These positions follow the formulas above, for the grid's k and c.
        QCOMPARE(Form8->cursori->cursore_periodo->value(), 416);
        QCOMPARE(Form8->cursori->cursore_smorzamento->value(), 16);
        QVERIFY2(Form8->cursori->valore_periodo->text() == "T = 0.199 s  (k = 100000 N/m)",
                 qPrintable(Form8->cursori->valore_periodo->text()));
        QCOMPARE(Form8->cursori->valore_smorzamento->text(), QString("ξ = 1.6 %  (c = 100 N s/m)"));
    });
    // Placing the sliders from the grid must not rewrite the grid text.
    QCOMPARE(f->StringGrid1->item(1, 1)->text(), QString("100000"));
}

void tst_cursori_finestra::senza_rigidezza_nessun_periodo()
{
    // A bare panel with no window: imposta gets 0.0 as its middle value, and since T needs a
    // non-zero stiffness, the panel disables itself and shows this text.
    cursori_parametri cursori;
    cursori.imposta(100.0, 0.0, 10.0);
    QVERIFY(!cursori.isEnabled());
    QCOMPARE(cursori.valore_periodo->text(), QString("T: serve una rigidezza"));
}

// 2400 samples: pages of 1000, the last one of 400.
void tst_cursori_finestra::tasti_sfogliano_le_pagine_data()
{
    QTest::addColumn<QList<int>>("tasti");
    QTest::addColumn<QList<int>>("pagine");
    // Paging stops at both ends: PageDown on page 3 stays on 3, Left on page 1 stays on 1, and
    // Home twice stays on 1.
    QTest::newRow("avanti e indietro") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown,
                                                     Qt::Key_PageUp}
                                       << QList<int>{2, 3, 3, 2};
    QTest::newRow("frecce") << QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}
                            << QList<int>{1, 2, 3, 2};
    QTest::newRow("inizio e fine") << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Home}
                                   << QList<int>{3, 1, 1};
}

void tst_cursori_finestra::tasti_sfogliano_le_pagine()
{
    QFETCH(QList<int>, tasti);
    QFETCH(QList<int>, pagine);
    // 400 lines give 2400 samples, three pages.
    scrivi_registrazione(registrazione_, 400);
    const auto f = nuova_finestra();
    QVERIFY(f);
    QList<int> viste;
    QString titolo;
    bool cursore_fermo = false;
    con_grafico(*f, 0, [&] {
        // The slider has the focus: the keys still turn the pages.
        Form8->activateWindow();
        if (!QTest::qWaitForWindowActive(Form8))
            return;
        // QSlider handles PageUp/PageDown, arrows, Home and End itself. cursore_fermo checks that
        // the value stays at 416 while the pages still turn.
        Form8->cursori->cursore_periodo->setFocus();
        for (int tasto : tasti) {
            QTest::keyClick(Form8->cursori->cursore_periodo, static_cast<Qt::Key>(tasto));
            viste << static_cast<int>(Grafaria.pagina);
        }
        titolo = Form8->windowTitle();
        cursore_fermo = Form8->cursori->cursore_periodo->value() == 416;
    });
    QVERIFY(cursore_fermo);
    QCOMPARE(viste, pagine);
    // Field width 2 pads the page number, e.g. "grafico pagina= 2/ 3".
    QCOMPARE(titolo, QString("grafico pagina=%1/ 3").arg(pagine.back(), 2));
}

// "fissa" keeps the run in grey through a slider's move and a new record; "togli"
// gives back the page as it was without it.
void tst_cursori_finestra::fissata_resta_e_va_via_con_togli()
{
    // fissata lives in the global Grafaria and survives windows, so it is cleared before a run is
    // kept.
    Grafaria = stato_Grafaria{};
    const auto f = nuova_finestra();
    QVERIFY(f);
    // A copy of the response, to compare with the kept run's x after the slider has moved.
    const risposta prima = *f->sessione_finestra().risposta_calcolata();
    QImage senza, dopo_cursore;
    bool fissata_dopo_cursore = false;
    con_grafico(*f, 3, [&] {
        senza = Form8->pagina_schermo().copy();
        // togli stays disabled while nothing is kept.
        QVERIFY(!Form8->pulsante_togli->isEnabled());
        // Kept, the run lies under itself until the slider moves.
        QTest::mouseClick(Form8->pulsante_fissa, Qt::LeftButton);
        Form8->cursori->cursore_periodo->setValue(600);
        dopo_cursore = Form8->pagina_schermo().copy();
        fissata_dopo_cursore = Grafaria.fissata && Grafaria.fissata->x == prima;
    });
    const int grigi_senza = pixel_grigi(senza);
    QVERIFY(fissata_dopo_cursore);
    // The grey run must add more than 100 grey pixels once the current run differs from it.
    QVERIFY(pixel_grigi(dopo_cursore) > grigi_senza + 100);

    // Another record, of 24 s: the kept run is still drawn over its first 3 s.
    scrivi_registrazione(registrazione_, 400);
    contenuto_sessione c;
    c.registrazione = registrazione_.toStdString();
    QVERIFY(f->carica_registrazione_di(c).empty());
    f->calcola_moto();
    QImage nuova, tolta;
    bool togli_spento = false;
    con_grafico(*f, 3, [&] {
        nuova = Form8->pagina_schermo().copy();
        QTest::mouseClick(Form8->pulsante_togli, Qt::LeftButton);
        tolta = Form8->pagina_schermo().copy();
        // togli has to disable itself and hide the peak table as well as drop the run.
        togli_spento = !Form8->pulsante_togli->isEnabled() && Form8->tabella_picchi->isHidden();
    });
    // Removing the kept run must take more than 100 grey pixels off the page.
    QVERIFY(pixel_grigi(nuova) > pixel_grigi(tolta) + 100);
    QVERIFY(!Grafaria.fissata);
    QVERIFY(togli_spento);
    QImage mai_fissata;
    // Drawn twice, as the page after "togli": the captions under the page are not wiped,
    // and a text drawn over itself is darker at its smoothed edges.
    con_grafico(*f, 3, [&] {
        Form8->ridisegna();
        mai_fissata = Form8->pagina_schermo().copy();
    });
    QCOMPARE(tolta, mai_fissata);
}

// Each cell holds max |y|, max |v| or max |F el| of its run, over all the samples, and
// the ratio of the current run's to the kept one's.
void tst_cursori_finestra::tabella_dei_picchi_delle_due_risposte()
{
    Grafaria = stato_Grafaria{};
    const auto f = nuova_finestra();
    QVERIFY(f);
    QStringList celle;
    con_grafico(*f, 1, [&] {
        // Calls fissa directly rather than clicking the button.
        Form8->fissa();
        // Position 700 gives T = 0.02·250^0.7 ≈ 0.954 s, away from the kept 0.199 s.
        Form8->cursori->cursore_periodo->setValue(700);
        // Rows follow y, v and elastic force; columns hold kept, current and the ratio.
        for (int riga = 0; riga < 3; ++riga)
            for (int colonna = 0; colonna < 3; ++colonna)
                celle << Form8->tabella_picchi->item(riga, colonna)->text();
    });
    QVERIFY(Grafaria.fissata);
    const risposta& fissata = Grafaria.fissata->x;
    const risposta& attuale = *f->sessione_finestra().risposta_calcolata();
    // If the slider had left the response unchanged, every ratio would be 1.000 and the table
    // check would prove nothing.
    QVERIFY(!(fissata == attuale));
    QStringList attese;
    for (const auto serie : {&risposta::y, &risposta::v, &risposta::forza_elastica}) {
        // Only y is scaled, by 1000; v and forza_elastica are shown as computed.
        const double scala = serie == &risposta::y ? 1000.0 : 1.0;
        const double a = massimo_assoluto(fissata.*serie) * scala, b = massimo_assoluto(attuale.*serie) * scala;
        // Peaks use four significant digits and the ratio three decimals, e.g. 1.23456 becomes
        // "1.235".
        attese << QString::number(a, 'g', 4) << QString::number(b, 'g', 4) << QString::number(b / a, 'f', 3);
    }
    QCOMPARE(celle, attese);
    // Clears the kept run so it does not leak into later cases.
    Grafaria.fissata.reset();
}

// 2400 samples 0.01 s apart: page 1 from 0 to 10 s, page 2 to 20 s, page 3 to 24 s.
void tst_cursori_finestra::vai_a_tempo_o_pagina_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<bool>("errore");
    // Accepted forms include a comma decimal, no space before the unit, no unit at all (taken as
    // seconds), and "p" or "Pag" before a page number. Each rejected entry leaves page 1 and gives
    // exactly one warning.
    QTest::newRow("secondi") << "12 s" << 2 << false;
    QTest::newRow("virgola") << "23,5s" << 3 << false;
    QTest::newRow("senza unità") << "9.99" << 1 << false;
    QTest::newRow("pagina") << "p 3" << 3 << false;
    QTest::newRow("pag") << "Pag2" << 2 << false;
    QTest::newRow("pagina che non c'è") << "pagina 9" << 1 << true;
    QTest::newRow("fuori dalla registrazione") << "99 s" << 1 << true;
    QTest::newRow("parola") << "fine" << 1 << true;
}

void tst_cursori_finestra::vai_a_tempo_o_pagina()
{
    QFETCH(QString, testo);
    QFETCH(int, pagina);
    QFETCH(bool, errore);
    QStringList avvisi;
    scrivi_registrazione(registrazione_, 400);
    const auto f = nuova_finestra();
    QVERIFY(f);
    int vista = 0;
    con_grafico(*f, 3, [&] {
        // Set inside the open graph so only warnings from the go-to field are counted; cleanup
        // removes it.
        imposta_registro_avvisi([&](tipo_avviso, const QString& t) { avvisi << t; });
        Form8->campo_vai_a->setText(testo);
        QTest::keyClick(Form8->campo_vai_a, Qt::Key_Return);
        vista = static_cast<int>(Grafaria.pagina);
    });
    QCOMPARE(vista, pagina);
    // On failure, the warnings are shown joined by '|'.
    QVERIFY2(avvisi.size() == (errore ? 1 : 0), qPrintable(avvisi.join('|')));
}

void tst_cursori_finestra::clic_sulla_striscia_va_a_quel_tempo()
{
    scrivi_registrazione(registrazione_, 400);
    const auto f = nuova_finestra();
    QVERIFY(f);
    int vista = 0;
    double da = 0.0, a = 0.0;
    bool visibile = false;
    con_grafico(*f, 0, [&] {
        striscia_registrazione* s = Form8->striscia;
        visibile = s->isVisible();
        // colonna_di maps 15 s to a strip column; 15 s lies on page 2, and the strip marks that
        // page as 10 to 20 s.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(qRound(s->colonna_di(15.0)), s->height() / 2));
        vista = static_cast<int>(Grafaria.pagina);
        da = s->segnato_da();
        a = s->segnato_a();
    });
    QVERIFY(visibile);
    QCOMPARE(vista, 2);
    QCOMPARE(da, 10.0);
    QCOMPARE(a, 20.0);
}

// One notch in about t = 5 s of the page from 0 to 10 s leaves 800 samples, 1 to 9 s.
void tst_cursori_finestra::rotella_ingrandisce_e_esc_torna_alla_pagina()
{
    scrivi_registrazione(registrazione_, 400);
    const auto f = nuova_finestra();
    QVERIFY(f);
    double da = 0.0, a = 0.0, da_dopo = 0.0, a_dopo = 0.0, da_fuori = 0.0;
    QString titolo;
    con_grafico(*f, 3, [&] {
        const auto& g = Wgraf1g;
        // x pixel = origine_x + (t − mondo_xmin)·scala_x for t = 5 s, at mid-height.
        const QPointF punto(g.origine_x + (5.0 - g.mondo_xmin) * g.scala_x, Form8->height() / 2.0);
        // An angleDelta of 120 is one wheel notch in Qt; sendEvent delivers it without a real
        // mouse.
        QWheelEvent rotella(punto, Form8->mapToGlobal(punto), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
        QApplication::sendEvent(Form8, &rotella);
        da = Form8->striscia->segnato_da();
        a = Form8->striscia->segnato_a();
        titolo = Form8->windowTitle();
        // Escape must give back the whole page, 0 to 10 s.
        QTest::keyClick(Form8, Qt::Key_Escape);
        da_dopo = Form8->striscia->segnato_da();
        a_dopo = Form8->striscia->segnato_a();
        // Out from the page: never wider than a page.
        QWheelEvent fuori(punto, Form8->mapToGlobal(punto), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Two notches out from the page must leave the start at 0.
        QApplication::sendEvent(Form8, &fuori);
        da_fuori = Form8->striscia->segnato_da();
        // After the double click, Grafaria.vista must be empty.
        QTest::mouseDClick(Form8, Qt::LeftButton, {}, punto.toPoint());
    });
    // The tolerance of 0.011 s is just over one 0.01 s sample.
    QVERIFY2(std::abs(da - 1.0) <= 0.011 && std::abs(a - 9.0) <= 0.011, qPrintable(QString("%1 %2").arg(da).arg(a)));
    QVERIFY(titolo.contains("ingrandito"));
    QCOMPARE(da_dopo, 0.0);
    QCOMPARE(a_dopo, 10.0);
    QCOMPARE(da_fuori, 0.0);
    QVERIFY(!Grafaria.vista);
}

// The record's own graphs: moving T or ξ changes nothing on them.
void tst_cursori_finestra::cursori_nascosti_dove_non_cambiano_nulla_data()
{
    QTest::addColumn<int>("grafico");
    QTest::addColumn<bool>("visibili");
    // These rows are one-based, so con_grafico gets grafico − 1; rows 4 and 5 are the same graphs
    // as 3 and 4 above.
    QTest::newRow("spostamento") << 4 << true;
    QTest::newRow("spettro") << 5 << true;
    QTest::newRow("moto del suolo") << 12 << false;
    QTest::newRow("Fourier") << 13 << false;
    QTest::newRow("Arias") << 14 << false;
}

void tst_cursori_finestra::cursori_nascosti_dove_non_cambiano_nulla()
{
    QFETCH(int, grafico);
    QFETCH(bool, visibili);
    const auto f = nuova_finestra();
    QVERIFY(f);
    // The sliders, and "fissa" / "togli" with them.
    QList<bool> visti;
    con_grafico(*f, grafico - 1, [&] {
        // isVisible needs Form8 itself to be shown, so it is read while the window is open.
        visti = {Form8->cursori->isVisible(), Form8->pulsante_fissa->isVisible(), Form8->pulsante_togli->isVisible()};
    });
    QCOMPARE(visti, QList<bool>({visibili, visibili, visibili}));
}

// QTEST_MAIN creates the QApplication and runs every private slot; the .moc include is needed
// because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(tst_cursori_finestra)
#include "tst_cursori_finestra.moc"
