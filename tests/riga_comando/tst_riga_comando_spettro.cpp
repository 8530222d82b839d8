/*
 * Runs the built program's spettro, grafico, calcola and moto-libero commands as separate
 * processes in a temporary directory. It checks exit status, standard output and standard error
 * against literal text or against the core library computing the same thing in-process. init
 * writes five synthetic records before each test function and each data row, so every case starts
 * from the same files. The anonymous-namespace helpers split the program's CSV into rows and
 * fields and parse each field strictly in the C locale. They also compare doubles by bit pattern
 * wherever the output must equal the core's value exactly.
 */
#include "programma.h"

#include "core/calcolo.h"
#include "core/lettura_file.h"
#include "core/registrazione.h"
#include "core/reticolo.h"
#include "core/schemi.h"
#include "core/spettro.h"
#include "core/testo_csv.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Header of the spectrum CSV. With several records a leading registrazione column is added, and
// with a code spectrum a trailing Se_g, giving the 7, 8 or 9 fields the tests index into.
const QString colonne_spettro = "T_s,xi_pct,Sd_m,Sv_m_s,Sa_g,PSv_m_s,PSa_g";
const QString colonne_risposta = "t_s,ag_g,y_m,v_m_s,Fin_N,Fel_N,Fvis_N,Fest_N,RES_N,Ek_J,Es_J,Ed_J,Ei_J";
// ag = 0.1 g, F0 = 2.5, TC* = 0.3 s on soil A, T1: plateau 0.25 g from TB = 0.1 s
// to TC = 0.3 s, 0.075/T g to TD = 2 s, then 0.15/T² g.
const QStringList norma_semplice{"--ag", "0.1", "--f0", "2.5", "--tc", "0.3"};

// Lines of a text that ends in '\n'; one line that says so otherwise.
QStringList righe_di(const QString& testo)
{
    // A missing final newline yields a single marker line, which no expected header or row list
    // matches, so the failure names its cause.
    if (!testo.endsWith('\n'))
        return {"(manca l'a capo finale)"};
    // Dropping the last newline before splitting avoids a trailing empty element.
    return testo.left(testo.size() - 1).split('\n');
}

// The whole field as a double, read as the C locale reads it; NaN when it is not one.
double numero(const QString& campo)
{
    const std::string testo = campo.toStdString();
    double valore = 0.0;
    // from_chars ignores the locale, so "2,5" stops at the comma. The ptr check turns any such
    // partial parse into NaN, as an empty field also does.
    const auto esito = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (testo.empty() || esito.ec != std::errc{} || esito.ptr != testo.data() + testo.size())
        return std::numeric_limits<double>::quiet_NaN();
    return valore;
}

// QCOMPARE on doubles tolerates small differences. Comparing bit patterns demands the identical
// value and also tells 0 from -0.
std::uint64_t bit_di(double v) { return std::bit_cast<std::uint64_t>(v); }

// The rows of a CSV without its header, split at the commas.
QList<QStringList> campi_righe(const QString& csv)
{
    QList<QStringList> righe;
    // mid(1) drops the header.
    for (const QString& riga : righe_di(csv).mid(1))
        righe.append(riga.split(','));
    return righe;
}

QStringList con_estensione(QStringList nomi, const QString& estensione)
{
    for (QString& nome : nomi)
        nome += estensione;
    return nomi;
}

// The rows whose first field is `nome`, without it.
QList<QStringList> righe_di_nome(const QList<QStringList>& righe, const QString& nome)
{
    QList<QStringList> scelte;
    for (const QStringList& r : righe)
        if (r.front() == nome)
            scelte.append(r.mid(1));
    return scelte;
}

} // namespace

// ondalia spettro, graphs 5 to 7 and the response's CSV, from the command line.
class tst_riga_comando_spettro : public QObject {
    Q_OBJECT
private slots:
    void init();
    void intestazione_del_csv_data();
    void intestazione_del_csv();
    void riga_uguale_allo_spettro_calcolato_qui();
    void solo_campioni_come_lo_spettro_ai_campioni_data();
    void solo_campioni_come_lo_spettro_ai_campioni();
    void ordinata_di_norma_in_forma_chiusa_data();
    void ordinata_di_norma_in_forma_chiusa();
    void periodi_da_a_n_equidistanti_in_logaritmo();
    void piu_registrazioni_uguali_alle_corse_singole();
    void righe_della_media();
    void verifica_della_media_sullo_standard_error_data();
    void verifica_della_media_sullo_standard_error();
    void sito_dal_reticolo_accanto_al_programma();
    void sito_fuori_dal_reticolo_rifiutato();
    void errori_dello_spettro_data();
    void errori_dello_spettro();
    void grafico_dello_spettro_in_ogni_formato_data();
    void grafico_dello_spettro_in_ogni_formato();
    void grafici_5_6_7_data();
    void grafici_5_6_7();
    void grafico_5_con_solo_campioni();
    void csv_della_risposta_sullo_standard_output();
    void csv_italiano_nel_file_con_la_tabella();
    void verticale_uguale_con_il_suolo();
    void csv_del_moto_libero_data();
    void csv_del_moto_libero();
    void energie_della_risposta_dallo_stato();

private:
    // Runs the program with the temporary directory as working directory, so bare record names
    // resolve there and any graph is written there.
    esito_processo esegui_qui(const QStringList& argomenti)
    {
        return esegui(programma, argomenti, lavoro_->path(), senza_display());
    }
    QString in_lavoro(const QString& nome) const { return lavoro_->filePath(nome); }
    registrazione letta(const QString& nome) const { return leggi_registrazione(in_lavoro(nome).toStdString()); }

    std::unique_ptr<QTemporaryDir> lavoro_;
};

void tst_riga_comando_spettro::init()
{
    lavoro_ = std::make_unique<QTemporaryDir>();
    // Ground motions of 1.5 Hz: strong ones, weak ones, and none.
    scrivi(in_lavoro("forte.txt"), file_registrazione(200, 0.8));
    scrivi(in_lavoro("media.txt"), file_registrazione(150, 0.6));
    scrivi(in_lavoro("debole.txt"), file_registrazione(200, 0.02));
    scrivi(in_lavoro("debolissima.txt"), file_registrazione(180, 0.03));
    // A record with no samples, which spettro must refuse with "almeno due campioni".
    scrivi(in_lavoro("senza_campioni.txt"), file_registrazione(0, 0.0));
}

void tst_riga_comando_spettro::intestazione_del_csv_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("intestazione");
    QTest::addColumn<int>("righe");
    // Rows are damping values × periods × series, with one default damping value. With --media the
    // mean is an extra series, so 2 periods × (2 records + mean) = 6.
    QTest::newRow("una registrazione") << QStringList{"--periodi", "0.2,1", "forte.txt"} << colonne_spettro << 2;
    QTest::newRow("con lo spettro di norma")
        << (QStringList{"--xi", "2,5,10", "--periodi", "0.2,1"} + norma_semplice + QStringList{"forte.txt"})
        << colonne_spettro + ",Se_g" << 6;
    QTest::newRow("due registrazioni") << QStringList{"--periodi", "0.2,1", "forte.txt", "debole.txt"}
                                       << "registrazione," + colonne_spettro << 4;
    QTest::newRow("due con la media e la norma")
        << (QStringList{"--media", "--periodi", "0.2,1"} + norma_semplice + QStringList{"forte.txt", "debole.txt"})
        << "registrazione," + colonne_spettro + ",Se_g" << 6;
    // With no --periodi the program uses its own list of periods, which gives 301 rows.
    QTest::newRow("periodi della finestra") << QStringList{"forte.txt"} << colonne_spettro << 301;
}

void tst_riga_comando_spettro::intestazione_del_csv()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, intestazione);
    QFETCH(int, righe);
    const esito_processo e = esegui_qui(QStringList{"spettro"} + argomenti);
    QVERIFY2(e.stato == 0, qPrintable(e.errori));
    // Only the mean with a code spectrum has a verdict to tell.
    QCOMPARE(e.errori.isEmpty(), !argomenti.contains("--media"));
    const QStringList linee = righe_di(e.uscita);
    QCOMPARE(linee.front(), intestazione);
    // The output has one more line than data rows, for the header. Each line must have as many
    // commas as the header, so empty or extra fields are caught.
    QCOMPARE(linee.size(), righe + 1);
    const qsizetype colonne = intestazione.count(',');
    for (const QString& linea : linee)
        QCOMPARE(linea.count(','), colonne);
    QVERIFY(!e.uscita.contains('\r'));
}

void tst_riga_comando_spettro::riga_uguale_allo_spettro_calcolato_qui()
{
    const esito_processo e = esegui_qui({"spettro", "--periodi", "0.45", "--xi", "3", "forte.txt"});
    QCOMPARE(e.stato, 0);
    const QList<QStringList> righe = campi_righe(e.uscita);
    QCOMPARE(righe.size(), 1);
    // The program takes --xi in percent and writes ξ back in percent (3), while the core takes the
    // fraction 0.03.
    const spettro s = calcola_spettro(letta("forte.txt"), std::vector{0.45}, std::vector{0.03});
    const valori_spettro& v = s.valore(0, 0);
    const double attesi[] = {0.45, 3.0, v.sd, v.sv, v.sa, v.psv, v.psa};
    QCOMPARE(righe[0].size(), 7);
    // Each of the seven fields must read back as exactly the core's double.
    for (int c = 0; c < 7; ++c)
        QCOMPARE(bit_di(numero(righe[0][c])), bit_di(attesi[c]));
    // Near resonance the oscillator moves well beyond the ground: not a row of zeros.
    QVERIFY(v.psa > 0.8);
}

void tst_riga_comando_spettro::solo_campioni_come_lo_spettro_ai_campioni_data()
{
    QTest::addColumn<bool>("solo_campioni");
    QTest::newRow("tra i campioni") << false;
    QTest::newRow("--solo-campioni") << true;
}

// A period of two steps, where the sub-steps matter, and a long one, where they do not.
void tst_riga_comando_spettro::solo_campioni_come_lo_spettro_ai_campioni()
{
    QFETCH(bool, solo_campioni);
    const registrazione r = letta("forte.txt");
    // Twice the record's step: 0.02 s for the 0.01 s step of forte.txt. Printing it with 17
    // significant digits makes the program parse the same double the core gets.
    const double breve = 2.0 * (r.tempo[1] - r.tempo[0]);
    QStringList argomenti{"spettro", "--periodi", QString::number(breve, 'g', 17) + ",0.45", "forte.txt"};
    // Inserting at index 1 places the option right after the subcommand.
    if (solo_campioni)
        argomenti.insert(1, "--solo-campioni");
    const esito_processo e = esegui_qui(argomenti);
    QCOMPARE(e.stato, 0);
    const QList<QStringList> righe = campi_righe(e.uscita);
    QCOMPARE(righe.size(), 2);
    const auto dove = solo_campioni ? picchi_spettro::solo_campioni : picchi_spettro::tra_i_campioni;
    // s uses the mode under test and altro the other mode. The program's PSa (field 6) must equal
    // s bit for bit.
    const spettro s = calcola_spettro(r, std::vector{breve, 0.45}, std::vector{0.05}, 0, dove);
    const spettro altro = calcola_spettro(r, std::vector{breve, 0.45}, std::vector{0.05}, 0,
                                          solo_campioni ? picchi_spettro::tra_i_campioni : picchi_spettro::solo_campioni);
    for (std::size_t p = 0; p < 2; ++p)
        QCOMPARE(bit_di(numero(righe[static_cast<int>(p)][6])), bit_di(s.valore(0, p).psa));
    // The two modes must differ at the short period and coincide exactly at 0.45 s. This shows the
    // option reaches the core rather than being merely accepted.
    QVERIFY(s.valore(0, 0).psa != altro.valore(0, 0).psa);
    QCOMPARE(bit_di(s.valore(0, 1).psa), bit_di(altro.valore(0, 1).psa));
}

void tst_riga_comando_spettro::ordinata_di_norma_in_forma_chiusa_data()
{
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<double>("se");
    // Expected Se from norma_semplice: at T = 0 it is ag = 0.1, and 0.2 s lies on the 0.25
    // plateau. At 0.5 s it is 0.075/0.5 = 0.15, and at 3 s it is 0.15/3² ≈ 0.0167.
    QTest::newRow("T = 0: ag") << "0" << 0.1;
    QTest::newRow("sul plateau") << "0.2" << 0.25;
    QTest::newRow("tra TC e TD") << "0.5" << 0.15;
    QTest::newRow("oltre TD") << "3" << 0.15 / 9;
}

void tst_riga_comando_spettro::ordinata_di_norma_in_forma_chiusa()
{
    QFETCH(QString, periodo);
    QFETCH(double, se);
    const esito_processo e = esegui_qui(QStringList{"spettro", "--periodi", periodo} + norma_semplice +
                                        QStringList{"forte.txt"});
    QCOMPARE(e.stato, 0);
    const QList<QStringList> righe = campi_righe(e.uscita);
    QCOMPARE(righe.size(), 1);
    // Se_g is the last field. A tolerant QCOMPARE suffices because the expected values are
    // closed-form, not the core's.
    QCOMPARE(numero(righe[0].last()), se);
}

void tst_riga_comando_spettro::periodi_da_a_n_equidistanti_in_logaritmo()
{
    // 0.1:10:5 gives five periods with a constant ratio (10/0.1)^(1/4) = √10: 0.1, 0.316…, 1,
    // 3.16…, 10.
    const esito_processo e = esegui_qui({"spettro", "--periodi", "0.1:10:5", "forte.txt"});
    QCOMPARE(e.stato, 0);
    const QList<QStringList> righe = campi_righe(e.uscita);
    QCOMPARE(righe.size(), 5);
    QCOMPARE(numero(righe.front()[0]), 0.1);
    QCOMPARE(numero(righe.back()[0]), 10.0);
    for (int i = 1; i < righe.size(); ++i)
        QCOMPARE(numero(righe[i][0]) / numero(righe[i - 1][0]), std::sqrt(10.0));
}

void tst_riga_comando_spettro::piu_registrazioni_uguali_alle_corse_singole()
{
    const QStringList nomi{"debole.txt", "forte.txt", "media.txt"};
    const QStringList opzioni{"spettro", "--xi", "2,5", "--periodi", "0.05:3:41"};
    // The joint run must equal the single runs one after another, in the order the names are
    // given. Each row is prefixed with its record's name, under one header with a registrazione
    // column.
    const esito_processo insieme = esegui_qui(opzioni + nomi);
    QCOMPARE(insieme.stato, 0);
    QStringList attese{"registrazione," + colonne_spettro};
    for (const QString& nome : nomi) {
        const esito_processo sola = esegui_qui(opzioni + QStringList{nome});
        QCOMPARE(sola.stato, 0);
        const QStringList righe = righe_di(sola.uscita);
        // 2 damping values × 41 periods of data, plus the header.
        QCOMPARE(righe.size(), 1 + 2 * 41);
        for (const QString& riga : righe.mid(1))
            attese << nome + "," + riga;
    }
    QCOMPARE(righe_di(insieme.uscita), attese);
}

void tst_riga_comando_spettro::righe_della_media()
{
    const esito_processo e =
        esegui_qui({"spettro", "--media", "--xi", "5,10", "--periodi", "0.1:2:7", "forte.txt", "media.txt"});
    QCOMPARE(e.stato, 0);
    // No code spectrum was given, so there is no verdict and standard error stays empty.
    QCOMPARE(e.errori, QString());
    const QList<QStringList> righe = campi_righe(e.uscita);
    // 2 damping values × 7 periods = 14 rows for each of the two records and for the mean.
    QCOMPARE(righe.size(), 3 * 14);
    const QList<QStringList> a = righe_di_nome(righe, "forte.txt"), b = righe_di_nome(righe, "media.txt"),
                             media = righe_di_nome(righe, "media");
    QCOMPARE(media.size(), 14);
    // The mean's rows come last.
    QCOMPARE(righe.mid(28).front().front(), QString("media"));
    for (int i = 0; i < media.size(); ++i) {
        // A mean row shares T and ξ with the records' row at the same position. Each quantity from
        // Sd to PSa (fields 2–6 once the name is removed) must be the exact arithmetic mean of the
        // two records.
        QCOMPARE(media[i].mid(0, 2), a[i].mid(0, 2));
        for (int c = 2; c < 7; ++c)
            QCOMPARE(bit_di(numero(media[i][c])), bit_di((numero(a[i][c]) + numero(b[i][c])) / 2));
    }
}

void tst_riga_comando_spettro::verifica_della_media_sullo_standard_error_data()
{
    QTest::addColumn<QStringList>("registrazioni");
    QTest::addColumn<QString>("esito");
    QTest::newRow("moti forti: superata") << QStringList{"forte.txt", "media.txt"} << "superata";
    QTest::newRow("moti deboli: non superata") << QStringList{"debole.txt", "debolissima.txt"} << "non superata";
}

// The verdict names the least PSa/Se of the mean over 0.15-2 s and where it is.
void tst_riga_comando_spettro::verifica_della_media_sullo_standard_error()
{
    QFETCH(QStringList, registrazioni);
    QFETCH(QString, esito);
    const esito_processo e = esegui_qui(QStringList{"spettro", "--media", "--periodi", "0.1:3:60"} + norma_semplice +
                                        registrazioni);
    QCOMPARE(e.stato, 0);
    // The verdict must be the whole of standard error, a single line matched from start to end.
    const QRegularExpression forma(R"(^verifica NTC 2018 §3\.2\.3\.6 tra 0\.15 e 2 s: (superata|non superata) )"
                                   R"(\(minimo PSa/Se = (\d\.\d\d) a T = (\S+) s\)\n$)");
    const auto riga = forma.match(e.errori);
    QVERIFY2(riga.hasMatch(), qPrintable(e.errori));
    QCOMPARE(riga.captured(1), esito);

    // Recomputes the least PSa/Se (fields 6 and 7 once the name is removed) over the mean's rows
    // between 0.15 and 2 s. The strict < keeps the first period on ties.
    double minimo = std::numeric_limits<double>::infinity(), dove = 0.0;
    for (const QStringList& r : righe_di_nome(campi_righe(e.uscita), "media")) {
        const double periodo = numero(r[0]);
        if (periodo >= 0.15 && periodo <= 2.0 && numero(r[6]) / numero(r[7]) < minimo) {
            minimo = numero(r[6]) / numero(r[7]);
            dove = periodo;
        }
    }
    // The verdict passes from 0.9 up. The ratio is printed truncated, not rounded, to two
    // decimals: 0.897 shows as 0.89, so a failed verdict never shows 0.90.
    QCOMPARE(minimo >= 0.9, esito == "superata");
    QCOMPARE(riga.captured(2), QString::number(std::floor(minimo * 100) / 100, 'f', 2));
    // The period is printed with three significant digits.
    QCOMPARE(riga.captured(3), QString::number(dove, 'g', 3));
    // Standard output stays CSV alone.
    for (const QString& linea : righe_di(e.uscita))
        QCOMPARE(linea.count(','), 8);
}

void tst_riga_comando_spettro::sito_dal_reticolo_accanto_al_programma()
{
    // --xi 10 reaches the code spectrum too, which is why the reference below is built with
    // damping 0.10.
    const esito_processo e = esegui_qui({"spettro", "--periodi", "0,0.3,1.2", "--xi", "10", "--sito", "45.07,7.69",
                                         "--tr", "975", "--suolo", "c", "--topografia", "T2", "--quota", "0.5",
                                         "forte.txt"});
    QVERIFY2(e.stato == 0, qPrintable(e.errori));
    // The reference reads the grid file from the directory holding the program. Se (field 7, with
    // no name column for a single record) must equal the core's ordinate bit for bit at all three
    // periods, 0 included.
    const std::string griglia =
        leggi_file(QFileInfo(programma).dir().filePath("reticolo_parametri_spettrali.csv").toStdString());
    const spettro_norma norma =
        spettro_ntc_orizzontale(parametri_al_sito(leggi_reticolo(griglia), 45.07, 7.69, 975),
                                categoria_sottosuolo::C, categoria_topografica::T2, 0.5, 0.10);
    const QList<QStringList> righe = campi_righe(e.uscita);
    QCOMPARE(righe.size(), 3);
    for (const QStringList& r : righe)
        QCOMPARE(bit_di(numero(r[7])), bit_di(ordinata(norma, numero(r[0]))));
}

void tst_riga_comando_spettro::sito_fuori_dal_reticolo_rifiutato()
{
    const esito_processo e = esegui_qui({"spettro", "--sito", "39.2,9.1", "forte.txt"});
    // A site outside the grid's complete cells is refused with status 1 before any CSV reaches
    // standard output.
    QCOMPARE(e.stato, 1);
    QCOMPARE(e.uscita, QString());
    QVERIFY2(e.errori.startsWith("ondalia: Il sito (lat 39.2000, lon 9.1000) non cade in una maglia completa "
                                 "del reticolo di riferimento"),
             qPrintable(e.errori));
    QCOMPARE(e.errori.count('\n'), 1);
}

void tst_riga_comando_spettro::errori_dello_spettro_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("messaggio");
    const QString aiuto = " (ondalia --help per l'aiuto)";
    QTest::newRow("smorzamento di 100 %") << QStringList{"spettro", "--xi", "5,100", "forte.txt"}
                                          << "Lo smorzamento va dato in per cento, da 0 a meno di 100, non 100.";
    QTest::newRow("smorzamento mancante") << QStringList{"spettro", "--xi", "5,,7", "forte.txt"}
                                          << "Manca un valore dello smorzamento in \"5,,7\".";
    // Errors found while handling a record are prefixed with that record's name, here forte.txt.
    QTest::newRow("periodo sotto il millesimo") << QStringList{"spettro", "--periodi", "0.0001", "forte.txt"}
                                                << "forte.txt: I periodi dello spettro devono essere 0 oppure almeno "
                                                   "0,001 s.";
    QTest::newRow("N non intero") << QStringList{"spettro", "--periodi", "0.1:2:2.5", "forte.txt"}
                                  << "N, il numero dei periodi di DA:A:N, deve essere un intero da 2 a 100000.";
    QTest::newRow("DA:A senza N") << QStringList{"spettro", "--periodi", "0.1:2", "forte.txt"}
                                  << "I periodi in scala logaritmica vanno dati come DA:A:N (per esempio 0.05:4:100).";
    QTest::newRow("periodi alla rovescia")
        << QStringList{"spettro", "--periodi", "2:0.1:5", "forte.txt"}
        << "Per i periodi in scala logaritmica servono 0 < da < a e almeno due punti.";
    QTest::newRow("registrazione senza campioni") << QStringList{"spettro", "senza_campioni.txt"}
                                                  << "senza_campioni.txt: Per lo spettro servono almeno due campioni.";
    QTest::newRow("suolo sconosciuto") << QStringList{"spettro", "--suolo", "F", "forte.txt"}
                                       << "categoria di sottosuolo sconosciuta \"F\": A, B, C, D ed E" + aiuto;
    QTest::newRow("norma sconosciuta")
        << QStringList{"spettro", "--norma", "ntc2008", "forte.txt"}
        << "norma sconosciuta \"ntc2008\": ntc2018, ntc2018-verticale, ec8-1 ed ec8-2" + aiuto;
    QTest::newRow("suolo senza norma")
        << QStringList{"spettro", "--suolo", "B", "forte.txt"}
        << "--f0, --tc, --tr, --suolo, --topografia e --quota valgono solo con uno spettro di norma "
           "(--norma, --sito o --ag).";
    QTest::newRow("NTC senza TC*") << QStringList{"spettro", "--ag", "0.1", "--f0", "2.5", "forte.txt"}
                                   << "Per lo spettro delle NTC 2018 servono --ag, --f0 e --tc, oppure --sito.";
    QTest::newRow("sito e ag insieme") << QStringList{"spettro", "--sito", "45,7", "--ag", "0.2", "forte.txt"}
                                       << "--ag, --f0 e --tc non vanno con --sito, che li prende dal reticolo.";
    QTest::newRow("EC8 con il sito")
        << QStringList{"spettro", "--norma", "ec8-1", "--sito", "45,7", "forte.txt"}
        << "--sito, --tr, --f0, --tc, --topografia e --quota valgono per le NTC 2018, non per l'EN 1998-1.";
    QTest::newRow("periodo di ritorno oltre il reticolo")
        << QStringList{"spettro", "--sito", "45.07,7.69", "--tr", "5000", "forte.txt"}
        << "Il periodo di ritorno deve essere compreso tra 30 e 2475 anni, l'intervallo coperto dal reticolo di "
           "riferimento.";
    QTest::newRow("media di una registrazione") << QStringList{"spettro", "--media", "forte.txt"}
                                                << "--media vuole almeno due registrazioni" + aiuto;
    QTest::newRow("grafico di due senza media")
        << QStringList{"spettro", "--formato", "pdf", "forte.txt", "debole.txt"}
        << "il grafico mostra lo spettro di una registrazione, o con --media la media di più registrazioni" + aiuto;
    QTest::newRow("quinta pagina") << QStringList{"spettro", "--pagina", "5", "-o", "s.png", "forte.txt"}
                                   << "lo spettro ha quattro pagine, PSa, Sa, Sd e Sv: la pagina 5 non c'è" + aiuto;
    QTest::newRow("verifica alla rovescia")
        << QStringList{"spettro", "--verifica", "2:0.15", "forte.txt"}
        << "L'intervallo della verifica va dato come DA:A in secondi, con 0 <= DA < A (per esempio 0.15:2).";
    QTest::newRow("periodo con la virgola decimale")
        << QStringList{"spettro", "--periodi", "0.1:2,5:10", "forte.txt"}
        << "Il valore dei periodi non è un numero: \"2,5\" (il separatore decimale è il punto).";
    // irregolare.txt is copied in by the test body for every row. Because it is the second record,
    // the error shows it is checked too and named in the message.
    QTest::newRow("passo non costante, con il nome")
        << QStringList{"spettro", "forte.txt", "irregolare.txt"}
        << "irregolare.txt: Lo spettro richiede un passo costante: tra i campioni 3 e 4 passano 0.020000 s invece "
           "di 0.010000 s.";
    QTest::newRow("quinta pagina del grafico 5") << QStringList{"grafico", "5", "--pagina", "5", "forte.txt"}
                                                 << "la pagina 5 non c'è: lo spettro ha 4 pagine";
    QTest::newRow("asse del grafico 5 oltre 10 s")
        << QStringList{"grafico", "5", "--periodo-max", "12", "forte.txt"}
        << "Il periodo massimo dell'asse va da 0.1 a 10 s.";
    QTest::newRow("EC8 senza ag al grafico 5") << QStringList{"grafico", "5", "--norma", "ec8-1", "forte.txt"}
                                               << "Per lo spettro dell'EN 1998-1 serve --ag, l'accelerazione di "
                                                  "progetto su suolo A in g.";
    // --periodo-max belongs to grafico 5; spettro rejects it as an unknown option.
    QTest::newRow("periodo massimo a spettro") << QStringList{"spettro", "--periodo-max", "6"}
                                               << "opzione sconosciuta per spettro: --periodo-max" + aiuto;
    QTest::newRow("csv di due registrazioni")
        << QStringList{"calcola", "--csv", "-", "forte.txt", "debole.txt"}
        << "con --csv una registrazione per volta: \"debole.txt\" è di troppo" + aiuto;
    QTest::newRow("csv in due forme") << QStringList{"calcola", "--csv", "a.csv", "--csv-it", "b.csv"}
                                      << "--csv e --csv-it si escludono: un solo file CSV per volta" + aiuto;
    QTest::newRow("csv a confronta") << QStringList{"confronta", "--csv", "-"}
                                     << "opzione sconosciuta per confronta: --csv" + aiuto;
    QTest::newRow("xi a calcola") << QStringList{"calcola", "--xi", "5"} << "opzione sconosciuta per calcola: --xi" + aiuto;
}

void tst_riga_comando_spettro::errori_dello_spettro()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, messaggio);
    // The copy runs for every row. init gives each row a fresh directory, and QFile::copy does not
    // overwrite an existing file, so the copy succeeds each time.
    QVERIFY(QFile::copy(QStringLiteral(ONDALIA_FIXTURE_DIR) + "/passo_non_uniforme.txt", in_lavoro("irregolare.txt")));
    const esito_processo e = esegui_qui(argomenti);
    QCOMPARE(e.stato, 1);
    // Each refusal is exactly one line, prefixed with the program name, with nothing on standard
    // output.
    QCOMPARE(e.errori, "ondalia: " + messaggio + "\n");
    QCOMPARE(e.uscita, QString());
}

void tst_riga_comando_spettro::grafico_dello_spettro_in_ogni_formato_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<int>("pagine");  // of a PDF
    QTest::addColumn<QString>("testo");  // in a PDF
    // Without -o, PNG and DXF write one file per page, named after the record with a _pagina
    // suffix, while PDF gathers the four pages in one file.
    const QStringList quattro{"forte_spettro_pagina1", "forte_spettro_pagina2", "forte_spettro_pagina3",
                              "forte_spettro_pagina4"};
    QTest::newRow("pdf delle quattro grandezze")
        << (QStringList{"--formato", "pdf"} + norma_semplice + QStringList{"forte.txt"})
        << QStringList{"forte_spettro.pdf"} << 4 << "NTC 2018 orizzontale, suolo A, T1";
    QTest::newRow("pdf di una pagina da -o") << QStringList{"--pagina", "3", "-o", "sd.pdf", "forte.txt"}
                                             << QStringList{"sd.pdf"} << 1 << "Sd [mm] spostamento relativo";
    QTest::newRow("pdf della media con la fascia")
        << (QStringList{"--media", "--xi", "2,5", "-o", "m.pdf"} + norma_semplice +
            QStringList{"forte.txt", "media.txt"})
        << QStringList{"m.pdf"} << 4 << "media di 2 registrazioni";
    QTest::newRow("png") << QStringList{"--formato", "png", "forte.txt"} << con_estensione(quattro, ".png") << 0
                         << QString();
    QTest::newRow("svg di una pagina") << QStringList{"--pagina", "2", "-o", "sa.svg", "forte.txt"}
                                       << QStringList{"sa.svg"} << 0 << QString();
    QTest::newRow("dxf") << QStringList{"--formato", "dxf", "forte.txt"}
                         << con_estensione(quattro, ".dxf") << 0 << QString();
    QTest::newRow("plo") << QStringList{"--formato", "plo", "--pagina", "4", "forte.txt"}
                         << QStringList{"forte_spettro_pagina4.plo"} << 0 << QString();
    QTest::newRow("lst") << QStringList{"-o", "linee.lst", "--pagina", "1", "forte.txt"} << QStringList{"linee.lst"}
                         << 0 << QString();
    QTest::newRow("csv in un file") << QStringList{"-o", "s.csv", "forte.txt"} << QStringList{"s.csv"} << 0
                                    << QString();
}

void tst_riga_comando_spettro::grafico_dello_spettro_in_ogni_formato()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QStringList, file);
    QFETCH(int, pagine);
    QFETCH(QString, testo);
    const esito_processo e = esegui_qui(QStringList{"spettro"} + argomenti);
    QVERIFY2(e.stato == 0, qPrintable(e.errori));
    QCOMPARE(e.errori.isEmpty(), !argomenti.contains("--media"));
    // Lists every output name any row can produce, so a stray extra file fails the comparison.
    // Sorted, the list must equal the row's own, which is written in sorted order.
    QStringList presenti = QDir(lavoro_->path()).entryList({"*_spettro*", "sd.pdf", "m.pdf", "sa.svg", "linee.lst",
                                                            "s.csv"},
                                                           QDir::Files | QDir::Hidden);
    presenti.sort();
    QCOMPARE(presenti, file);
    for (const QString& nome : file) {
        const QString percorso = in_lavoro(nome);
        const QString estensione = QFileInfo(nome).suffix();
        // Every file must exceed 100 bytes; further checks depend on the format.
        QVERIFY(QFileInfo(percorso).size() > 100);
        if (estensione == "pdf") {
            QCOMPARE(pagine_pdf(percorso), pagine);
            QVERIFY2(testo_pdf(percorso).contains(testo), qPrintable(testo_pdf(percorso)));
        } else if (estensione == "png") {
            QCOMPARE(QImage(percorso).size(), QSize(1280, 1024));
        } else if (estensione == "svg") {
            QVERIFY(QSvgRenderer(percorso).isValid());
        } else if (estensione == "csv") {
            QFile csv(percorso);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            QCOMPARE(csv.readLine(), (colonne_spettro + "\n").toUtf8());
        }
    }
    // The graphs' names on standard output; the CSV's file speaks for itself.
    QCOMPARE(e.uscita, file.front().endsWith(".csv") ? QString() : file.join('\n') + "\n");
}

void tst_riga_comando_spettro::grafici_5_6_7_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pagine");
    QTest::addColumn<QString>("testo");
    // --tutte writes every page of the graph to one PDF. --pagina 1, or no page option, writes one
    // page with _pagina1 in the name.
    QTest::newRow("5: le quattro grandezze") << QStringList{"5", "--tutte"} << "forte_grafico5.pdf" << 4
                                             << "Sv [m/s] velocità relativa";
    QTest::newRow("5: il segno dell'oscillatore") << QStringList{"5", "--pagina", "1"} << "forte_grafico5_pagina1.pdf"
                                                  << 1 << "Calcola, schema eulero-semi-implicito";
    // Graph 6 shows the scheme chosen with --schema in red against the exact one in blue. Without
    // --schema, the red scheme is eulero-semi-implicito.
    QTest::newRow("6: lo schema di --schema") << QStringList{"6", "--schema", "newmark-lineare"}
                                              << "forte_grafico6_pagina1.pdf" << 1
                                              << "rosso newmark-lineare, blu esatto";
    QTest::newRow("6: tutte le pagine di tempo") << QStringList{"6", "--tutte"} << "forte_grafico6.pdf" << 2
                                                 << "rosso eulero-semi-implicito";
    QTest::newRow("7: il bilancio") << QStringList{"7"} << "forte_grafico7_pagina1.pdf" << 1 << "ENERGIE [J]";
}

void tst_riga_comando_spettro::grafici_5_6_7()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, file);
    QFETCH(int, pagine);
    QFETCH(QString, testo);
    const esito_processo e = esegui_qui(QStringList{"grafico"} + argomenti + QStringList{"forte.txt"});
    QVERIFY2(e.stato == 0, qPrintable(e.errori));
    QCOMPARE(e.uscita, file + "\n");
    QCOMPARE(pagine_pdf(in_lavoro(file)), pagine);
    const QString letto = testo_pdf(in_lavoro(file), "-raw");
    QVERIFY2(letto.contains(testo), qPrintable(letto));
}

// The session takes --solo-campioni to graph 5: the window's shortest periods,
// 0.02 to 0.1 s on this 0.01 s record, lose the peaks between the samples.
void tst_riga_comando_spettro::grafico_5_con_solo_campioni()
{
    // The same page is written twice as a line list, once with --solo-campioni, and the two files
    // must differ.
    for (const QString file : {"tra.lst", "solo.lst"}) {
        QStringList argomenti{"grafico", "5", "--pagina", "2", "-o", file, "forte.txt"};
        if (file == "solo.lst")
            argomenti.insert(2, "--solo-campioni");
        const esito_processo e = esegui_qui(argomenti);
        QVERIFY2(e.stato == 0, qPrintable(e.errori));
    }
    QFile tra(in_lavoro("tra.lst")), solo(in_lavoro("solo.lst"));
    QVERIFY(tra.open(QIODevice::ReadOnly) && solo.open(QIODevice::ReadOnly));
    QVERIFY(tra.size() > 0);
    QVERIFY(tra.readAll() != solo.readAll());
}

// Standard output carries the CSV alone, byte for byte the core's text, and each
// number is the shortest that reads back as itself.
void tst_riga_comando_spettro::csv_della_risposta_sullo_standard_output()
{
    const esito_processo e = esegui_qui({"calcola", "--schema", "esatto", "--massa", "2", "--csv", "-", "forte.txt"});
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.errori, QString());
    const QStringList righe = righe_di(e.uscita);
    QCOMPARE(righe.front(), colonne_risposta);
    // 1200 rows for this record. The expected text uses k = 100000 and c = 100, so these are what
    // the program takes when only --massa and --schema are given.
    QCOMPARE(righe.size(), 1 + 1200);
    parametri p{2.0, 100000.0, 100.0};
    p.schema = schema_integrazione::esatto;
    const registrazione r = letta("forte.txt");
    QCOMPARE(e.uscita.toStdString(), testo_csv(r, calcola(r, p), p, false));
    for (const QString& riga : righe.mid(1)) {
        const QStringList campi = riga.split(',');
        QCOMPARE(campi.size(), 13);
        for (const QString& campo : campi) {
            const double valore = numero(campo);
            QVERIFY2(!std::isnan(valore), qPrintable(campo));
            char cifre[32];
            // to_chars without a precision writes the shortest text that reads back to the same
            // double. Each field must equal it, so no field carries extra digits.
            const auto esito = std::to_chars(cifre, cifre + sizeof cifre, valore);
            QCOMPARE(QString::fromLatin1(cifre, esito.ptr - cifre), campo);
        }
    }
}

void tst_riga_comando_spettro::csv_italiano_nel_file_con_la_tabella()
{
    const esito_processo solo = esegui_qui({"calcola", "forte.txt"});
    const esito_processo e = esegui_qui({"calcola", "--csv-it", "risposta.csv", "forte.txt"});
    QCOMPARE(e.stato, 0);
    // --csv-it to a file leaves the table on standard output unchanged.
    QCOMPARE(e.uscita, solo.uscita);
    QFile file(in_lavoro("risposta.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(file.readAll());
    const QStringList righe = righe_di(testo);
    QCOMPARE(righe.front(), QString(colonne_risposta).replace(',', ';'));
    // The Italian CSV separates fields with ';' and contains no '.', so its decimal separator is
    // the comma.
    QVERIFY(!testo.contains('.'));
    const registrazione r = letta("forte.txt");
    const parametri p{100.0, 100000.0, 100.0};
    QCOMPARE(testo.toStdString(), testo_csv(r, calcola(r, p), p, true));
    // Thirteen fields, twelve semicolons.
    QCOMPARE(righe[1].count(';'), 12);
}

void tst_riga_comando_spettro::verticale_uguale_con_il_suolo()
{
    const QStringList verticale = {"spettro", "--norma", "ntc2018-verticale", "--ag", "0.1", "--f0", "2.5",
                                   "--tc", "0.3", "forte.txt"};
    const esito_processo senza = esegui_qui(verticale);
    const esito_processo con = esegui_qui(verticale + QStringList{"--suolo", "D"});
    QCOMPARE(senza.stato, 0);
    QCOMPARE(con.stato, 0);
    // --suolo D must not change standard output. The note saying so goes to standard error, while
    // status stays 0.
    QCOMPARE(con.uscita, senza.uscita);
    QCOMPARE(con.errori, QString("ondalia: Nota: lo spettro verticale non dipende dal sottosuolo, --suolo D non lo "
                                 "cambia.\n"));
}

void tst_riga_comando_spettro::csv_del_moto_libero_data()
{
    QTest::addColumn<QString>("opzione");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("italiano");
    QTest::newRow("--csv sullo standard output") << "--csv" << "-" << false;
    QTest::newRow("--csv-it in un file, con la tabella") << "--csv-it" << "libero.csv" << true;
}

// Free vibration from y0: the same CSV as calcola writes for the same record of zeros.
void tst_riga_comando_spettro::csv_del_moto_libero()
{
    QFETCH(QString, opzione);
    QFETCH(QString, file);
    QFETCH(bool, italiano);
    const QStringList moto = {"moto-libero", "--durata", "1", "--passo", "0.01", "--y0", "5", "--schema", "esatto"};
    const esito_processo e = esegui_qui(moto + QStringList{opzione, file});
    QCOMPARE(e.errori, QString());
    QCOMPARE(e.stato, 0);
    parametri p{100.0, 100000.0, 100.0};
    // --y0 5 corresponds to 0.005 here, a factor of 1000 between the option and the core's field.
    // m, k and c are the values the program takes by default.
    p.y0 = 0.005;
    p.schema = schema_integrazione::esatto;
    // The reference record lasts 1 s with a 0.01 s step, matching --durata and --passo.
    const registrazione libero = moto_libero(1.0, 0.01);
    const std::string atteso = testo_csv(libero, calcola(libero, p), p, italiano);
    if (file == "-") {
        QCOMPARE(e.uscita.toStdString(), atteso);
        return;
    }
    // Writing the CSV to a file leaves standard output as it is without the option.
    QCOMPARE(e.uscita, esegui_qui(moto).uscita);
    QFile scritto(in_lavoro(file));
    QVERIFY(scritto.open(QIODevice::ReadOnly));
    QCOMPARE(scritto.readAll().toStdString(), atteso);
}

// The energies of each row come from that row's own y and v: Ek = m·v²/2, Es = k·y²/2.
void tst_riga_comando_spettro::energie_della_risposta_dallo_stato()
{
    const esito_processo e =
        esegui_qui({"calcola", "--massa", "50", "--rigidezza", "20000", "--csv", "-", "forte.txt"});
    QCOMPARE(e.stato, 0);
    double ek_massima = 0.0;
    for (const QStringList& c : campi_righe(e.uscita)) {
        // y is field 2 and v field 3, while Ek, Es and Ed are fields 9, 10 and 11. m = 50 and k =
        // 20000 are as passed on the command line.
        const double y = numero(c[2]), v = numero(c[3]);
        QCOMPARE(numero(c[9]), 0.5 * 50 * v * v);
        QCOMPARE(numero(c[10]), 0.5 * 20000 * y * y);
        QVERIFY(numero(c[11]) >= 0.0);
        ek_massima = std::max(ek_massima, numero(c[9]));
    }
    // A peak kinetic energy above 1 J shows that the rows checked are not trivially zero.
    QVERIFY(ek_massima > 1.0);
}

QTEST_GUILESS_MAIN(tst_riga_comando_spettro)
#include "tst_riga_comando_spettro.moc"
