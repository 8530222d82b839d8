#include "core/unita.h"

#include <QTest>

class tst_unita : public QObject {
    Q_OBJECT
private slots:
    void unita_note_in_ogni_grafia_data();
    void unita_note_in_ogni_grafia();
    void unita_sconosciute_senza_fattore_data();
    void unita_sconosciute_senza_fattore();
};

void tst_unita::unita_note_in_ogni_grafia_data()
{
    QTest::addColumn<QString>("unita");
    QTest::addColumn<double>("valore");  // this many of the unit make one g
    QTest::newRow("g") << "g" << 1.0;
    QTest::newRow("G maiuscola") << "G" << 1.0;
    QTest::newRow("milli g") << "mg" << 1000.0;
    QTest::newRow("m/s^2") << "m/s^2" << 9.81;
    QTest::newRow("m/s**2") << "m/s**2" << 9.81;
    QTest::newRow("m/s²") << "m/s²" << 9.81;
    QTest::newRow("m/sec/sec") << "m/sec/sec" << 9.81;
    QTest::newRow("cm/s2") << "cm/s2" << 981.0;
    QTest::newRow("cm/sec^2 con blank") << " CM/SEC^2 " << 981.0;
    QTest::newRow("gal") << "Gal" << 981.0;
    QTest::newRow("mm/s^2") << "mm/s^2" << 9810.0;
}

void tst_unita::unita_note_in_ogni_grafia()
{
    QFETCH(QString, unita);
    QFETCH(double, valore);
    const auto fattore = g_per_unita(unita.toStdString());
    QVERIFY(fattore.has_value());
    QCOMPARE(valore * *fattore, 1.0);
}

void tst_unita::unita_sconosciute_senza_fattore_data()
{
    QTest::addColumn<QString>("unita");
    QTest::newRow("vuota") << "";
    QTest::newRow("una velocità") << "cm/s";
    QTest::newRow("kg") << "kg";
    QTest::newRow("g con altro") << "g/2";
}

void tst_unita::unita_sconosciute_senza_fattore()
{
    QFETCH(QString, unita);
    QVERIFY(!g_per_unita(unita.toStdString()).has_value());
}

QTEST_MAIN(tst_unita)
#include "tst_unita.moc"
