#include "finestre/Grafaria.h"
#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "plot/dispositivi_file.h"
#include "qt_comune/avvisi.h"
#include "finestre/stato_ondalia.h"
#include "grafici/catalogo.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// The session the graph window shows, fresh for every test.
sessione sessione_prova;

// A record of n samples, 0.01 s apart, a damped sine of ground acceleration.
void carica_record(int n)
{
    registrazione r;
    for (int i = 1; i <= n; ++i) {
        r.tempo.push_back((i - 1) * 0.01);
        r.acc_suolo.push_back(0.2 * std::sin(i * 0.05) * std::exp(-i * 0.0005));
    }
    r.passo = 0.01;
    r.origine.file = "/dati/prova";
    carica_registrazione(sessione_prova, std::move(r));
}

void calcola(int n)
{
    carica_record(n);
    QVERIFY(calcola_moto(sessione_prova, parametri{100.0, 100000.0, 100.0}).has_value());
}

bool pixel_di_colore(const QImage& immagine, QRgb colore)
{
    for (int y = 0; y < immagine.height(); y += 2)
        for (int x = 0; x < immagine.width(); ++x)
            if (immagine.pixel(x, y) == colore)
                return true;
    return false;
}

} // namespace

// The graph window on a 1280 x 1024 screen.
class tst_grafaria : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void disposizione_su_1280x1024();
    void titolo_e_pulsanti_sfogliando_2500_campioni();
    void record_di_una_pagina_senza_pulsanti();
    void pagina_disegnata_sullo_schermo();
    void stampa_in_pdf_e_torna_allo_schermo();
    void stampa_fallita_torna_allo_schermo();
    void record_di_42000_campioni_sfogliato_con_le_stesse_scale();
    void titolo_con_numeri_larghi_data();
    void titolo_con_numeri_larghi();

private:
    // Graph n of the catalogue, of sessione_prova.
    void apri(int n);

    std::unique_ptr<TForm8> finestra_;
    std::unique_ptr<QTemporaryDir> pdf_;
    QStringList avvisi_;
};

void tst_grafaria::init()
{
    sessione_prova = sessione{};
    Grafaria = stato_Grafaria{};
    plot_come_all_avvio(0, 0);
    pdf_ = std::make_unique<QTemporaryDir>();
    qputenv("ONDALIA_PDF", pdf_->path().toLocal8Bit());
    avvisi_.clear();
    imposta_registro_avvisi([this](tipo_avviso, const QString& testo) { avvisi_ << testo; });
}

void tst_grafaria::cleanup()
{
    finestra_.reset();
    imposta_registro_avvisi({});
    qunsetenv("ONDALIA_PDF");
}

void tst_grafaria::apri(int n)
{
    scegli_grafico(sessione_prova, *grafico_numero(n));
    finestra_ = std::make_unique<TForm8>();
    finestra_->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra_.get()));
}

void tst_grafaria::disposizione_su_1280x1024()
{
    calcola(2500);
    apri(1);
    QCOMPARE(finestra_->frameGeometry(), QRect(0, 0, 1280, 1024));
    QCOMPARE(int(WGEN.larghezza_finestra), 1280);
    QCOMPARE(int(WGEN.altezza_finestra), 1024);
    const int sinistre[] = {5, 223, 441, 659};
    const QPushButton* pulsanti[] = {finestra_->Button1, finestra_->BitBtn2, finestra_->BitBtn3, finestra_->BitBtn1};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(pulsanti[i]->geometry(), QRect(sinistre[i], 924, 213, 35));
    QCOMPARE(finestra_->Button1->text(), QString("ESCI"));
    QCOMPARE(finestra_->BitBtn2->text(), QString("STAMPA"));
    QCOMPARE(int(Wgraf1g.larghezza_pagina), 1270);
    QCOMPARE(int(Wgraf1g.altezza_pagina), 914);
}

void tst_grafaria::titolo_e_pulsanti_sfogliando_2500_campioni()
{
    calcola(2500);
    apri(3);
    QCOMPARE(finestra_->windowTitle(), QString("grafico pagina= 1/ 3"));
    QVERIFY(finestra_->BitBtn3->isVisible());
    QVERIFY(!finestra_->BitBtn1->isVisible());
    const double ymin = Wgraf1g.mondo_ymin;
    const double ymax = Wgraf1g.mondo_ymax;
    QTest::mouseClick(finestra_->BitBtn3, Qt::LeftButton);
    QCOMPARE(finestra_->windowTitle(), QString("grafico pagina= 2/ 3"));
    QVERIFY(finestra_->BitBtn1->isVisible());
    QTest::mouseClick(finestra_->BitBtn3, Qt::LeftButton);
    QCOMPARE(finestra_->windowTitle(), QString("grafico pagina= 3/ 3"));
    QVERIFY(!finestra_->BitBtn3->isVisible());
    QVERIFY(finestra_->BitBtn1->isVisible());
    // Every page has the y scale of the whole computation.
    QCOMPARE(Wgraf1g.mondo_ymin, ymin);
    QCOMPARE(Wgraf1g.mondo_ymax, ymax);
    QTest::mouseClick(finestra_->BitBtn1, Qt::LeftButton);
    QCOMPARE(finestra_->windowTitle(), QString("grafico pagina= 2/ 3"));
    QCOMPARE(int(Grafaria.pagina), 2);
}

void tst_grafaria::record_di_una_pagina_senza_pulsanti()
{
    calcola(500);
    apri(1);
    QCOMPARE(finestra_->windowTitle(), QString("grafico pagina= 1/ 1"));
    QVERIFY(!finestra_->BitBtn3->isVisible());
    QVERIFY(!finestra_->BitBtn1->isVisible());
    QVERIFY(finestra_->Button1->isVisible());
    QVERIFY(finestra_->BitBtn2->isVisible());
}

void tst_grafaria::pagina_disegnata_sullo_schermo()
{
    calcola(1500);
    apri(2);
    const QImage& pagina = finestra_->pagina_schermo();
    QCOMPARE(pagina.size(), finestra_->size());
    // The frame's top edge, blue, two pixels wide; red and blue curves inside it.
    QCOMPARE(QColor(pagina.pixel(600, 1)), QColor(0, 0, 255));
    QVERIFY(pixel_di_colore(pagina, qRgb(255, 0, 0)));
    QCOMPARE(QColor(pagina.pixel(600, 1000)), QColor(Qt::white));
    QVERIFY(avvisi_.isEmpty());
}

void tst_grafaria::stampa_in_pdf_e_torna_allo_schermo()
{
    calcola(1500);
    apri(4);
    QTest::mouseClick(finestra_->BitBtn2, Qt::LeftButton);
    QCOMPARE(int(WGEN.uscita), int(uscita_schermo));
    const QString file = pdf_->filePath("ondalia_grafico.pdf");
    QVERIFY2(QFile::exists(file), qPrintable(avvisi_.join('\n')));
    QCOMPARE(avvisi_.size(), 1);
    QVERIFY2(avvisi_.first().contains(file), qPrintable(avvisi_.first()));

    QProcess testo;
    testo.start("pdftotext", {"-layout", file, "-"});
    QVERIFY(testo.waitForFinished(20000));
    const QString contenuto = QString::fromUtf8(testo.readAllStandardOutput());
    QVERIFY2(contenuto.contains("FILE:/dati/prova"), qPrintable(contenuto));
    QVERIFY2(contenuto.contains("s[mm]"), qPrintable(contenuto));

    // After printing the next page goes to the screen again.
    QTest::mouseClick(finestra_->BitBtn3, Qt::LeftButton);
    QCOMPARE(int(Wgraf1g.larghezza_pagina), 1270);
    QCOMPARE(int(Grafaria.pagina), 2);
}

void tst_grafaria::stampa_fallita_torna_allo_schermo()
{
    calcola(500);
    apri(1);
    QFile ostacolo(pdf_->filePath("non_cartella"));
    QVERIFY(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    qputenv("ONDALIA_PDF", ostacolo.fileName().toLocal8Bit());
    finestra_->stampagrafico();
    QCOMPARE(int(WGEN.uscita), int(uscita_schermo));
    QCOMPARE(avvisi_.size(), 1);
    QCOMPARE(WGEN.tela_stampante, nullptr);
}

// Forty-three pages, every one on the scales of the whole computation.
void tst_grafaria::record_di_42000_campioni_sfogliato_con_le_stesse_scale()
{
    registrazione r;
    for (int i = 0; i < 42000; ++i) {
        r.tempo.push_back(i * 0.01);
        r.acc_suolo.push_back(0.2 * std::sin(i * 0.05) * std::exp(-i * 0.0001));
    }
    r.origine.file = "/dati/lungo";
    carica_registrazione(sessione_prova, std::move(r));
    QVERIFY(calcola_moto(sessione_prova, parametri{100.0, 100000.0, 100.0}).has_value());
    apri(3);
    QCOMPARE(finestra_->windowTitle(), QString("grafico pagina= 1/43"));
    const double ymin = Wgraf1g.mondo_ymin;
    const double ymax = Wgraf1g.mondo_ymax;
    for (int pagina = 2; pagina <= 43; ++pagina) {
        finestra_->BitBtn3Click();
        QCOMPARE(Wgraf1g.mondo_ymin, ymin);
        QCOMPARE(Wgraf1g.mondo_ymax, ymax);
    }
    QCOMPARE(finestra_->windowTitle(), QString("grafico pagina=43/43"));
    QVERIFY(!finestra_->BitBtn3->isVisible());
    QVERIFY2(avvisi_.isEmpty(), qPrintable(avvisi_.join('\n')));
}

void tst_grafaria::titolo_con_numeri_larghi_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("pagine");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("una cifra") << 1 << 3 << "grafico pagina= 1/ 3";
    QTest::newRow("due cifre") << 12 << 15 << "grafico pagina=12/15";
    QTest::newRow("tre cifre") << 100 << 120 << "grafico pagina=100/120";
    QTest::newRow("quattro cifre") << 1234 << 2001 << "grafico pagina=1234/2001";
}

void tst_grafaria::titolo_con_numeri_larghi()
{
    QFETCH(int, pagina);
    QFETCH(int, pagine);
    QFETCH(QString, titolo);
    TForm8 finestra;
    Grafaria.pagina = static_cast<std::uint16_t>(pagina);
    Grafaria.pagine = static_cast<std::size_t>(pagine);
    finestra.titolo_pagina();
    QCOMPARE(finestra.windowTitle(), titolo);
}

QTEST_MAIN(tst_grafaria)
#include "tst_grafaria.moc"
