// The yielding spring from the command line: the response's CSV and summary, the inelastic
// spectra's CSV and the refusals, against the core computing the same here.
#include "programma.h"

#include "core/calcolo.h"
#include "core/calcolo_anelastico.h"
#include "core/resistenza_molla.h"
#include "core/lettura_file.h"
#include "core/spettro_anelastico.h"
#include "core/testo_csv.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The thirteen columns of calcola's response CSV for an elastic spring. The yielding run expects
// Fs_N and Ey_J after them, so field 13 is Fs_N and field 14 is Ey_J.
const QString colonne_risposta = "t_s,ag_g,y_m,v_m_s,Fin_N,Fel_N,Fvis_N,Fest_N,RES_N,Ek_J,Es_J,Ed_J,Ei_J";
// m = 100 kg, T = 0.5 s, 5 %.
const QStringList oscillatore{"--massa", "100", "--rigidezza", "15791.367", "--smorzamento", "125.664"};

// Core parameters matching `oscillatore` and --schema newmark-media, so a run computed here
// compares with the command line's. The two zero fields stay zero, and callers change only the
// spring law.
parametri parametri_oscillatore(legame_molla molla)
{
    parametri p{100.0, 15791.367, 125.664, 0.0, 0.0, schema_integrazione::newmark_media};
    p.molla = molla;
    return p;
}

// Formats v through the core's CSV number writer with its flag false. An expected field is then
// compared as text produced the same way the program produces it, not parsed back.
QString numero(double v)
{
    std::string testo;
    aggiungi_numero_csv(testo, v, false);
    return QString::fromStdString(testo);
}

} // namespace

// Each slot runs the built program as a separate process and checks its exit status, standard
// output and standard error. Values computed in-process by the core serve as the reference.
class tst_riga_comando_snervamento : public QObject {
    Q_OBJECT

private slots:
    void init();
    void csv_della_risposta_con_fs_ed_ey();
    void riepilogo_dopo_le_sedici_righe_con_r();
    void spettro_a_duttilita_costante_uguale_al_nucleo();
    void duttilita_non_raggiunta_riga_vuota_e_periodo();
    void spettro_a_resistenza_costante_per_registrazione();
    void rifiuti_in_una_riga_data();
    void rifiuti_in_una_riga();
    void grafici_del_legame_data();
    void grafici_del_legame();

private:
    // Runs the program with the temporary directory as its working directory, so bare names such
    // as forte.txt resolve there and written graphs land there.
    esito_processo esegui_qui(const QStringList& argomenti)
    {
        return esegui(programma, argomenti, lavoro_->path(), senza_display());
    }
    registrazione letta(const QString& nome) const
    {
        return leggi_registrazione(lavoro_->filePath(nome).toStdString());
    }

    // Recreated by init before every test function and every data row, so each case starts from
    // the same two records and sees no files left by another case.
    std::unique_ptr<QTemporaryDir> lavoro_;
};

void tst_riga_comando_snervamento::init()
{
    lavoro_ = std::make_unique<QTemporaryDir>();
    scrivi(lavoro_->filePath("forte.txt"), file_registrazione(200, 0.8));
    scrivi(lavoro_->filePath("media.txt"), file_registrazione(150, 0.6));
}

// The two columns after the elastic ones, row by row the core's F_s = −Fel and E_y.
void tst_riga_comando_snervamento::csv_della_risposta_con_fs_ed_ey()
{
    const esito_processo e = esegui_qui(QStringList{"calcola"} + oscillatore +
                                        QStringList{"--schema", "newmark-media", "--legame", "bilineare",
                                                    "--incrudimento", "0.1", "--snervamento", "600", "--csv", "-",
                                                    "forte.txt"});
    QCOMPARE(e.stato, 0);
    const parametri p = parametri_oscillatore({legame::bilineare, 600.0, 0.1});
    const registrazione r = letta("forte.txt");
    // The expected text is the core's whole CSV for the same record and parameters, so the
    // program's output must match it byte for byte.
    const QString atteso = QString::fromStdString(testo_csv(r, calcola(r, p), p, false));
    QCOMPARE(e.uscita.section('\n', 0, 0), colonne_risposta + ",Fs_N,Ey_J");
    QCOMPARE(e.uscita, atteso);
    const QStringList riga = e.uscita.section('\n', 300, 300).split(',');
    QCOMPARE(riga[13], numero(-riga[5].toDouble()));
}

// R = 4: F_y is a quarter of the elastic run's peak force, said in the block after the
// summary's sixteen lines.
void tst_riga_comando_snervamento::riepilogo_dopo_le_sedici_righe_con_r()
{
    const esito_processo e = esegui_qui(QStringList{"calcola"} + oscillatore +
                                        QStringList{"--schema", "newmark-media", "--legame", "elastoplastico",
                                                    "--riduzione", "4", "forte.txt"});
    QCOMPARE(e.stato, 0);
    // section with start 1 keeps everything after the first "\n----\n" separator. After splitting,
    // index 16 is the first line past the block's sixteen summary lines.
    const QStringList blocco = e.uscita.section("\n----\n", 1).split('\n');
    const registrazione r = letta("forte.txt");
    // An empty legame_molla gives the elastic run, whose peak spring force is F0. Fy = F0/4 with
    // hardening 0.0 reproduces what --riduzione 4 asks of the program.
    const double f0 = forza_elastica_massima(r, parametri_oscillatore({}));
    const risposta x = calcola(r, parametri_oscillatore({legame::elastoplastico, f0 / 4, 0.0}));
    QVERIFY(blocco[16].startsWith("legame elastoplastico: Fy = "));
    QVERIFY2(blocco[17].startsWith("F0 elastica = " + QString::number(f0, 'f', 1) + " N, R = F0/Fy = 4.000"),
             qPrintable(blocco[17]));
    // Ductility is printed with three decimals, right-justified to nine characters after the '='.
    QCOMPARE(blocco[18], "duttilità mu      =" + QString::number(x.snervamento->duttilita, 'f', 3).rightJustified(9));
    QVERIFY(blocco[19].startsWith("escursioni plast. ="));
    QVERIFY(blocco[21].startsWith("energia Ey [J]    ="));
}

void tst_riga_comando_snervamento::spettro_a_duttilita_costante_uguale_al_nucleo()
{
    const esito_processo e =
        esegui_qui({"spettro", "--duttilita", "2,4", "--periodi", "0.3,1", "--legame", "clough", "--incrudimento",
                    "0.05", "forte.txt"});
    QCOMPARE(e.stato, 0);
    // Two periods × two ductilities at the default 5 % damping give four rows. The header and the
    // empty string after the final newline make six.
    const QStringList righe = e.uscita.split('\n');
    QCOMPARE(righe[0], "T_s,xi_pct,mu,Ay_g,Dy_m,Dm_m,Ru,mu_raggiunta");
    QCOMPARE(righe.size(), 6);
    const double periodi[] = {0.3, 1.0}, xi[] = {0.05}, mu[] = {2.0, 4.0};
    const spettro_duttilita s = calcola_spettro_duttilita(letta("forte.txt"), periodi, xi, mu, {legame::clough, 0.05});
    // Row 4 reads T = 1, ξ = 5, μ = 4, so periods vary slowest and ductilities fastest. With a
    // single damping value, the matching core entry is damping 0, period 1, ductility 1.
    const valori_duttilita& v = s.valore(0, 1, 1);
    QCOMPARE(righe[4], "1,5,4," + numero(v.ay) + "," + numero(v.dy) + "," + numero(v.dm) + "," +
                           numero(v.riduzione) + "," + numero(v.duttilita));
}

void tst_riga_comando_snervamento::duttilita_non_raggiunta_riga_vuota_e_periodo()
{
    const esito_processo e = esegui_qui({"spettro", "--duttilita", "100000", "--periodi", "3", "forte.txt"});
    QCOMPARE(e.stato, 0);
    // An unreached ductility still exits with status 0. Its row keeps T, ξ and μ (100000 printed
    // as 1e+05) and leaves the five result fields empty, while the reason goes to standard error.
    QCOMPARE(e.uscita, "T_s,xi_pct,mu,Ay_g,Dy_m,Dm_m,Ru,mu_raggiunta\n3,5,1e+05,,,,,\n");
    QCOMPARE(e.errori, "ondalia: T = 3.000 s, ξ = 5.000 %: nessuna resistenza raggiunge μ = 100000.000 (fino a R = "
                       "100.000).\n");
}

void tst_riga_comando_snervamento::spettro_a_resistenza_costante_per_registrazione()
{
    const esito_processo e =
        esegui_qui({"spettro", "--riduzione", "2,4", "--periodi", "0.5", "--xi", "2", "forte.txt", "media.txt"});
    QCOMPARE(e.stato, 0);
    // With two records each row starts with the record's name. One period and R = 2, 4 give rows
    // 1–2 for forte.txt and rows 3–4 for media.txt, so row 4 is media.txt at R = 4, which is the
    // core's mu[1].
    const QStringList righe = e.uscita.split('\n');
    QCOMPARE(righe[0], "registrazione,T_s,xi_pct,R,mu");
    const double periodi[] = {0.5}, xi[] = {0.02}, rid[] = {2.0, 4.0};
    // No --legame was given on the command line, so the reference uses elastoplastico with zero
    // hardening.
    const spettro_resistenza s =
        calcola_spettro_resistenza(letta("media.txt"), periodi, xi, rid, {legame::elastoplastico, 0.0});
    QCOMPARE(righe[4], "media.txt,0.5,2,4," + numero(s.mu[1]));
}

void tst_riga_comando_snervamento::rifiuti_in_una_riga_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("parola");
    const QStringList calcola{"calcola", "--legame", "bilineare"};
    QTest::newRow("Fy zero") << calcola + QStringList{"--snervamento", "0"} << "snervamento";
    QTest::newRow("Fy negative") << calcola + QStringList{"--snervamento", "-5"} << "snervamento";
    QTest::newRow("alfa 1") << calcola + QStringList{"--snervamento", "5", "--incrudimento", "1"} << "incrudimento";
    QTest::newRow("R below 1") << calcola + QStringList{"--riduzione", "0.9"} << "riduzione R";
    // bilineare with neither --snervamento nor --riduzione.
    QTest::newRow("no strength") << calcola << "serve la resistenza";
    QTest::newRow("two strengths") << calcola + QStringList{"--riduzione", "2", "--snervamento", "4"} << "una sola";
    QTest::newRow("elastic with Fy") << QStringList{"calcola", "--legame", "elastico", "--snervamento", "5"}
                                     << "valgono solo con";
    QTest::newRow("exact scheme") << calcola + QStringList{"--snervamento", "5", "--schema", "esatto"} << "esatto";
    QTest::newRow("mu below 1") << QStringList{"spettro", "--duttilita", "2,0.5"} << "duttilità";
    QTest::newRow("elastic spectrum with legame") << QStringList{"spettro", "--legame", "clough"} << "anelastici";
    QTest::newRow("ductility and R") << QStringList{"spettro", "--duttilita", "2", "--riduzione", "2"}
                                     << "si escludono";
}

void tst_riga_comando_snervamento::rifiuti_in_una_riga()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, parola);
    // Every row gets forte.txt appended. A refusal means status 1, nothing on standard output, and
    // exactly one line on standard error containing the row's keyword.
    const esito_processo e = esegui_qui(argomenti + QStringList{"forte.txt"});
    QCOMPARE(e.stato, 1);
    QVERIFY(e.uscita.isEmpty());
    QCOMPARE(e.errori.count('\n'), 1);
    QVERIFY2(e.errori.contains(parola), qPrintable(e.errori));
}

void tst_riga_comando_snervamento::grafici_del_legame_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pagine");
    QTest::addColumn<QString>("testo");
    const QStringList r3{"--legame", "bilineare", "--incrudimento", "0.1", "--riduzione", "3"};
    // Without --tutte only the first page is written, to a name ending in _pagina1. With --tutte
    // every page goes into one file.
    QTest::newRow("7: the balance with E_y") << QStringList{"grafico", "7"} + r3 << "forte_grafico7_pagina1.pdf" << 1
                                             << "marrone isteretica Ey";
    QTest::newRow("8: the loop on one page") << QStringList{"grafico", "8", "--tutte"} + r3 << "forte_grafico8.pdf"
                                             << 1 << "rosso le rette di snervamento";
    QTest::newRow("9: displacement and u_y") << QStringList{"grafico", "9", "--tutte", "--legame", "clough",
                                                            "--snervamento", "800"}
                                             << "forte_grafico9.pdf" << 2 << "rosso +-uy";
    QTest::newRow("constant-ductility spectrum")
        << QStringList{"spettro", "--duttilita", "2,4", "--periodi", "0.1:2:12", "--ag", "0.25", "--f0", "2.4",
                       "--tc", "0.3", "--q", "3", "--formato", "pdf"}
        << "forte_duttilita.pdf" << 3 << "grigio R(mu) del metodo N2";
}

void tst_riga_comando_snervamento::grafici_del_legame()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, file);
    QFETCH(int, pagine);
    QFETCH(QString, testo);
    // The program prints the name of the file it wrote. The page count and the text extracted from
    // that file confirm which graph was drawn.
    const esito_processo e = esegui_qui(argomenti + QStringList{"forte.txt"});
    QVERIFY2(e.stato == 0, qPrintable(e.errori));
    QCOMPARE(e.uscita, file + "\n");
    QCOMPARE(pagine_pdf(lavoro_->filePath(file)), pagine);
    const QString letto = testo_pdf(lavoro_->filePath(file), "-raw");
    QVERIFY2(letto.contains(testo), qPrintable(letto));
}

QTEST_GUILESS_MAIN(tst_riga_comando_snervamento)
#include "tst_riga_comando_snervamento.moc"
