#include "qt_comune/traduzioni.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

class tst_traduzioni : public QObject {
    Q_OBJECT
private slots:
    void pulsanti_standard_in_italiano_data();
    void pulsanti_standard_in_italiano();
};

void tst_traduzioni::pulsanti_standard_in_italiano_data()
{
    QTest::addColumn<int>("pulsante");
    QTest::addColumn<QString>("testo");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QString("Annulla");
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << QString("Salva");
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QString("&Sì");
}

void tst_traduzioni::pulsanti_standard_in_italiano()
{
    QFETCH(int, pulsante);
    QFETCH(QString, testo);
    static const bool caricate = carica_traduzioni_qt();
    QVERIFY(caricate);
    const auto quale = static_cast<QDialogButtonBox::StandardButton>(pulsante);
    QDialogButtonBox scatola{quale};
    QCOMPARE(scatola.button(quale)->text(), testo);
}

QTEST_MAIN(tst_traduzioni)
#include "tst_traduzioni.moc"
