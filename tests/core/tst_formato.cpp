#include "core/formato.h"

#include <QTest>
#include <cmath>

class tst_formato : public QObject {
    Q_OBJECT
private slots:
    void arrotonda_e_allinea_data();
    void arrotonda_e_allinea();
    void intero_allineato();
};

void tst_formato::arrotonda_e_allinea_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("tre decimali") << 0.05 << 9 << 3 << "    0.050";
    QTest::newRow("meta esatta va lontano da zero") << 0.125 << 9 << 2 << "     0.13";
    QTest::newRow("meta esatta negativa") << -0.125 << 9 << 2 << "    -0.13";
    QTest::newRow("2.5 senza decimali") << 2.5 << 9 << 0 << "        3";
    QTest::newRow("-2.5 senza decimali") << -2.5 << 9 << 0 << "       -3";
    QTest::newRow("0.5 senza decimali") << 0.5 << 5 << 0 << "    1";
    QTest::newRow("sotto la meta") << 1.0049999999 << 9 << 2 << "     1.00";
    QTest::newRow("binario sotto 1.005") << 1.005 << 9 << 2 << "     1.00";
    QTest::newRow("zero negativo senza segno") << -0.0 << 9 << 1 << "      0.0";
    QTest::newRow("negativo che arrotonda a zero") << -0.00003 << 7 << 0 << "     -0";
    QTest::newRow("piu largo del campo") << 1234567.891 << 7 << 2 << "1234567.89";
    QTest::newRow("campo stretto") << 12.5 << 1 << 1 << "12.5";
    QTest::newRow("grande") << 98765.4321 << 9 << 0 << "    98765";
}

void tst_formato::arrotonda_e_allinea()
{
    QFETCH(double, valore);
    QFETCH(int, larghezza);
    QFETCH(int, decimali);
    QFETCH(QString, atteso);
    QCOMPARE(QString::fromStdString(formato_fisso(valore, larghezza, decimali)), atteso);
}

void tst_formato::intero_allineato()
{
    QCOMPARE(QString::fromStdString(formato_intero(0, 5)), QString("    0"));
    QCOMPARE(QString::fromStdString(formato_intero(-12, 2)), QString("-12"));
    QCOMPARE(QString::fromStdString(formato_intero(4998, 5)), QString(" 4998"));
}

QTEST_APPLESS_MAIN(tst_formato)
#include "tst_formato.moc"
