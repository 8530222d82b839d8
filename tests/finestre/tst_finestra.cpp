#include "finestre/Grafaria.h"
#include "qt_comune/avvisi.h"
#include "finestre/stato_ondalia.h"
#include "finestre/unit_ondalia.h"

#include <QButtonGroup>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

namespace {

QByteArray file_registrazione(int righe, double passo_acc = 0.001)
{
    QByteArray testo = "prova\nsintetica\n";
    for (int r = 0; r < righe; ++r) {
        for (int k = 0; k < 6; ++k)
            testo += QString::asprintf("%6.2f%6.3f", (r * 6 + k) * 0.01, passo_acc * k).toLatin1();
        testo += '\n';
    }
    return testo;
}

} // namespace

// The main window on a 1920 x 1080 screen, with its data in a temporary folder.
class tst_finestra : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void disposizione_su_1920x1080_data();
    void disposizione_su_1920x1080();
    void griglia_con_etichette_e_valori();
    void griglia_piu_stretta_delle_colonne();
    void avvio_carica_la_registrazione_predefinita();
    void scelta_di_una_registrazione();
    void registrazione_scelta_mancante();
    void informazioni_mostra_immagine_e_guida();
    void guida_mancante();
    void immagine_mancante_ferma_la_preparazione();
    void registrazione_predefinita_mancante();
    void riattivazione_non_rifa_la_preparazione();
    void calcola_riempie_i_pannelli();
    void parametro_rifiutato_non_cambia_nulla();
    void calcola_senza_registrazione();
    void grafici_rifiutati_senza_calcolo();
    void grafici_mostra_la_scelta();
    void grafici_rifiutati_con_lavoro_nullo();
    void stessa_voce_scelta_due_volte();
    void informazioni_poi_stampa_risultati();
    void informazioni_poi_calcola();

private:
    void scrivi(const QString& nome, const QByteArray& contenuto);
    void scrivi_immagine();
    void apri();
    void apri_con_dati();

    std::unique_ptr<QTemporaryDir> dati_;
    std::unique_ptr<Tondalia> finestra_;
    QStringList messaggi_;
    QStringList errori_;
};

void tst_finestra::init()
{
    unit_ondalia = stato_unit_ondalia{};
    Grafaria = stato_Grafaria{};
    dati_ = std::make_unique<QTemporaryDir>();
    qputenv("ONDALIA_DATI", dati_->path().toLocal8Bit());
    messaggi_.clear();
    errori_.clear();
    imposta_registro_avvisi([this](tipo_avviso tipo, const QString& testo) {
        (tipo == tipo_avviso::errore ? errori_ : messaggi_) << testo;
    });
}

void tst_finestra::cleanup()
{
    finestra_.reset();
    imposta_registro_avvisi({});
    qunsetenv("ONDALIA_DATI");
}

void tst_finestra::scrivi(const QString& nome, const QByteArray& contenuto)
{
    QFile file(dati_->filePath(nome));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contenuto);
}

void tst_finestra::scrivi_immagine()
{
    QImage immagine(300, 120, QImage::Format_RGB888);
    immagine.fill(Qt::white);
    QVERIFY(immagine.save(dati_->filePath("immagine.bmp"), "BMP"));
}

void tst_finestra::apri()
{
    finestra_ = std::make_unique<Tondalia>();
    finestra_->cartella_programma = dati_->path().toStdString();
    finestra_->show();
    finestra_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra_.get()));
}

// The picture and a default recording of 60 samples, then the window.
void tst_finestra::apri_con_dati()
{
    scrivi_immagine();
    scrivi("01_Codroipo", file_registrazione(10));
    apri();
}

void tst_finestra::disposizione_su_1920x1080_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QRect>("posto");
    QTest::newRow("griglia") << "StringGrid1" << QRect(2, 5, 672, 186);
    QTest::newRow("tabella") << "RichEdit1" << QRect(697, 5, 1185, 961);
    QTest::newRow("riepilogo") << "RichEdit2" << QRect(2, 196, 672, 540);
    QTest::newRow("scelta grafici") << "RadioGroup1" << QRect(2, 196, 672, 162);
    QTest::newRow("registrazioni") << "ListBox1" << QRect(2, 196, 672, 324);
    QTest::newRow("Calcola") << "BitBtn1" << QRect(2, 847, 192, 64);
    QTest::newRow("Uscita") << "BitBtn2" << QRect(204, 847, 192, 64);
    QTest::newRow("accelerogramma") << "BitBtn3" << QRect(406, 847, 288, 64);
    QTest::newRow("Grafici") << "BitBtn4" << QRect(2, 778, 192, 64);
    QTest::newRow("Stampa risultati") << "BitBtn5" << QRect(199, 778, 288, 64);
    QTest::newRow("Informazioni") << "BitBtn6" << QRect(492, 778, 192, 64);
}

void tst_finestra::disposizione_su_1920x1080()
{
    QFETCH(QString, controllo);
    QFETCH(QRect, posto);
    apri_con_dati();
    const QWidget* w = nullptr;
    const QMap<QString, QWidget*> controlli = {
        {"StringGrid1", finestra_->StringGrid1}, {"RichEdit1", finestra_->RichEdit1},
        {"RichEdit2", finestra_->RichEdit2},     {"RadioGroup1", finestra_->RadioGroup1},
        {"ListBox1", finestra_->ListBox1},       {"BitBtn1", finestra_->BitBtn1},
        {"BitBtn2", finestra_->BitBtn2},         {"BitBtn3", finestra_->BitBtn3},
        {"BitBtn4", finestra_->BitBtn4},         {"BitBtn5", finestra_->BitBtn5},
        {"BitBtn6", finestra_->BitBtn6}};
    w = controlli.value(controllo);
    QCOMPARE(w->geometry(), posto);
    QCOMPARE(finestra_->frameGeometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(finestra_->windowTitle(), QString("Calcolo moto sismico"));
    QCOMPARE(finestra_->Image1->pos(), QPoint(2, 196));
}

void tst_finestra::griglia_con_etichette_e_valori()
{
    apri_con_dati();
    const QTableWidget* g = finestra_->StringGrid1;
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->columnCount(), 2);
    const QStringList etichette = {"massa            [kg]", "costante elastica[N/m]", "costante viscosa"};
    const QStringList valori = {"100", "100000", "100"};
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(g->item(r, 0)->text(), etichette[r]);
        QVERIFY2(!(g->item(r, 0)->flags() & Qt::ItemIsEditable), "le etichette non si modificano");
        QCOMPARE(g->item(r, 1)->text(), valori[r]);
        QVERIFY(g->item(r, 1)->flags() & Qt::ItemIsEditable);
        QCOMPARE(g->rowHeight(r), 54);
    }
    QCOMPARE(g->columnWidth(0), 480);
    QCOMPARE(g->columnWidth(1), 288);
}

void tst_finestra::griglia_piu_stretta_delle_colonne()
{
    apri_con_dati();
    QVERIFY2(finestra_->StringGrid1->horizontalScrollBar()->maximum() > 0,
             "la colonna dei valori deve potersi scorrere in vista");
}

void tst_finestra::avvio_carica_la_registrazione_predefinita()
{
    apri_con_dati();
    QVERIFY2(errori_.isEmpty(), qPrintable(errori_.join('\n')));
    QCOMPARE(QString::fromStdString(unit_ondalia.file_accelerogramma), dati_->filePath("01_Codroipo"));
    QCOMPARE(int(unit_ondalia.num_punti), 60);
    QCOMPARE(unit_ondalia.lavoro, 0.0);
    QVERIFY(finestra_->RichEdit1->isVisible());
    QVERIFY(finestra_->RichEdit1->toPlainText().isEmpty());
    for (QWidget* nascosto : {static_cast<QWidget*>(finestra_->RichEdit2), static_cast<QWidget*>(finestra_->Image1),
                              static_cast<QWidget*>(finestra_->RadioGroup1), static_cast<QWidget*>(finestra_->ListBox1)})
        QVERIFY(!nascosto->isVisible());
    QCOMPARE(finestra_->BitBtn3->text(), QString("accelerogramma"));
    QCOMPARE(finestra_->RadioGroup1->title(), QString("Scegli"));
    QCOMPARE(finestra_->scelta_grafico->button(3)->text(), QString("accelerazione spostamento"));
    QCOMPARE(finestra_->ListBox1->count(), 30);
}

void tst_finestra::scelta_di_una_registrazione()
{
    scrivi_immagine();
    scrivi("01_Codroipo", file_registrazione(10));
    scrivi("03_Tolmezzo", file_registrazione(200));
    apri();
    finestra_->RichEdit1->setPlainText("tabella precedente");
    QTest::mouseClick(finestra_->BitBtn3, Qt::LeftButton);
    QVERIFY(finestra_->ListBox1->isVisible());
    QListWidgetItem* voce = finestra_->ListBox1->item(2);
    QTest::mouseClick(finestra_->ListBox1->viewport(), Qt::LeftButton, {},
                      finestra_->ListBox1->visualItemRect(voce).center());
    QVERIFY2(errori_.isEmpty(), qPrintable(errori_.join('\n')));
    QCOMPARE(QString::fromStdString(unit_ondalia.file_accelerogramma), dati_->filePath("03_Tolmezzo"));
    QCOMPARE(int(unit_ondalia.num_punti), 1200);
    QCOMPARE(int(unit_ondalia.num_pagine), 2);
    QVERIFY(!finestra_->ListBox1->isVisible());
    QVERIFY(finestra_->RichEdit1->toPlainText().isEmpty());
}

void tst_finestra::registrazione_scelta_mancante()
{
    apri_con_dati();
    finestra_->BitBtn3Click();
    finestra_->ListBox1->setCurrentRow(4);
    finestra_->vai_scelta();
    QCOMPARE(errori_.size(), 1);
    QVERIFY2(errori_.first().contains("05_Buia") && errori_.first().contains("non esiste"), qPrintable(errori_.first()));
    QVERIFY(finestra_->ListBox1->isVisible());
    QCOMPARE(int(unit_ondalia.num_punti), 60);
    // The refused file leaves the record that was loaded, with its name.
    QCOMPARE(QString::fromStdString(unit_ondalia.file_accelerogramma), dati_->filePath("01_Codroipo"));
}

void tst_finestra::informazioni_mostra_immagine_e_guida()
{
    scrivi_immagine();
    scrivi("01_Codroipo", file_registrazione(10));
    scrivi("help.rtf", "{\\rtf1\\ansi {\\b Guida} di prova\\par}");
    apri();
    finestra_->RadioGroup1->show();
    QTest::mouseClick(finestra_->BitBtn6, Qt::LeftButton);
    QVERIFY(finestra_->Image1->isVisible());
    QVERIFY(!finestra_->RichEdit2->isVisible());
    QVERIFY(!finestra_->RadioGroup1->isVisible());
    const QStringList righe = finestra_->RichEdit2->toPlainText().split('\n');
    QCOMPARE(righe.size(), 11);
    QCOMPARE(righe[0], QString("Il programma studia il moto di un corpo di massa=m"));
    QCOMPARE(righe[4], QString("Sia y=spostamento yp=velocità "));
    QCOMPARE(righe[10], QString("Il tipo di grafico"));
    QVERIFY2(finestra_->RichEdit1->toPlainText().contains("Guida di prova"),
             qPrintable(finestra_->RichEdit1->toPlainText()));
}

void tst_finestra::guida_mancante()
{
    apri_con_dati();
    finestra_->RichEdit1->setPlainText("tabella");
    finestra_->BitBtn6Click();
    QCOMPARE(errori_.size(), 1);
    QVERIFY(errori_.first().contains("help.rtf"));
    QVERIFY(finestra_->Image1->isVisible());
    QCOMPARE(finestra_->RichEdit2->toPlainText().split('\n').size(), 11);
    QCOMPARE(finestra_->RichEdit1->toPlainText(), QString("tabella"));
}

void tst_finestra::immagine_mancante_ferma_la_preparazione()
{
    scrivi("01_Codroipo", file_registrazione(10));
    apri();
    QCOMPARE(errori_.size(), 1);
    QVERIFY(errori_.first().contains("immagine.bmp"));
    QVERIFY(finestra_->Image1->isVisible());
    QCOMPARE(finestra_->Image1->pos(), QPoint(2, 196));
    QCOMPARE(finestra_->BitBtn1->geometry(), QRect(376, 144, 75, 25));
    QCOMPARE(finestra_->BitBtn1->text(), QString("BitBtn1"));
    QVERIFY(finestra_->ListBox1->isVisible());
    QVERIFY(finestra_->RadioGroup1->isVisible());
    QVERIFY(unit_ondalia.file_accelerogramma.empty());
    QCOMPARE(int(unit_ondalia.num_punti), 0);
}

void tst_finestra::registrazione_predefinita_mancante()
{
    scrivi_immagine();
    apri();
    QCOMPARE(errori_.size(), 1);
    QVERIFY(errori_.first().contains("01_codroipo"));
    // Nothing was loaded, so no name either: "Calcola" asks for a record.
    QVERIFY(unit_ondalia.file_accelerogramma.empty());
    QCOMPARE(int(unit_ondalia.num_punti), 0);
    QCOMPARE(finestra_->BitBtn1->text(), QString("Calcola"));
}

void tst_finestra::riattivazione_non_rifa_la_preparazione()
{
    apri_con_dati();
    finestra_->StringGrid1->item(0, 1)->setText("250");
    finestra_->ListBox1->show();
    QWidget altra;
    altra.show();
    altra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&altra));
    finestra_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra_.get()));
    QCOMPARE(finestra_->StringGrid1->item(0, 1)->text(), QString("250"));
    QVERIFY(finestra_->ListBox1->isVisible());
}

void tst_finestra::calcola_riempie_i_pannelli()
{
    apri_con_dati();
    QTest::mouseClick(finestra_->BitBtn1, Qt::LeftButton);
    QVERIFY2(messaggi_.isEmpty(), qPrintable(messaggi_.join('\n')));
    QCOMPARE(finestra_->windowTitle(), QString("Calcolo..........."));
    const QStringList tabella = finestra_->RichEdit1->toPlainText().split('\n');
    // "file:" line, the header before sample 1 and again at 36, 60 rows.
    QCOMPARE(tabella.size(), 1 + 2 + 60);
    QCOMPARE(tabella[0], "file:" + dati_->filePath("01_Codroipo"));
    QCOMPARE(tabella[1].size(), 79);
    const QStringList riepilogo = finestra_->RichEdit2->toPlainText().split('\n');
    QCOMPARE(riepilogo.size(), 16);
    QCOMPARE(riepilogo[0], QString("numero punti:   60 tempo max:    0.590"));
    QVERIFY(finestra_->RichEdit2->isVisible());
    QVERIFY(!finestra_->Image1->isVisible());
    QVERIFY(!finestra_->ListBox1->isVisible());
    QVERIFY(unit_ondalia.lavoro > 0.0);
}

void tst_finestra::parametro_rifiutato_non_cambia_nulla()
{
    apri_con_dati();
    finestra_->BitBtn1Click();
    const QString tabella = finestra_->RichEdit1->toPlainText();
    const QString riepilogo = finestra_->RichEdit2->toPlainText();
    finestra_->StringGrid1->item(1, 1)->setText("1,5e5");
    finestra_->ListBox1->show();
    finestra_->BitBtn1Click();
    QCOMPARE(messaggi_.size(), 1);
    QVERIFY2(messaggi_.first().contains("costante elastica") && messaggi_.first().contains("1,5e5"),
             qPrintable(messaggi_.first()));
    QCOMPARE(finestra_->RichEdit1->toPlainText(), tabella);
    QCOMPARE(finestra_->RichEdit2->toPlainText(), riepilogo);
    QVERIFY(finestra_->ListBox1->isVisible());
}

void tst_finestra::calcola_senza_registrazione()
{
    apri();  // no picture: the set-up stops before any recording is loaded
    errori_.clear();
    finestra_->BitBtn1Click();
    QCOMPARE(messaggi_, QStringList{"non hai caricato il file dell accelerogramma!"});
    finestra_->BitBtn4Click();
    QCOMPARE(messaggi_.size(), 2);
    QCOMPARE(messaggi_.last(), QString("non hai caricato il file dell accelerogramma!"));
}

void tst_finestra::grafici_rifiutati_senza_calcolo()
{
    apri_con_dati();
    finestra_->BitBtn4Click();
    QCOMPARE(messaggi_, QStringList{"non hai eseguito il calcolo!"});
    QVERIFY(!finestra_->RadioGroup1->isVisible());
}

void tst_finestra::grafici_rifiutati_con_lavoro_nullo()
{
    scrivi_immagine();
    scrivi("01_Codroipo", file_registrazione(10, 0.0));
    apri();
    finestra_->BitBtn1Click();
    QCOMPARE(unit_ondalia.lavoro, 0.0);
    finestra_->BitBtn4Click();
    QCOMPARE(messaggi_, QStringList{"non hai eseguito il calcolo!"});
    QVERIFY(!finestra_->RadioGroup1->isVisible());
}

void tst_finestra::grafici_mostra_la_scelta()
{
    apri_con_dati();
    finestra_->BitBtn1Click();
    const QString tabella = finestra_->RichEdit1->toPlainText();
    QTest::mouseClick(finestra_->BitBtn4, Qt::LeftButton);
    QVERIFY(finestra_->RadioGroup1->isVisible());
    QVERIFY(!finestra_->RichEdit2->isVisible());
    QCOMPARE(finestra_->RichEdit1->toPlainText(), tabella);
}

void tst_finestra::stessa_voce_scelta_due_volte()
{
    scrivi_immagine();
    scrivi("01_Codroipo", file_registrazione(200));
    apri();
    TForm8 grafico(finestra_.get());
    Form8 = &grafico;
    finestra_->BitBtn1Click();
    finestra_->BitBtn4Click();
    int aperture = 0;
    QStringList titoli;
    auto chiudi_quando_aperto = [&] {
        QTimer::singleShot(0, &grafico, [&] {
            ++aperture;
            titoli << grafico.windowTitle();
            grafico.termina();
        });
    };
    QAbstractButton* voce = finestra_->scelta_grafico->button(2);
    for (int volta = 0; volta < 2; ++volta) {
        chiudi_quando_aperto();
        voce->click();
        QCOMPARE(finestra_->scelta_grafico->checkedButton(), nullptr);
    }
    Form8 = nullptr;
    QCOMPARE(aperture, 2);
    QCOMPARE(titoli, QStringList({"grafico pagina= 1/ 2", "grafico pagina= 1/ 2"}));
    QVERIFY(Grafaria.disegno);
    QVERIFY(finestra_->RadioGroup1->isVisible());
}

void tst_finestra::informazioni_poi_stampa_risultati()
{
    QTemporaryDir pdf;
    qputenv("ONDALIA_PDF", pdf.path().toLocal8Bit());
    apri_con_dati();
    finestra_->BitBtn6Click();
    errori_.clear();
    QTest::mouseClick(finestra_->BitBtn5, Qt::LeftButton);
    qunsetenv("ONDALIA_PDF");
    const QString file = pdf.filePath("ondalia_risultati.pdf");
    QVERIFY2(QFile::exists(file), qPrintable((messaggi_ + errori_).join('\n')));
    QProcess testo;
    testo.start("pdftotext", {file, "-"});
    QVERIFY(testo.waitForFinished(20000));
    const QString contenuto = QString::fromUtf8(testo.readAllStandardOutput());
    QVERIFY2(contenuto.contains("Il programma studia il moto di un corpo di massa=m"), qPrintable(contenuto));
    QVERIFY2(contenuto.contains("Il tipo di grafico"), qPrintable(contenuto));
}

void tst_finestra::informazioni_poi_calcola()
{
    apri_con_dati();
    finestra_->BitBtn6Click();
    finestra_->BitBtn1Click();
    QVERIFY(!finestra_->Image1->isVisible());
    QVERIFY(finestra_->RichEdit2->isVisible());
    const QStringList riepilogo = finestra_->RichEdit2->toPlainText().split('\n');
    QCOMPARE(riepilogo.size(), 16);
    QVERIFY(riepilogo.first().startsWith("numero punti:"));
}

QTEST_MAIN(tst_finestra)
#include "tst_finestra.moc"
