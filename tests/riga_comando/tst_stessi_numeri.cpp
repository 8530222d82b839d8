/*
 * Runs each command line twice, in a temporary directory holding forte.txt: once in the plain test
 * environment, and once with GLIBC_TUNABLES turning off the AVX2 and FMA hardware capabilities.
 * Both runs must succeed and print exactly the same standard output. The rows cover three spectrum
 * runs, then the calcola, CSV and confronta commands for each integration scheme.
 */
#include "programma.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The C library picks exp, log, pow, sin and cos for the processor at run
// time; with the tunables below it takes the versions without AVX2 and FMA.
// Every output must come out the same, byte for byte.
class tst_stessi_numeri : public QObject {
    Q_OBJECT
private slots:
    void init();
    void uscite_uguali_senza_avx2_e_fma_data();
    void uscite_uguali_senza_avx2_e_fma();

private:
    std::unique_ptr<QTemporaryDir> lavoro_;
};

void tst_stessi_numeri::init()
{
    lavoro_ = std::make_unique<QTemporaryDir>();
    // Recreated for each test function, so every row starts from the same record.
    scrivi(lavoro_->filePath("forte.txt"), file_registrazione(200, 0.8));
}

void tst_stessi_numeri::uscite_uguali_senza_avx2_e_fma_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::newRow("spettro, 30 001 periodi in scala logaritmica")
        << QStringList{"spettro", "--periodi", "0.01:10:30001", "--xi", "5", "forte.txt"};
    QTest::newRow("spettro con la norma di un sito del reticolo, TR 200 anni")
        << QStringList{"spettro", "--sito", "42.35,13.40", "--tr", "200", "--suolo", "C", "--topografia", "T2",
                       "--periodi", "0.02:4:2001", "forte.txt"};
    QTest::newRow("spettro della finestra") << QStringList{"spettro", "forte.txt"};
    // Six schemes with three rows each give eighteen rows, after the three spectrum rows.
    for (const char* schema : {"eulero-semi-implicito", "eulero-esplicito", "differenze-centrali", "newmark-media",
                               "newmark-lineare", "esatto"}) {
        QTest::addRow("calcola, %s", schema)
            << QStringList{"calcola", "--rigidezza", "4000", "--smorzamento", "3", "--schema", schema, "forte.txt"};
        QTest::addRow("calcola in CSV, %s", schema)
            << QStringList{"calcola", "--schema", schema, "--csv", "-", "forte.txt"};
        QTest::addRow("confronta, %s", schema) << QStringList{"confronta", "--schema", schema, "forte.txt"};
    }
}

void tst_stessi_numeri::uscite_uguali_senza_avx2_e_fma()
{
    QFETCH(QStringList, argomenti);
    QProcessEnvironment senza = senza_display();
    // A leading "-" in glibc.cpu.hwcaps disables that capability. Only the second run gets this
    // variable.
    senza.insert("GLIBC_TUNABLES", "glibc.cpu.hwcaps=-AVX2,-FMA");
    const esito_processo con_tutto = esegui(programma, argomenti, lavoro_->path(), senza_display(), true);
    const esito_processo senza_avx2 = esegui(programma, argomenti, lavoro_->path(), senza, true);
    QCOMPARE(con_tutto.stato, 0);
    QCOMPARE(senza_avx2.stato, 0);
    // Requiring more than 100 characters keeps two empty or near-empty outputs from passing as
    // equal.
    QVERIFY(con_tutto.uscita.size() > 100);
    QCOMPARE(senza_avx2.uscita, con_tutto.uscita);
}

// QTEST_APPLESS_MAIN creates no application object; these tests only start processes.
QTEST_APPLESS_MAIN(tst_stessi_numeri)
#include "tst_stessi_numeri.moc"
