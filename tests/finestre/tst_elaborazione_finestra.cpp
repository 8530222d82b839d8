#include "al_dialogo.h"
#include "core/registrazione.h"
#include "finestre/dialogo_impostazioni.h"
#include "finestre/pannello_parametri.h"
#include "finestre/stato_grafaria.h"
#include "finestre/stato_ondalia.h"
#include "finestre/unit_ondalia.h"
#include "qt_comune/avvisi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// 20 s at 0.01 s: a 1.5 Hz sine with an offset and a drift, as a raw record has.
QByteArray registrazione_grezza()
{
    QByteArray testo;
    for (int i = 0; i < 2000; ++i) {
        const double t = 0.01 * i;
        testo += QByteArray::number(t, 'f', 2) + ' ' +
                 QByteArray::number(0.02 + 0.001 * t + 0.1 * std::sin(2.0 * M_PI * 1.5 * t), 'g', 10) + '\n';
    }
    return testo;
}

// The ESM fixture's header, which states corners of 0.04 and 40 Hz, over 30 s of samples.
QByteArray esm_con_angoli()
{
    QFile fixture(QStringLiteral(DATI_REGISTRAZIONI "/IT.AMT..HGE.D.20160824.013632.C.ACC.ASC"));
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    QByteArray testo;
    for (const QByteArray& riga : fixture.readAll().split('\n')) {
        testo += (riga.startsWith("NDATA:") ? QByteArray("NDATA: 6000") : riga) + '\n';
        if (riga.startsWith("USER5:"))
            break;
    }
    for (int i = 0; i < 6000; ++i)
        testo += QByteArray::number(5.0 + 100.0 * std::sin(2.0 * M_PI * 2.0 * 0.005 * i), 'f', 6) + '\n';
    return testo;
}

// What the command line run in `cartella` writes on its standard output.
QString da_riga_di_comando(const QStringList& argomenti, const QString& cartella = {})
{
    QProcess processo;
    processo.setWorkingDirectory(cartella);
    processo.start(QStringLiteral(ONDALIA_PROGRAMMA), argomenti);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        qWarning("%s", processo.readAllStandardError().constData());
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// What the Elaborazione tab is given, field by field.
struct campi_scheda {
    int linea_base = 0;
    QString rastremazione = "0";
    int filtro = 0;
    QString passa_alto, passa_basso;
    int ordine = 4;
    bool causale = false;
    bool togli_deriva = false;
    bool come_archivio = false;
};

void compila(finestra_impostazioni* d, const campi_scheda& c)
{
    d->linea_base->setCurrentIndex(c.linea_base);
    d->rastremazione->setText(c.rastremazione);
    d->filtro->setCurrentIndex(c.filtro);
    d->passa_alto->setText(c.passa_alto);
    d->passa_basso->setText(c.passa_basso);
    d->ordine->setValue(c.ordine);
    d->causale->setChecked(c.causale);
    d->togli_deriva->setChecked(c.togli_deriva);
    if (c.come_archivio)
        QTest::mouseClick(d->come_archivio, Qt::LeftButton);
}

} // namespace

Q_DECLARE_METATYPE(campi_scheda)

// The Elaborazione tab of "Impostazioni", the info line and the "Parametri del moto"
// panel of the main window on a 1366 x 768 screen.
class tst_elaborazione_finestra : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scheda_come_la_riga_di_comando_data();
    void scheda_come_la_riga_di_comando();
    void scelta_rifiutata_non_cambia_nulla_data();
    void scelta_rifiutata_non_cambia_nulla();
    void come_archivio_senza_angoli_non_cambia_i_campi();
    void registrazione_che_l_elaborazione_rifiuta();
    void pannello_come_ondalia_parametri_data();
    void pannello_come_ondalia_parametri();

private:
    void apri();
    // Loads `nome` (written in the test's folder) into the window.
    void carica(const QString& nome);
    // "Impostazioni" opened from its button, the tab filled, OK pressed; whether it closed.
    bool imposta(const campi_scheda& c);

    std::unique_ptr<QTemporaryDir> dati_;
    std::unique_ptr<Tondalia> finestra_;
    QStringList avvisi_;
};

void tst_elaborazione_finestra::init()
{
    unit_ondalia = stato_unit_ondalia{};
    Grafaria = stato_Grafaria{};
    avvisi_.clear();
    imposta_registro_avvisi([this](tipo_avviso, const QString& testo) { avvisi_ << testo; });
    apri();
}

void tst_elaborazione_finestra::cleanup()
{
    finestra_.reset();
    imposta_registro_avvisi({});
    qunsetenv("ONDALIA_DATI");
}

void tst_elaborazione_finestra::apri()
{
    dati_ = std::make_unique<QTemporaryDir>();
    qputenv("ONDALIA_DATI", dati_->path().toLocal8Bit());
    QImage immagine(300, 120, QImage::Format_RGB888);
    immagine.fill(Qt::white);
    QVERIFY(immagine.save(dati_->filePath("immagine.bmp"), "BMP"));
    for (const auto& [nome, contenuto] : {std::pair{"01_Codroipo", registrazione_grezza()},
                                          {"grezza.txt", registrazione_grezza()},
                                          {"IT.AMT..HGE.D.20160824.013632.C.ACC.ASC", esm_con_angoli()}}) {
        QFile file(dati_->filePath(nome));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
    }
    finestra_ = std::make_unique<Tondalia>();
    finestra_->cartella_programma = dati_->path().toStdString();
    finestra_->show();
    finestra_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra_.get()));
}

void tst_elaborazione_finestra::carica(const QString& nome)
{
    finestra_->carica(leggi_registrazione(dati_->filePath(nome).toStdString()));
}

bool tst_elaborazione_finestra::imposta(const campi_scheda& c)
{
    bool chiuso = false;
    al_dialogo<finestra_impostazioni>([&](finestra_impostazioni* d) {
        compila(d, c);
        d->accept();
        chiuso = !d->isVisible();
        if (!chiuso)
            d->reject();
    });
    QTest::mouseClick(finestra_->pulsante_impostazioni, Qt::LeftButton);
    return chiuso;
}

void tst_elaborazione_finestra::scheda_come_la_riga_di_comando_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<campi_scheda>("campi");
    QTest::addColumn<QStringList>("opzioni");
    QTest::newRow("retta tolta e rastremazione") << "grezza.txt" << campi_scheda{.linea_base = 2, .rastremazione = "10"}
                                                 << QStringList{"--linea-base", "1", "--rastremazione", "10"};
    QTest::newRow("passa-alto causale di ordine 3")
        << "grezza.txt" << campi_scheda{.filtro = 2, .passa_alto = "0.2", .ordine = 3, .causale = true}
        << QStringList{"--passa-alto", "0.2", "--ordine", "3", "--causale"};
    QTest::newRow("passa-basso e deriva tolta")
        << "grezza.txt" << campi_scheda{.filtro = 3, .passa_basso = "10", .togli_deriva = true}
        << QStringList{"--passa-basso", "10", "--togli-deriva"};
    QTest::newRow("come l'archivio, angoli scritti")
        << "grezza.txt" << campi_scheda{.passa_alto = "0.1", .passa_basso = "25", .come_archivio = true}
        << QStringList{"--come-archivio", "--filtro", "0.1-25"};
    QTest::newRow("come l'archivio, angoli del file")
        << "IT.AMT..HGE.D.20160824.013632.C.ACC.ASC" << campi_scheda{.come_archivio = true}
        << QStringList{"--come-archivio"};
}

// The record the window uses is, sample for sample, the one `ondalia elabora` writes,
// and the info line says what was done as its header does.
void tst_elaborazione_finestra::scheda_come_la_riga_di_comando()
{
    QFETCH(QString, file);
    QFETCH(campi_scheda, campi);
    QFETCH(QStringList, opzioni);
    carica(file);
    QVERIFY(imposta(campi));
    QVERIFY2(avvisi_.isEmpty(), qPrintable(avvisi_.join('\n')));

    const QString scritto = dati_->filePath("elaborata.txt");
    da_riga_di_comando(QStringList{"elabora"} + opzioni + QStringList{"-o", scritto, dati_->filePath(file)});
    const registrazione attesa = leggi_registrazione(scritto.toStdString());
    const registrazione& usata = finestra_->sessione_finestra().dati();
    QCOMPARE(usata.acc_suolo.size(), attesa.acc_suolo.size());
    QVERIFY(usata.acc_suolo == attesa.acc_suolo);
    QCOMPARE(unit_ondalia.num_punti, usata.num_punti());
    QCOMPARE(unit_ondalia.acc_suolo[usata.num_punti()], usata.acc_suolo.back());

    QFile testo(scritto);
    QVERIFY(testo.open(QIODevice::ReadOnly));
    QString intestazione;
    for (const QByteArray& riga : testo.readAll().split('\n'))
        if (riga.startsWith("# elaborazione: "))
            intestazione = QString::fromUtf8(riga.mid(16));
    QCOMPARE(QString::fromStdString(usata.origine.elaborazione), intestazione);
    const QStringList righe = finestra_->etichetta_registrazione->text().split('\n');
    QVERIFY2(righe.last().startsWith("elaborata: " + intestazione + " · " + QString::number(usata.num_punti()) +
                                     " campioni · PGA "),
             qPrintable(righe.last()));
}

void tst_elaborazione_finestra::scelta_rifiutata_non_cambia_nulla_data()
{
    QTest::addColumn<campi_scheda>("campi");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("rastremazione oltre il 50 %") << campi_scheda{.rastremazione = "60"} << "50 %";
    QTest::newRow("angoli invertiti") << campi_scheda{.filtro = 1, .passa_alto = "20", .passa_basso = "5"}
                                      << "invertite";
    QTest::newRow("oltre Nyquist") << campi_scheda{.filtro = 3, .passa_basso = "80"} << "Nyquist";
    QTest::newRow("registrazione troppo corta") << campi_scheda{.filtro = 2, .passa_alto = "0.01"}
                                                << "troppo corta";
    QTest::newRow("non un numero") << campi_scheda{.filtro = 2, .passa_alto = "0,1x"} << "non è un numero";
}

// A processed record computed, then a choice that cannot be: one line says why and the
// record, its processing, the panes and the settings stay as they were.
void tst_elaborazione_finestra::scelta_rifiutata_non_cambia_nulla()
{
    QFETCH(campi_scheda, campi);
    QFETCH(QString, motivo);
    carica("grezza.txt");
    QVERIFY(imposta({.linea_base = 1}));
    finestra_->BitBtn1Click();
    const scelte_elaborazione scelta = finestra_->sessione_finestra().elaborazione();
    const std::vector<double> usata = finestra_->sessione_finestra().dati().acc_suolo;
    const QString tabella = finestra_->RichEdit1->toPlainText();
    const QString riga = finestra_->etichetta_registrazione->text();
    const double lavoro = unit_ondalia.lavoro;
    QVERIFY(lavoro > 0.0);
    QVERIFY(scelta.linea_base == 0);

    QVERIFY(!imposta(campi));
    QCOMPARE(avvisi_.size(), 1);
    QVERIFY2(avvisi_.first().contains(motivo) && !avvisi_.first().contains('\n'), qPrintable(avvisi_.first()));
    QVERIFY(finestra_->sessione_finestra().elaborazione() == scelta);
    QVERIFY(finestra_->impostazioni.elaborazione == scelta);
    QVERIFY(finestra_->sessione_finestra().dati().acc_suolo == usata);
    QVERIFY(finestra_->sessione_finestra().risposta_calcolata().has_value());
    QCOMPARE(unit_ondalia.lavoro, lavoro);
    QCOMPARE(finestra_->RichEdit1->toPlainText(), tabella);
    QCOMPARE(finestra_->etichetta_registrazione->text(), riga);
}

// A record whose header states no corners and none written: the button says why and
// leaves the tab as it was.
void tst_elaborazione_finestra::come_archivio_senza_angoli_non_cambia_i_campi()
{
    carica("grezza.txt");
    QString riga;
    int linea_base = -1;
    al_dialogo<finestra_impostazioni>([&](finestra_impostazioni* d) {
        QTest::mouseClick(d->come_archivio, Qt::LeftButton);
        riga = d->riga_elaborazione->toolTip();
        linea_base = d->linea_base->currentIndex();
        d->reject();
    });
    QTest::mouseClick(finestra_->pulsante_impostazioni, Qt::LeftButton);
    QVERIFY2(riga.contains("frequenze d'angolo") && riga.contains("non le dichiara"), qPrintable(riga));
    QCOMPARE(linea_base, 0);
    QVERIFY(finestra_->sessione_finestra().dati().origine.elaborazione.empty());
}

// The processing chosen cannot be done on a new record (2 s under a 0.2 Hz high-pass):
// one line says why and the record loaded before stays, processed as it was.
void tst_elaborazione_finestra::registrazione_che_l_elaborazione_rifiuta()
{
    carica("grezza.txt");
    QVERIFY(imposta({.filtro = 2, .passa_alto = "0.2"}));
    const std::vector<double> usata = finestra_->sessione_finestra().dati().acc_suolo;
    const QString riga = finestra_->etichetta_registrazione->text();
    QFile corta(dati_->filePath("corta.txt"));
    QVERIFY(corta.open(QIODevice::WriteOnly));
    corta.write(registrazione_grezza().left(registrazione_grezza().indexOf("2.00 ")));
    corta.close();
    carica("corta.txt");
    QCOMPARE(avvisi_.size(), 1);
    QVERIFY2(avvisi_.first().contains("troppo corta"), qPrintable(avvisi_.first()));
    QVERIFY(finestra_->sessione_finestra().dati().acc_suolo == usata);
    QCOMPARE(finestra_->etichetta_registrazione->text(), riga);
    QCOMPARE(unit_ondalia.num_punti, usata.size());
}

void tst_elaborazione_finestra::pannello_come_ondalia_parametri_data()
{
    QTest::addColumn<campi_scheda>("campi");
    QTest::addColumn<QStringList>("opzioni");
    QTest::newRow("come letta") << campi_scheda{} << QStringList{};
    QTest::newRow("come l'archivio, deriva tolta")
        << campi_scheda{.passa_alto = "0.1", .passa_basso = "25", .togli_deriva = true, .come_archivio = true}
        << QStringList{"--come-archivio", "--filtro", "0.1-25", "--togli-deriva"};
}

void tst_elaborazione_finestra::pannello_come_ondalia_parametri()
{
    QFETCH(campi_scheda, campi);
    QFETCH(QStringList, opzioni);
    carica("grezza.txt");
    QVERIFY(imposta(campi));
    QString pannello;
    al_dialogo<finestra_parametri_moto>([&](finestra_parametri_moto* d) {
        pannello = d->testo->toPlainText();
        d->reject();
    });
    QTest::mouseClick(finestra_->pulsante_parametri, Qt::LeftButton);
    const QString riga_di_comando =
        da_riga_di_comando(QStringList{"parametri"} + opzioni + QStringList{"grezza.txt"}, dati_->path());
    QVERIFY(riga_di_comando.startsWith("registrazione: grezza.txt\n"));
    QCOMPARE(pannello, riga_di_comando);
}

QTEST_MAIN(tst_elaborazione_finestra)
#include "tst_elaborazione_finestra.moc"
