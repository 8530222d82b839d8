#include "core/file_sessione.h"
#include "finestre/Grafaria.h"
#include "finestre/stato_grafaria.h"
#include "finestre/cursori_parametri.h"
#include "finestre/unit_ondalia.h"
#include "qt_comune/avvisi.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// 0.06 s a line (3 s by default) of 0.01 s samples of a 2 Hz ground sine, six to a line after two header lines.
void scrivi_registrazione(const QString& percorso, int righe = 50)
{
    QByteArray testo = "prova\nsintetica\n";
    for (int r = 0; r < righe; ++r) {
        for (int k = 0; k < 6; ++k) {
            const double t = (r * 6 + k) * 0.01;
            testo += QString::asprintf("%6.2f%6.3f", t, 0.1 * std::sin(4 * std::numbers::pi * t)).toLatin1();
        }
        testo += '\n';
    }
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(testo);
}

} // namespace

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

private:
    std::unique_ptr<Tondalia> nuova_finestra();
    // Graph `indice` (from 0) in the graph window, `mentre` run while it is open.
    void con_grafico(Tondalia& f, int indice, const std::function<void()>& mentre);

    std::unique_ptr<QTemporaryDir> dati_;
    QString registrazione_;
};

void tst_cursori_finestra::init()
{
    dati_ = std::make_unique<QTemporaryDir>();
    qputenv("ONDALIA_DATI", dati_->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dati_->filePath("configurazione").toLocal8Bit());
    imposta_registro_avvisi([](tipo_avviso, const QString&) {});
    QImage immagine(300, 120, QImage::Format_RGB888);
    immagine.fill(Qt::white);
    QVERIFY(immagine.save(dati_->filePath("immagine.bmp"), "BMP"));
    registrazione_ = dati_->filePath("seno.txt");
    scrivi_registrazione(registrazione_);
}

void tst_cursori_finestra::cleanup()
{
    delete Form8;
    Form8 = nullptr;
    imposta_registro_avvisi({});
    qunsetenv("ONDALIA_DATI");
    qunsetenv("XDG_CONFIG_HOME");
}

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
    delete Form8;
    Form8 = new TForm8;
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
        Form8->cursori->cursore_periodo->setValue(600);
        Form8->cursori->cursore_smorzamento->setValue(80);
        dopo = Form8->pagina_schermo().copy();
        const auto& s = mossa->sessione_finestra().spettro_calcolato();
        smorzamenti = s ? s->smorzamenti : std::vector<double>{};
    });
    QVERIFY(prima != dopo);
    const double k = Form8->cursori->rigidezza(), c = Form8->cursori->viscosa();
    QCOMPARE(mossa->StringGrid1->item(1, 1)->text().toDouble(), k);
    QCOMPARE(mossa->StringGrid1->item(2, 1)->text().toDouble(), c);
    // T = 0.02·250^0.6 s and ξ = 8 %.
    QCOMPARE(Form8->cursori->periodo(), 0.02 * std::pow(250.0, 0.6));
    QCOMPARE(c / (2.0 * std::sqrt(k * 100.0)), 0.08);
    if (grafico == 4)
        QVERIFY(std::find(smorzamenti.begin(), smorzamenti.end(), 0.08) != smorzamenti.end() ||
                std::abs(smorzamenti.back() - 0.08) < 1e-15);

    const auto digitata = nuova_finestra();
    QVERIFY(digitata);
    digitata->StringGrid1->item(1, 1)->setText(mossa->StringGrid1->item(1, 1)->text());
    digitata->StringGrid1->item(2, 1)->setText(mossa->StringGrid1->item(2, 1)->text());
    digitata->BitBtn1Click();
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
        QCOMPARE(Form8->cursori->cursore_periodo->value(), 416);
        QCOMPARE(Form8->cursori->cursore_smorzamento->value(), 16);
        QVERIFY2(Form8->cursori->valore_periodo->text() == "T = 0.199 s  (k = 100000 N/m)",
                 qPrintable(Form8->cursori->valore_periodo->text()));
        QCOMPARE(Form8->cursori->valore_smorzamento->text(), QString("ξ = 1.6 %  (c = 100 N s/m)"));
    });
    QCOMPARE(f->StringGrid1->item(1, 1)->text(), QString("100000"));
}

void tst_cursori_finestra::senza_rigidezza_nessun_periodo()
{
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
    QCOMPARE(titolo, QString("grafico pagina=%1/ 3").arg(pagine.back(), 2));
}

QTEST_MAIN(tst_cursori_finestra)
#include "tst_cursori_finestra.moc"
