// The "Telaio" dialog on a 1366 x 768 screen: what "Calcola" shows, its graph pages, its refusals.
#include "core/formato.h"
#include "finestre/dialogo_telaio.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <cmath>

namespace {

registrazione oscillazione()
{
    registrazione r;
    r.passo = 0.01;
    for (int i = 0; i < 1500; ++i) {
        r.tempo.push_back(0.01 * i);
        r.acc_suolo.push_back(0.2 * std::sin(2 * 3.141592653589793 * 2.0 * 0.01 * i));
    }
    return r;
}

void due_piani(finestra_telaio& d)
{
    d.piani->setValue(2);
    for (int i = 0; i < 2; ++i) {
        d.tabella->setItem(i, 0, new QTableWidgetItem(i == 0 ? "2000" : "1000"));
        d.tabella->setItem(i, 1, new QTableWidgetItem(i == 0 ? "2e6" : "1e6"));
    }
}

} // namespace

class tst_dialogo_telaio : public QObject {
    Q_OBJECT

private slots:
    // Masses 2m, m and stiffnesses 2k, k: T1 = 2π·√(2m/k).
    void modi_senza_registrazione()
    {
        finestra_telaio d(std::nullopt);
        due_piani(d);
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QVERIFY(d.riga_errore->text().isEmpty());
        const double t1 = 2 * 3.141592653589793 * std::sqrt(2 * 2000.0 / 2e6);
        QVERIFY2(d.risultati->toPlainText().contains(QString::fromStdString(formato_fisso(t1, 0, 4))),
                 qPrintable(d.risultati->toPlainText()));
        QVERIFY(d.risultati->toPlainText().contains("modi per l'85 % della massa (NTC 2018 §7.3.3.1): 1"));
        QCOMPARE(d.pagina->maximum(), 2);
        QVERIFY(!d.immagine->pixmap().isNull());
        d.grafico->setCurrentIndex(1);
        QCOMPARE(d.pagina->maximum(), 0);
    }

    void storia_e_spettro_con_registrazione()
    {
        finestra_telaio d(oscillazione());
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QVERIFY(d.risultati->toPlainText().contains("PICCHI: storia nel tempo / analisi con lo spettro"));
        d.grafico->setCurrentIndex(1);
        QCOMPARE(d.pagina->maximum(), 2);
        d.grafico->setCurrentIndex(2);
        QCOMPARE(d.pagina->maximum(), 2);
        d.pagina->setValue(2);
        QVERIFY(!d.immagine->pixmap().isNull());
        QVERIFY(d.riga_errore->text().isEmpty());
    }

    // A refusal says why in one line and keeps what was computed.
    void rifiuto_lascia_i_risultati()
    {
        finestra_telaio d(std::nullopt);
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        const QString prima = d.risultati->toPlainText();
        d.piani->setValue(4);
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QCOMPARE(d.riga_errore->text(), "La massa del piano 4 deve essere un numero maggiore di zero (in kg).");
        QCOMPARE(d.risultati->toPlainText(), prima);
        d.piani->setValue(3);
        d.smorzamento->setText("100");
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QCOMPARE(d.riga_errore->text(), "Lo smorzamento del telaio va da 0 a meno di 100 %.");
    }
};

QTEST_MAIN(tst_dialogo_telaio)
#include "tst_dialogo_telaio.moc"
