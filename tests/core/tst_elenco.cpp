#include "core/elenco.h"

#include <QTest>
#include <clocale>

class tst_elenco : public QObject {
    Q_OBJECT
private slots:
    void voce_trovata_senza_maiuscole_data();
    void voce_trovata_senza_maiuscole();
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

QTEST_APPLESS_MAIN(tst_elenco)
#include "tst_elenco.moc"
