#include "core/elenco.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <clocale>

class tst_elenco : public QObject {
    Q_OBJECT
private slots:
    void voce_trovata_senza_maiuscole_data();
    void voce_trovata_senza_maiuscole();
    void cartella_dei_dati_data();
    void cartella_dei_dati();
};

void tst_elenco::voce_trovata_senza_maiuscole_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("voce");
    QTest::newRow("C") << QByteArray("C") << "21_BAGNOLI_IRPINO" << "21_Bagnoli_Irpino";
    // Turkish has a dotted and a dotless i: case folding by the locale loses the match.
    QTest::newRow("turco, maiuscole") << QByteArray("tr_TR.UTF-8") << "21_BAGNOLI_IRPINO" << "21_Bagnoli_Irpino";
    QTest::newRow("turco, minuscole") << QByteArray("tr_TR.UTF-8") << "27_rionero_in_vulture" << "27_Rionero_In_Vulture";
    QTest::newRow("turco a un byte") << QByteArray("tr_TR") << "21_BAGNOLI_IRPINO" << "21_Bagnoli_Irpino";
}

void tst_elenco::voce_trovata_senza_maiuscole()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, nome);
    QFETCH(QString, voce);
    if (!std::setlocale(LC_ALL, locale.constData()))
        QSKIP("locale non installato");
    const auto trovata = voce_elenco(nome.toStdString());
    std::setlocale(LC_ALL, "C");
    QVERIFY(trovata.has_value());
    QCOMPARE(QString::fromUtf8(trovata->data(), qsizetype(trovata->size())), voce);
}

// Built, the data lie beside the program; installed, the program is in
// PREFIX/bin and its data in PREFIX/share/ondalia; ONDALIA_DATI wins over both.
void tst_elenco::cartella_dei_dati_data()
{
    QTest::addColumn<bool>("dati_accanto");
    QTest::addColumn<bool>("share");
    QTest::addColumn<bool>("variabile");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("compilato: accanto al programma") << true << false << false << "bin";
    QTest::newRow("accanto anche con share") << true << true << false << "bin";
    QTest::newRow("installato: share/ondalia") << false << true << false << "share/ondalia";
    QTest::newRow("senza dati: la cartella del programma") << false << false << false << "bin";
    QTest::newRow("ONDALIA_DATI") << false << true << true << "altrove";
}

void tst_elenco::cartella_dei_dati()
{
    QFETCH(bool, dati_accanto);
    QFETCH(bool, share);
    QFETCH(bool, variabile);
    QFETCH(QString, attesa);
    QTemporaryDir radice;
    const std::filesystem::path prefisso = radice.path().toStdString();
    std::filesystem::create_directories(prefisso / "bin");
    if (dati_accanto)
        std::ofstream(prefisso / "bin" / "help.rtf") << "{\\rtf1}";
    if (share)
        std::filesystem::create_directories(prefisso / "share" / "ondalia");
    if (variabile)
        qputenv("ONDALIA_DATI", (prefisso / "altrove").string().c_str());
    else
        qunsetenv("ONDALIA_DATI");
    const std::filesystem::path trovata = cartella_dati(prefisso / "bin");
    qunsetenv("ONDALIA_DATI");
    QCOMPARE(QString::fromStdString(trovata.lexically_relative(prefisso).generic_string()), attesa);
    // The list's recordings are the program's own: ONDALIA_DATI does not move them.
    const std::filesystem::path registrazione = percorso_registrazione(prefisso / "bin", "03_Tolmezzo");
    QCOMPARE(QString::fromStdString(registrazione.lexically_relative(prefisso).generic_string()),
             (variabile ? QString("share/ondalia") : attesa) + "/03_Tolmezzo");
}

QTEST_APPLESS_MAIN(tst_elenco)
#include "tst_elenco.moc"
