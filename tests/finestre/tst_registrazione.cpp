#include "core/registrazione.h"
#include "core/elenco.h"
#include "finestre/stato_ondalia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The session the records are loaded into.
sessione sessione_prova;

// A data line of six samples in fields of six characters.
QByteArray riga_dati(double t0, double passo, double a)
{
    QByteArray riga;
    for (int k = 0; k < 6; ++k)
        riga += QString::asprintf("%6.2f%6.3f", t0 + k * passo, a + k * 0.001).toLatin1();
    return riga;
}

QByteArray file_registrazione(int righe, const QByteArray& fine = "\n")
{
    QByteArray testo = "intestazione 1" + fine + "  9.99 9.999" + fine;
    for (int r = 0; r < righe; ++r)
        testo += riga_dati(r * 0.06, 0.01, 0.1) + fine;
    return testo;
}

} // namespace

class tst_registrazione : public QObject {
    Q_OBJECT
private slots:
    void init();
    void righe_di_dati_data();
    void righe_di_dati();
    void conteggio_pagine_data();
    void conteggio_pagine();
    void campi_a_colonne_fisse();
    void riga_corta_e_riga_vuota();
    void record_piu_corto_lascia_la_coda();
    void file_mancante_lascia_il_record();
    void cartella_al_posto_del_file();
    void oltre_5000_campioni_si_ferma();
    void percorso_fisso_senza_maiuscole();
    void percorso_fisso_da_ondalia_dati();
    void percorso_della_voce();

private:
    QString scrivi(const QByteArray& contenuto, const QString& nome = "reg");
    QTemporaryDir cartella_;
};

void tst_registrazione::init()
{
    unit_ondalia = stato_unit_ondalia{};
    sessione_prova = sessione{};
    unit_ondalia.crea_serie();
}

QString tst_registrazione::scrivi(const QByteArray& contenuto, const QString& nome)
{
    const QString percorso = cartella_.filePath(nome);
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("fixture non scrivibile");
    f.write(contenuto);
    return percorso;
}

void tst_registrazione::righe_di_dati_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<int>("punti");
    QTest::newRow("vuoto") << QByteArray() << 0;
    QTest::newRow("una riga") << QByteArray("solo intestazione\n") << 0;
    QTest::newRow("due intestazioni") << file_registrazione(0) << 0;
    QTest::newRow("intestazioni numeriche saltate") << file_registrazione(3) << 18;
    QTest::newRow("CR LF") << file_registrazione(3, "\r\n") << 18;
    QTest::newRow("ultima riga senza a capo") << file_registrazione(2).chopped(1) << 12;
    // Its six samples of time 0 do not advance past the last one: not samples of the record.
    QTest::newRow("riga vuota finale") << file_registrazione(2) + "\n" << 12;
}

void tst_registrazione::righe_di_dati()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(int, punti);
    const auto esito = leggi_accelerogramma(sessione_prova, scrivi(contenuto).toStdString());
    QVERIFY(esito.empty());
    QCOMPARE(int(unit_ondalia.num_punti), punti);
    QCOMPARE(int(unit_ondalia.num_pagine), punti / 1000 + 1);
}

void tst_registrazione::conteggio_pagine_data()
{
    QTest::addColumn<int>("punti");
    QTest::addColumn<int>("pagine");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("996") << 996 << 1;
    QTest::newRow("1002") << 1002 << 2;
    QTest::newRow("3000") << 3000 << 4;
    QTest::newRow("4998") << 4998 << 5;
}

void tst_registrazione::conteggio_pagine()
{
    QFETCH(int, punti);
    QFETCH(int, pagine);
    QCOMPARE(int(pagine_per(static_cast<std::uint16_t>(punti))), pagine);
}

void tst_registrazione::campi_a_colonne_fisse()
{
    // Fields of every shape the grammar allows, blank ones, then text past column 72 that must not count.
    const QByteArray riga = "  0.00  0.05  0.01-0.012  0.021.5E-2  0.03      "
                            "  0.04   1.5  0.05         0.06 0.125XXXXXXXX 9.9";
    leggi_accelerogramma(sessione_prova, scrivi("a\nb\n" + riga + "\n").toStdString());
    const auto& u = unit_ondalia;
    QCOMPARE(int(u.num_punti), 6);
    const double tempi[] = {0.0, 0.01, 0.02, 0.03, 0.04, 0.05};
    const double acc[] = {0.05, -0.012, 0.015, 0.0, 1.5, 0.0};
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(u.tempo[i], tempi[i - 1]);
        QCOMPARE(u.acc_suolo[i], acc[i - 1]);
    }
    // The sixth pair reads only its own twelve characters.
    QCOMPARE(u.tempo[6], 0.05);
}

void tst_registrazione::riga_corta_e_riga_vuota()
{
    // 30 characters: two whole samples, the time of the third, then nothing.
    const QByteArray corta = riga_dati(1.0, 0.01, 0.2).left(30);
    leggi_accelerogramma(sessione_prova, scrivi("a\nb\n" + corta + "\n\n" + riga_dati(2.0, 0.01, 0.3) + "\n").toStdString());
    const auto& u = unit_ondalia;
    QCOMPARE(int(u.num_punti), 18);
    QCOMPARE(u.tempo[1], 1.0);
    QCOMPARE(u.acc_suolo[2], 0.201);
    QCOMPARE(u.tempo[3], 1.02);
    QCOMPARE(u.acc_suolo[3], 0.0);
    for (int i = 4; i <= 12; ++i) {
        QCOMPARE(u.tempo[i], 0.0);
        QCOMPARE(u.acc_suolo[i], 0.0);
    }
    QCOMPARE(u.tempo[13], 2.0);
}

void tst_registrazione::record_piu_corto_lascia_la_coda()
{
    leggi_accelerogramma(sessione_prova, scrivi(file_registrazione(200), "lungo").toStdString());
    QCOMPARE(int(unit_ondalia.num_punti), 1200);
    const double coda = unit_ondalia.tempo[1200];
    leggi_accelerogramma(sessione_prova, scrivi(file_registrazione(100), "corto").toStdString());
    QCOMPARE(int(unit_ondalia.num_punti), 600);
    QCOMPARE(int(unit_ondalia.num_pagine), 1);
    QCOMPARE(unit_ondalia.tempo[1200], coda);
    QVERIFY(unit_ondalia.tempo[601] != 0.0);
}

void tst_registrazione::file_mancante_lascia_il_record()
{
    leggi_accelerogramma(sessione_prova, scrivi(file_registrazione(200)).toStdString());
    const std::string mancante = cartella_.filePath("non_ce").toStdString();
    try {
        leggi_accelerogramma(sessione_prova, mancante);
        QFAIL("un file mancante deve dare errore");
    } catch (const errore_lettura& e) {
        const QString testo = QString::fromUtf8(e.what());
        QVERIFY2(testo.contains(QString::fromStdString(mancante)), e.what());
        QVERIFY2(testo.contains("non esiste"), e.what());
    }
    QCOMPARE(int(unit_ondalia.num_punti), 1200);
    QCOMPARE(int(unit_ondalia.num_pagine), 2);
}

void tst_registrazione::cartella_al_posto_del_file()
{
    leggi_accelerogramma(sessione_prova, scrivi(file_registrazione(200)).toStdString());
    QVERIFY_THROWS_EXCEPTION(errore_lettura, leggi_accelerogramma(sessione_prova, cartella_.path().toStdString()));
    QCOMPARE(int(unit_ondalia.num_pagine), 2);
}

void tst_registrazione::oltre_5000_campioni_si_ferma()
{
    const auto esito = leggi_accelerogramma(sessione_prova, scrivi(file_registrazione(900)).toStdString());
    QVERIFY(!esito.empty());
    QCOMPARE(int(unit_ondalia.num_punti), 5000);
    QCOMPARE(int(unit_ondalia.num_pagine), 6);
    QCOMPARE(unit_ondalia.tempo[5000], 833 * 0.06 + 0.01);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, unit_ondalia.tempo[5001]);
}

void tst_registrazione::percorso_fisso_senza_maiuscole()
{
    qunsetenv("ONDALIA_DATI");
    scrivi("x", "01_Codroipo");
    const std::filesystem::path cartella = cartella_.path().toStdString();
    QCOMPARE(QString::fromStdString(percorso_fisso("l:\\01_codroipo", cartella)),
             cartella_.filePath("01_Codroipo"));
    QCOMPARE(QString::fromStdString(percorso_fisso("l:\\assente", cartella)),
             cartella_.filePath("assente"));
}

void tst_registrazione::percorso_fisso_da_ondalia_dati()
{
    QTemporaryDir dati;
    QFile(dati.filePath("help.rtf")).open(QIODevice::WriteOnly);
    qputenv("ONDALIA_DATI", dati.path().toLocal8Bit());
    const auto percorso = percorso_fisso("l:\\help.rtf", "/programma/che/non/esiste");
    qunsetenv("ONDALIA_DATI");
    QCOMPARE(QString::fromStdString(percorso), dati.filePath("help.rtf"));
}

void tst_registrazione::percorso_della_voce()
{
    QCOMPARE(QString::fromStdString(percorso_registrazione("/opt/calc", elenco_registrazioni[2])),
             QString("/opt/calc/03_Tolmezzo"));
    QCOMPARE(QString::fromStdString(std::string(elenco_registrazioni[21])), QString("22_Bagnoli"));
}

QTEST_APPLESS_MAIN(tst_registrazione)
#include "tst_registrazione.moc"
