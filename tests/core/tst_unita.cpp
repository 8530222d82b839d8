#include "core/unita.h"

#include <QTest>

class tst_unita : public QObject {
    Q_OBJECT
private slots:
    void unita_note_in_ogni_grafia_data();
    void unita_note_in_ogni_grafia();
    void tabella_delle_unita_scelte();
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
    QTest::newRow("mm/s2") << "mm/s2" << 9810.0;
    QTest::newRow("MG") << "MG" << 1000.0;
    QTest::newRow("cm/s²") << "cm/s²" << 981.0;
    QTest::newRow("m/sec2") << "m/sec2" << 9.81;
    QTest::newRow("cm/s/s") << "cm/s/s" << 981.0;
    QTest::newRow("blank e tab") << "\tm / s2 " << 9.81;
}

void tst_unita::unita_note_in_ogni_grafia()
{
    QFETCH(QString, unita);
    QFETCH(double, valore);
    const auto fattore = g_per_unita(unita.toStdString());
    QVERIFY(fattore.has_value());
    QCOMPARE(valore * *fattore, 1.0);
    // The readers divide by it: exactly the number of the unit in one g.
    QCOMPARE(unita_per_g(unita.toStdString()), std::optional<double>(valore));
}

// Every unit the choices list is read back by its own name, and the message names them all.
void tst_unita::tabella_delle_unita_scelte()
{
    QStringList nomi;
    for (const unita_accelerazione& u : unita_note()) {
        QCOMPARE(unita_per_g(u.nome), std::optional<double>(u.per_g));
        nomi << QString::fromUtf8(u.nome.data(), static_cast<qsizetype>(u.nome.size()));
    }
    QCOMPARE(nomi, QStringList({"g", "mg", "m/s²", "cm/s²", "gal", "mm/s²"}));
    QCOMPARE(QString::fromStdString(nomi_unita_note()), nomi.join(", "));
}

void tst_unita::unita_sconosciute_senza_fattore_data()
{
    QTest::addColumn<QString>("unita");
    QTest::newRow("vuota") << "";
    QTest::newRow("una velocità") << "cm/s";
    QTest::newRow("kg") << "kg";
    QTest::newRow("g con altro") << "g/2";
    QTest::newRow("solo il quadrato") << "/s2";
    QTest::newRow("un byte non ASCII") << "g\xa0";
}

void tst_unita::unita_sconosciute_senza_fattore()
{
    QFETCH(QString, unita);
    QVERIFY(!g_per_unita(unita.toStdString()).has_value());
}

QTEST_MAIN(tst_unita)
#include "tst_unita.moc"
