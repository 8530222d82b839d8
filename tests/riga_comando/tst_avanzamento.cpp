#include "programma.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#ifndef ONDALIA_CAMPIONI_LUNGA
#define ONDALIA_CAMPIONI_LUNGA 120000
#endif

// A long spectrum: 120 000 samples (fewer under the sanitizers), 400 periods, 60 dampings,
// some seconds of work.
class tst_avanzamento : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void percentuale_su_un_terminale_data();
    void percentuale_su_un_terminale();
    void niente_su_una_pipe_data() { percentuale_su_un_terminale_data(); }
    void niente_su_una_pipe();

private:
    QStringList argomenti_lunghi() const
    {
        QStringList smorzamenti;
        for (int i = 1; i <= 60; ++i)
            smorzamenti << QString::number(i * 0.5);
        return {"spettro", "--periodi", "0.02:4:400", "--xi", smorzamenti.join(','), "-o",
                lavoro_->filePath("spettro.csv"), lavoro_->filePath("lunga.txt")};
    }

    std::unique_ptr<QTemporaryDir> lavoro_;
};

void tst_avanzamento::initTestCase()
{
    lavoro_ = std::make_unique<QTemporaryDir>();
    // Two columns, time and acceleration: the fixed columns keep 5000 samples.
    QByteArray testo;
    for (int i = 0; i < ONDALIA_CAMPIONI_LUNGA; ++i)
        testo += QByteArray::number(i * 0.01, 'f', 2) + ' ' + QByteArray::number(0.3 * std::sin(i * 0.07), 'f', 6) + '\n';
    scrivi(lavoro_->filePath("lunga.txt"), testo);
}

void tst_avanzamento::percentuale_su_un_terminale_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("riga");
    // The spectrum runs for seconds; the others are shown from their start on (the wait is
    // 0 s), so that the record needs not be long enough to last a second on any machine.
    QTest::addColumn<bool>("subito");
    const QString lunga = lavoro_->filePath("lunga.txt");
    QTest::newRow("spettro") << argomenti_lunghi() << "\rspettro: " << false;
    QTest::newRow("calcola: lettura, calcolo e tabella") << QStringList{"calcola", lunga} << "\rlunga.txt: " << true;
    QTest::newRow("info: lettura") << QStringList{"info", lunga} << "\rlettura di lunga.txt: " << true;
    QTest::newRow("grafico 6: soluzione esatta")
        << QStringList{"grafico", "6", "-o", lavoro_->filePath("g6.png"), lunga} << "\rlunga.txt: " << true;
}

namespace {

QProcessEnvironment ambiente(bool subito)
{
    QProcessEnvironment a = senza_display();
    if (subito)
        a.insert("ONDALIA_AVANZAMENTO_DOPO", "0");
    return a;
}

} // namespace

// `script` gives the program a pseudo-terminal for standard error and copies what it shows.
void tst_avanzamento::percentuale_su_un_terminale()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, riga);
    QFETCH(bool, subito);
    QStringList comando{programma};
    comando += argomenti;
    const esito_processo e = esegui("script", {"-q", "-e", "-c", comando.join(' ') + " > /dev/null", "/dev/null"},
                                    lavoro_->path(), ambiente(subito));
    QCOMPARE(e.stato, 0);
    QVERIFY2(e.uscita.contains(riga) && e.uscita.contains(" %, restano circa "), qPrintable(e.uscita.left(300)));
    // The last thing on the line is its clearing.
    QVERIFY(e.uscita.trimmed().endsWith("\r\033[K"));
}

void tst_avanzamento::niente_su_una_pipe()
{
    QFETCH(QStringList, argomenti);
    QFETCH(bool, subito);
    const esito_processo e = esegui(programma, argomenti, lavoro_->path(), ambiente(subito));
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.errori, QString());
}

QTEST_APPLESS_MAIN(tst_avanzamento)
#include "tst_avanzamento.moc"
