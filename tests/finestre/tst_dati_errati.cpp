#include "core/elenco.h"
#include "finestre/stato_ondalia.h"
#include "core/registrazione.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <cmath>

namespace {

// The session the records are loaded into.
sessione sessione_prova;

// Six samples whose times and accelerations are k/100 and k/10, k = 1 to 6,
// so that a field read from the wrong columns shows.
const QByteArray riga_sei_campioni = "  0.01  0.10  0.02  0.20  0.03  0.30  0.04  0.40  0.05  0.50  0.06  0.60";

QByteArray con_intestazione(const QByteArray& dati)
{
    return "intestazione\nseconda intestazione\n" + dati;
}

QByteArray righe_ripetute(int righe)
{
    return con_intestazione((riga_sei_campioni + '\n').repeated(righe));
}

// Every byte value in turn, 16 times: 16 line ends, no field that is a number.
QByteArray tutti_i_byte()
{
    QByteArray giro(256, '\0');
    for (int i = 0; i < 256; ++i)
        giro[i] = static_cast<char>(i);
    return giro.repeated(16);
}

// The record held before each bad input: 1200 samples, none of them 0.
constexpr int punti_prima = 1200;
constexpr double tempo_prima(int i) { return 0.5 * i; }

} // namespace

class tst_dati_errati : public QObject {
    Q_OBJECT
private slots:
    void init();
    void file_strani_si_leggono_data();
    void file_strani_si_leggono();
    void file_illeggibili_lasciano_il_record_data();
    void file_illeggibili_lasciano_il_record();
    void campi_strani_data();
    void campi_strani();

private:
    QString scrivi(const QByteArray& contenuto);
    QTemporaryDir cartella_;
};

void tst_dati_errati::init()
{
    unit_ondalia = stato_unit_ondalia{};
    sessione_prova = sessione{};
    unit_ondalia.crea_serie();
    for (int i = 1; i <= punti_prima; ++i) {
        unit_ondalia.tempo[i] = tempo_prima(i);
        unit_ondalia.acc_suolo[i] = 0.25;
    }
    unit_ondalia.num_punti = punti_prima;
    unit_ondalia.num_pagine = pagine_per(punti_prima);
}

QString tst_dati_errati::scrivi(const QByteArray& contenuto)
{
    const QString percorso = cartella_.filePath("registrazione");
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenuto) != contenuto.size())
        qFatal("fixture non scrivibile");
    return percorso;
}

void tst_dati_errati::file_strani_si_leggono_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<int>("punti");
    QTest::addColumn<bool>("troncato");
    QTest::addColumn<int>("indice");  // a sample to look at, 0 for none
    QTest::addColumn<double>("tempo");
    QTest::addColumn<double>("acc");

    const QByteArray dieci_mega(10 * 1024 * 1024, '9');

    QTest::newRow("file vuoto") << QByteArray() << 0 << false << 0 << 0.0 << 0.0;
    QTest::newRow("una sola riga di 10 MB") << dieci_mega << 0 << false << 0 << 0.0 << 0.0;
    QTest::newRow("riga di dati di 10 MB") << con_intestazione(riga_sei_campioni + dieci_mega)
                                           << 6 << false << 6 << 0.06 << 0.60;
    // Sample 5000 is the second of the 834th data line.
    QTest::newRow("100 000 righe") << righe_ripetute(100000) << 5000 << true << 5000 << 0.02 << 0.20;
}

void tst_dati_errati::file_strani_si_leggono()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(int, punti);
    QFETCH(bool, troncato);
    QFETCH(int, indice);
    QFETCH(double, tempo);
    QFETCH(double, acc);

    const auto esito = leggi_accelerogramma(sessione_prova, scrivi(contenuto).toStdString());
    const auto& u = unit_ondalia;
    QCOMPARE(!esito.empty(), troncato);
    QCOMPARE(int(u.num_punti), punti);
    QCOMPARE(int(u.num_pagine), punti / 1000 + 1);
    if (indice > 0) {
        QCOMPARE(u.tempo[indice], tempo);
        QCOMPARE(u.acc_suolo[indice], acc);
    }
}

void tst_dati_errati::file_illeggibili_lasciano_il_record_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<int>("punti");

    QTest::newRow("cartella al posto del file") << cartella_.path() << "è una cartella" << punti_prima;

    const QString chiuso = cartella_.filePath("senza_permessi");
    QFile f(chiuso);
    if (!f.open(QIODevice::WriteOnly) || f.write(righe_ripetute(3)) <= 0)
        qFatal("fixture non scrivibile");
    f.close();
    f.setPermissions(QFileDevice::Permissions());
    QTest::newRow("file senza permesso di lettura") << chiuso << "accesso negato" << punti_prima;

    // 17 lines, 15 of data; every field holds control characters or punctuation: not a record.
    const QString binario = cartella_.filePath("binario");
    QFile b(binario);
    if (!b.open(QIODevice::WriteOnly) || b.write(tutti_i_byte()) <= 0)
        qFatal("fixture non scrivibile");
    b.close();
    QTest::newRow("file binario") << binario << "non è in un formato di registrazione riconosciuto" << punti_prima;

    // NUL bytes where a sample's acceleration is: a field that is not a number, named.
    const QString nulli = cartella_.filePath("nulli");
    QFile n(nulli);
    if (!n.open(QIODevice::WriteOnly) ||
        n.write(con_intestazione(QByteArray("  0.01\0\0\0\0\0\0  0.02  0.20  0.03\0 0.30", 36) +
                                 riga_sei_campioni.mid(36))) <= 0)
        qFatal("fixture non scrivibile");
    n.close();
    QTest::newRow("byte nulli in un campo") << nulli << "riga 3: colonna 7" << punti_prima;

    // Endless or blocking: refused before anything is read.
    QTest::newRow("/dev/zero") << "/dev/zero" << "non è un file" << punti_prima;
    QTest::newRow("/dev/full") << "/dev/full" << "non è un file" << punti_prima;
    const QString coda = cartella_.filePath("coda");
    if (mkfifo(coda.toLocal8Bit().constData(), 0600) != 0)
        qFatal("coda non creata");
    QTest::newRow("coda senza scrittore") << coda << "non è un file" << punti_prima;

    // Opens, and its first read fails: the loaded record stays whole.
    QTest::newRow("file che si apre ma non si legge") << "/proc/self/mem" << "errore di lettura" << punti_prima;
}

void tst_dati_errati::file_illeggibili_lasciano_il_record()
{
    QFETCH(QString, percorso);
    QFETCH(QString, motivo);
    QFETCH(int, punti);

    if (!QFile::exists(percorso))
        QSKIP(qPrintable(percorso + " non esiste su questo sistema: riga saltata"));
    if (motivo == "accesso negato" && QFile(percorso).open(QIODevice::ReadOnly))
        QSKIP("I permessi non impediscono la lettura (test eseguito come root): riga saltata");

    try {
        leggi_accelerogramma(sessione_prova, percorso.toStdString());
        QFAIL("la lettura doveva fallire");
    } catch (const errore_lettura& e) {
        const QString testo = QString::fromUtf8(e.what());
        QVERIFY2(testo.contains(percorso) && testo.contains(motivo), e.what());
    }
    const auto& u = unit_ondalia;
    QCOMPARE(int(u.num_punti), punti);
    QCOMPARE(int(u.num_pagine), int(pagine_per(punti_prima)));
    QCOMPARE(u.tempo[punti_prima], tempo_prima(punti_prima));
}

void tst_dati_errati::campi_strani_data()
{
    QTest::addColumn<QByteArray>("campo");
    QTest::addColumn<bool>("numero");              // else the file is refused, naming the field
    QTest::addColumn<double>("valore");            // what the reader stores
    QTest::addColumn<QString>("messaggio_massa");  // what the grid says of it as the mass

    const auto non_numero = [](const char* testo) {
        return QString("Il valore della massa non è un numero: \"%1\".").arg(testo);
    };
    QTest::newRow("virgola decimale") << QByteArray("  0,05") << false << 0.0
                                      << "Il valore della massa non è un numero: \"0,05\" (il separatore decimale è il punto).";
    QTest::newRow("1e999") << QByteArray(" 1e999") << false << 0.0 << non_numero("1e999");
    QTest::newRow("nan") << QByteArray("   nan") << false << 0.0 << non_numero("nan");
    QTest::newRow("-0") << QByteArray("    -0") << true << -0.0
                        << QString("La massa deve essere maggiore di zero.");
    QTest::newRow("solo meno") << QByteArray("     -") << false << 0.0 << non_numero("-");
    QTest::newRow("solo piu") << QByteArray("     +") << false << 0.0 << non_numero("+");
}

void tst_dati_errati::campi_strani()
{
    QFETCH(QByteArray, campo);
    QFETCH(bool, numero);
    QFETCH(double, valore);
    QFETCH(QString, messaggio_massa);

    // As the acceleration of the first sample; the next field must not feel it. A field
    // that is not a number makes the file no record, and the loaded one stays.
    const std::string percorso =
        scrivi(con_intestazione("  0.01" + campo + riga_sei_campioni.mid(12))).toStdString();
    if (numero) {
        leggi_accelerogramma(sessione_prova, percorso);
        QCOMPARE(int(unit_ondalia.num_punti), 6);
        QCOMPARE(unit_ondalia.acc_suolo[1], valore);
        QCOMPARE(std::signbit(unit_ondalia.acc_suolo[1]), std::signbit(valore));
        QCOMPARE(unit_ondalia.tempo[2], 0.02);
    } else {
        QVERIFY_THROWS_EXCEPTION(errore_lettura, leggi_accelerogramma(sessione_prova, percorso));
        QCOMPARE(int(unit_ondalia.num_punti), punti_prima);
    }

    const auto letti = leggi_parametri(campo.toStdString(), "100000", "100");
    QVERIFY(!letti.valori.has_value());
    QCOMPARE(QString::fromStdString(letti.messaggio), messaggio_massa);
}

QTEST_APPLESS_MAIN(tst_dati_errati)
#include "tst_dati_errati.moc"
