#include "core/formato.h"
#include "core/numeri.h"

#include <QTest>
#include <cmath>

class tst_numeri : public QObject {
    Q_OBJECT
private slots:
    void numero_in_cella_senza_potenze_e_identico_data();
    void numero_in_cella_senza_potenze_e_identico();
    void numeri_ben_formati_data();
    void numeri_ben_formati();
    void testi_che_non_sono_numeri_data();
    void testi_che_non_sono_numeri();
    void meno_zero_resta_negativo();
    void sotto_il_minimo_di_un_double_e_zero_data();
    void sotto_il_minimo_di_un_double_e_zero();
    void esponente_d_solo_quando_chiesto_data();
    void esponente_d_solo_quando_chiesto();
};

void tst_numeri::numeri_ben_formati_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<double>("valore");
    QTest::newRow("blanks e punto") << QByteArray("  0.05") << 0.05;
    QTest::newRow("negativo") << QByteArray("-0.012") << -0.012;
    QTest::newRow("esponente") << QByteArray("1.5E-2") << 0.015;
    QTest::newRow("esponente minuscolo") << QByteArray("2e3") << 2000.0;
    QTest::newRow("sei blank") << QByteArray("      ") << 0.0;
    QTest::newRow("vuoto") << QByteArray("") << 0.0;
    QTest::newRow("segno piu") << QByteArray("+7") << 7.0;
    QTest::newRow("solo frazione") << QByteArray(".5") << 0.5;
    QTest::newRow("punto finale") << QByteArray("5.") << 5.0;
    QTest::newRow("intero") << QByteArray("100000") << 100000.0;
}

void tst_numeri::numeri_ben_formati()
{
    QFETCH(QByteArray, testo);
    QFETCH(double, valore);
    const auto letto = converti_numero(std::string_view(testo.constData(), testo.size()));
    QVERIFY2(letto.has_value(), testo.constData());
    QCOMPARE(*letto, valore);
}

void tst_numeri::testi_che_non_sono_numeri_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::newRow("virgola decimale") << QByteArray("1,5");
    QTest::newRow("solo segno") << QByteArray("-");
    QTest::newRow("solo punto") << QByteArray(".");
    QTest::newRow("blank dopo il numero") << QByteArray("0.5 ");
    QTest::newRow("lettere dopo") << QByteArray("12abc");
    QTest::newRow("esponente senza cifre") << QByteArray("1e");
    QTest::newRow("nan") << QByteArray("nan");
    QTest::newRow("infinito") << QByteArray("inf");
    QTest::newRow("fuori scala") << QByteArray("1e999");
    QTest::newRow("byte nullo") << QByteArray("1\0", 2);
    QTest::newRow("esadecimale") << QByteArray("0x10");
    QTest::newRow("due segni") << QByteArray("+-1");
}

void tst_numeri::testi_che_non_sono_numeri()
{
    QFETCH(QByteArray, testo);
    QVERIFY(!converti_numero(std::string_view(testo.constData(), testo.size())).has_value());
}

void tst_numeri::meno_zero_resta_negativo()
{
    const auto letto = converti_numero("-0");
    QVERIFY(letto.has_value());
    QCOMPARE(*letto, 0.0);
    QVERIFY(std::signbit(*letto));
}

void tst_numeri::sotto_il_minimo_di_un_double_e_zero_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<bool>("negativo");
    QTest::newRow("1e-400") << QByteArray("1e-400") << false;
    QTest::newRow("-1e-400") << QByteArray("-1e-400") << true;
    QTest::newRow("sotto il minimo dei subnormali") << QByteArray("2e-324") << false;
    QTest::newRow("esponente enorme") << QByteArray("5e-99999999999999999999") << false;
    QTest::newRow("quattrocento zeri dopo il punto") << "0." + QByteArray(400, '0') + "1" << false;
    QTest::newRow("mantissa lunga, esponente negativo") << "12345" + QByteArray(30, '0') + "e-380" << false;
}

void tst_numeri::sotto_il_minimo_di_un_double_e_zero()
{
    QFETCH(QByteArray, testo);
    QFETCH(bool, negativo);
    const auto letto = converti_numero(std::string_view(testo.constData(), testo.size()));
    QVERIFY(letto.has_value());
    QCOMPARE(*letto, 0.0);
    QCOMPARE(std::signbit(*letto), negativo);
}

void tst_numeri::esponente_d_solo_quando_chiesto_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<double>("valore");
    QTest::newRow("D maiuscola") << QByteArray("0.123D-02") << 0.00123;
    QTest::newRow("d minuscola") << QByteArray("-4.5d+1") << -45.0;
    QTest::newRow("D senza segno") << QByteArray("2D3") << 2000.0;
    QTest::newRow("D sotto il minimo") << QByteArray("1D-400") << 0.0;
}

void tst_numeri::esponente_d_solo_quando_chiesto()
{
    QFETCH(QByteArray, testo);
    QFETCH(double, valore);
    const std::string_view t(testo.constData(), testo.size());
    QVERIFY(!converti_numero(t).has_value());
    const auto letto = converti_numero(t, esponente::e_o_d);
    QVERIFY(letto.has_value());
    QCOMPARE(*letto, valore);
    QCOMPARE(lunghezza_numero(t, esponente::e_o_d), t.size());
}

void tst_numeri::numero_in_cella_senza_potenze_e_identico_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<QString>("testo");
    QTest::newRow("intero") << 100000.0 << "100000";
    QTest::newRow("decimale") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("piccolo") << 1.5e-5 << "0.000015";
    QTest::newRow("sotto il milionesimo") << 2.5e-7 << "2.5e-07";
    QTest::newRow("enorme") << 3e20 << "3e+20";
    QTest::newRow("negativo") << -98696.04401089359 << "-98696.04401089359";
}

void tst_numeri::numero_in_cella_senza_potenze_e_identico()
{
    QFETCH(double, valore);
    QFETCH(QString, testo);
    const std::string scritto = testo_numero_in_cella(valore);
    QCOMPARE(QString::fromStdString(scritto), testo);
    QCOMPARE(converti_numero(scritto), std::optional<double>(valore));
}

QTEST_APPLESS_MAIN(tst_numeri)
#include "tst_numeri.moc"
