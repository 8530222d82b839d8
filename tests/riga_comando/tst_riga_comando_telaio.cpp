// ondalia telaio run as a user runs it, against the core computing the same here.
#include "programma.h"

#include "core/formato.h"
#include "core/lettura_file.h"
#include "core/registrazione.h"
#include "core/spettri_norma.h"
#include "core/telaio.h"
#include "core/telaio_spettro.h"
#include "core/telaio_storia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <limits>
#include <memory>

namespace {

// Argument prefix for a two-storey frame, with masses and stiffnesses as comma-separated lists in
// storey order. Tests append the analysis and its options.
const QStringList due_piani{"telaio", "--masse", "2000,1000", "--rigidezze", "2e6,1e6"};
// Three-storey prefix. telaio_di_tre_piani builds the same frame in the core, so its numbers can
// be set against the command line's.
const QStringList tre_piani{"telaio", "--masse", "2e5,2e5,1.5e5", "--rigidezze", "3e8,2.5e8,2e8"};

// Core frame with the masses and stiffnesses of tre_piani and 0.05 as damping. The comparisons
// hold only if the command line, given no --smorzamento, builds this same frame.
telaio telaio_di_tre_piani() { return {{2e5, 2e5, 1.5e5}, {3e8, 2.5e8, 2e8}, 0.05, std::nullopt}; }

// Reads a CSV field as a double. If the text does not parse, or has characters left after the
// number (for example "1.5x"), the result is NaN, which fails any comparison with a finite core
// value.
double numero(const QString& campo)
{
    const std::string testo = campo.toStdString();
    double valore = std::numeric_limits<double>::quiet_NaN();
    // std::from_chars ignores the locale, so a decimal point is read the same on every machine.
    const auto esito = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (esito.ec != std::errc{} || esito.ptr != testo.data() + testo.size())
        return std::numeric_limits<double>::quiet_NaN();
    return valore;
}

// The fields of the lines of `testo` from `da` (0: the header) up to a "----" line or the end.
QList<QStringList> righe_csv(const QString& testo, qsizetype da = 1)
{
    QList<QStringList> righe;
    const QStringList linee = testo.split('\n');
    // The empty last item that split leaves after a final '\n' also ends the loop. For example,
    // "h\na\nb\n" splits into h, a, b and "", and from index 1 this gives the rows a and b.
    for (qsizetype i = da; i < linee.size() && linee[i] != "----" && !linee[i].isEmpty(); ++i)
        righe.append(linee[i].split(','));
    return righe;
}

} // namespace

// Each test runs the built program in a temporary directory and either checks its text and files
// or compares its CSV fields with the same quantities computed through the core library.
class tst_riga_comando_telaio : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Qt runs init before every test function, so each test gets its own empty directory
        // holding only forte.txt. Resetting the pointer destroys the previous QTemporaryDir, which
        // removes that directory and its files.
        lavoro_ = std::make_unique<QTemporaryDir>();
        scrivi(in_lavoro("forte.txt"), file_registrazione(200, 0.8));
    }

    void modi_come_nel_nucleo()
    {
        // With two storeys the output has one CSV row per mode. The stderr line says the first
        // mode alone already reaches 85 % of the mass.
        const esito_processo e = esegui_qui(due_piani + QStringList{"modi"});
        QCOMPARE(e.stato, 0);
        QCOMPARE(e.errori, "modi per l'85 % della massa (NTC 2018 §7.3.3.1): 1\n");
        QVERIFY(e.uscita.startsWith("modo,T_s,f_Hz,gamma,massa_eff_kg,massa_eff_pct,massa_cum_pct,phi_1,phi_2\n"));
        const modi_telaio m = calcola_modi({{2000, 1000}, {2e6, 1e6}, 0.05, std::nullopt});
        const QList<QStringList> righe = righe_csv(e.uscita);
        QCOMPARE(righe.size(), 2);
        for (std::size_t r = 0; r < 2; ++r) {
            const QStringList& c = righe[static_cast<qsizetype>(r)];
            QCOMPARE(numero(c[1]), m.modi[r].periodo);
            QCOMPARE(numero(c[3]), m.modi[r].gamma);
            // The cumulative mass after row r counts modes 1 to r+1, hence the r + 1.
            QCOMPARE(numero(c[6]), massa_cumulata_percento(m, r + 1));
            QCOMPARE(numero(c[7]), m.modi[r].forma[0]);
            // The top-storey component phi_2 prints as exactly "1" for every mode, so mode shapes
            // are expected scaled to 1 at the top storey.
            QCOMPARE(c[8], "1");
        }
    }

    // Rayleigh at 5 % on both modes of the two-storey frame: both modes keep 5 %.
    void rayleigh_sullo_standard_error()
    {
        const esito_processo e = esegui_qui(due_piani + QStringList{"--rayleigh", "1,2,5", "modi"});
        QCOMPARE(e.stato, 0);
        // The arguments "1,2,5" name two modes and a percentage. The stderr report ends with the
        // damping of every mode at two decimals.
        QVERIFY2(e.errori.endsWith("s; smorzamento dei modi [%]: 5.00 5.00\n"), qPrintable(e.errori));
        // The leading "\n" requires the coefficient report to start on its own line, after some
        // earlier line on stderr.
        QVERIFY(e.errori.contains("\nsmorzamento di Rayleigh C = a0·M + a1·K: a0 = "));
    }

    // 2 columns of E = 2.1e11 N/m², I = 8e-5 m⁴, h = 3 m: 2·12·E·I/27 = 1.4933...e7 N/m.
    void colonne_come_rigidezze()
    {
        const double k = 2 * 12 * 2.1e11 * 8e-5 / 27.0;
        QString testo;
        // Seventeen significant digits print enough to read back the same double, so both runs get
        // identical stiffnesses and their outputs can be compared as whole strings.
        testo.setNum(k, 'g', 17);
        const esito_processo colonne = esegui_qui(
            {"telaio", "--masse", "3e4,2e4", "--colonne", "2:2.1e11:8e-5:3,2:2.1e11:8e-5:3", "modi"});
        const esito_processo rigidezze = esegui_qui({"telaio", "--masse", "3e4,2e4", "--rigidezze", testo + "," + testo, "modi"});
        QCOMPARE(colonne.stato, 0);
        QCOMPARE(colonne.uscita, rigidezze.uscita);
    }

    void storia_come_nel_nucleo()
    {
        // With --csv the output is the time history, then a "----" line, then a per-storey table
        // of peaks. righe_csv stops at that separator.
        const esito_processo e = esegui_qui(tre_piani + QStringList{"storia", "--csv", "forte.txt"});
        QVERIFY2(e.stato == 0, qPrintable(e.errori));
        QVERIFY(e.uscita.startsWith("t_s,u1_m,u2_m,u3_m,taglio_base_N\n"));
        const telaio t = telaio_di_tre_piani();
        const storia_telaio s = storia_modale(t, calcola_modi(t), leggi_registrazione(in_lavoro("forte.txt").toStdString()));
        const QList<QStringList> righe = righe_csv(e.uscita);
        QCOMPARE(static_cast<std::size_t>(righe.size()), s.tempo.size());
        // Only every 111th sample is checked. Column 3 is the top-storey displacement u3 and
        // column 4 the base shear.
        for (std::size_t k = 0; k < s.tempo.size(); k += 111) {
            const QStringList& c = righe[static_cast<qsizetype>(k)];
            QCOMPARE(numero(c[3]), s.spostamento(k, 2));
            QCOMPARE(numero(c[4]), s.taglio_base(k));
        }
        // Adding 5 skips the "----\n" separator, so picchi starts at the header of the peak table.
        const QString picchi = e.uscita.mid(e.uscita.indexOf("----\n") + 5);
        QVERIFY(picchi.startsWith("piano,spostamento_max_m,t_spostamento_s,drift_max_m,t_drift_s,taglio_max_N,t_taglio_s\n"));
        const QList<QStringList> piani = righe_csv(picchi);
        QCOMPARE(piani.size(), 3);
        QCOMPARE(numero(piani[2][1]), s.picchi_spostamento[2].valore);
        QCOMPARE(numero(piani[0][5]), s.picchi_taglio[0].valore);
        QCOMPARE(numero(piani[0][6]), s.picchi_taglio[0].tempo);
        QVERIFY(e.errori.startsWith("controllo con Newmark (accelerazione media) sul sistema intero: scarto massimo "));
    }

    // ag 0.1 g, F0 2.5, TC* 0.3 s on soil A, q = 2: the NTC 2018 design spectrum, CQC.
    void spettro_di_progetto_come_nel_nucleo()
    {
        const esito_processo e = esegui_qui(tre_piani + QStringList{"spettro", "--ag", "0.1", "--f0", "2.5", "--tc", "0.3",
                                                                    "--q", "2", "--combinazione", "cqc"});
        QVERIFY2(e.stato == 0, qPrintable(e.errori));
        QVERIFY(e.uscita.startsWith("piano,spostamento_m,drift_m,taglio_N,forza_N\n"));
        const telaio t = telaio_di_tre_piani();
        const modi_telaio m = calcola_modi(t);
        // Soil A, topography T1, 1.0 and 0.05 stand for what the command line must use when these
        // are not given. Otherwise the two computations would differ.
        const spettro_progetto sd = spettro_di_progetto(
            spettro_ntc_orizzontale({0.1, 2.5, 0.3}, categoria_sottosuolo::A, categoria_topografica::T1, 1.0, 0.05), 2.0,
            regola_progetto::ntc2018);
        const risposta_spettrale p = analisi_spettrale(
            m, t, sd_della_norma(m, [&](double periodo, double) { return ordinata(sd, periodo); }), combinazione_modale::cqc);
        const QList<QStringList> righe = righe_csv(e.uscita);
        QCOMPARE(righe.size(), 3);
        for (std::size_t i = 0; i < 3; ++i) {
            const QStringList& c = righe[static_cast<qsizetype>(i)];
            QCOMPARE(numero(c[1]), p.spostamenti[i]);
            QCOMPARE(numero(c[2]), p.drift[i]);
            QCOMPARE(numero(c[3]), p.tagli[i]);
            QCOMPARE(numero(c[4]), p.forze[i]);
        }
    }

    void spettro_della_registrazione_accanto_alla_storia()
    {
        const esito_processo e = esegui_qui(tre_piani + QStringList{"spettro", "forte.txt"});
        QVERIFY2(e.stato == 0, qPrintable(e.errori));
        QVERIFY(e.uscita.startsWith(
            "piano,spostamento_m,drift_m,taglio_N,forza_N,spostamento_storia_m,drift_storia_m,taglio_storia_N\n"));
        // SRSS of the peaks against the peak of the sum: close, not equal, for a frame ruled by its first mode.
        for (const QStringList& c : righe_csv(e.uscita)) {
            QVERIFY(std::fabs(numero(c[1]) / numero(c[5]) - 1.0) < 0.2);
            // Requiring a difference shows the two columns are computed separately, not copied.
            QVERIFY(numero(c[1]) != numero(c[5]));
        }
    }

    void grafici_del_telaio_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QStringList>("file");
        // For a PDF this is the page count inside the first file; otherwise it is the number of
        // files written.
        QTest::addColumn<int>("pagine");
        // With no -o the program names the file itself; the expected names fix that naming.
        QTest::newRow("modi in pdf") << QStringList{"modi", "--formato", "pdf"} << QStringList{"telaio_modi.pdf"} << 3;
        QTest::newRow("storia in svg, una pagina") << QStringList{"storia", "forte.txt", "-o", "storia.svg", "--pagina", "3"}
                                                   << QStringList{"storia.svg"} << 1;
        // Two envelopes and the base shear over 1200 samples: two pages of 1000.
        QTest::newRow("spettro e storia in pdf") << QStringList{"spettro", "forte.txt", "-o", "s.pdf"}
                                                 << QStringList{"s.pdf"} << 4;
        QTest::newRow("spettro di norma in png") << QStringList{"spettro", "--ag", "0.1", "--f0", "2.5", "--tc", "0.3",
                                                                "--formato", "png"}
                                                 << QStringList{"telaio_spettro_pagina1.png", "telaio_spettro_pagina2.png"}
                                                 << 2;
    }

    void grafici_del_telaio()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QStringList, file);
        QFETCH(int, pagine);
        // Frame options come before the analysis word; argomenti starts with the analysis.
        const esito_processo e = esegui_qui(tre_piani + argomenti);
        controlla_pagine_scritte(e, file, pagine);
    }

    // ondalia grafico 15 to 18: the catalogue's rows of the frame, the frame
    // given as to ondalia telaio, under the record.
    void grafici_del_catalogo_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<int>("pagine");
        QTest::newRow("15, un modo per pagina in svg")
            << QStringList{"15", "--tutte", "--formato", "svg"}
            << QStringList{"forte_grafico15_pagina1.svg", "forte_grafico15_pagina2.svg", "forte_grafico15_pagina3.svg"}
            << 3;
        QTest::newRow("16 con lo spettro di progetto in png")
            << QStringList{"16", "--ag", "0.1", "--f0", "2.5", "--tc", "0.3", "--q", "3", "-o", "u.png"}
            << QStringList{"u.png"} << 1;
        QTest::newRow("17 in dxf") << QStringList{"17", "--combinazione", "cqc", "-o", "d.dxf"} << QStringList{"d.dxf"}
                                   << 1;
        // 1200 samples: two pages of 1000.
        QTest::newRow("18 in pdf") << QStringList{"18", "--tutte", "-o", "v.pdf"} << QStringList{"v.pdf"} << 2;
    }

    void grafici_del_catalogo()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QStringList, file);
        QFETCH(int, pagine);
        const esito_processo e =
            esegui_qui(QStringList{"grafico"} + argomenti + tre_piani.mid(1) + QStringList{"forte.txt"});
        controlla_pagine_scritte(e, file, pagine);
    }

    // Each mode's page says its period and effective mass.
    void didascalia_dei_modi()
    {
        // Only page 2 is written, so its caption belongs to the second mode, m.modi[1].
        const esito_processo e = esegui_qui(QStringList{"grafico", "15", "--pagina", "2", "--formato", "svg"} +
                                            tre_piani.mid(1) + QStringList{"forte.txt"});
        QVERIFY2(e.stato == 0, qPrintable(e.errori));
        QFile svg(in_lavoro("forte_grafico15_pagina2.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString testo = QString::fromUtf8(svg.readAll());
        const modi_telaio m = calcola_modi(telaio_di_tre_piani());
        const modo_telaio& modo = m.modi[1];
        // The expected texts are built with the core's formato_fisso, so rounding and digits match
        // the caption exactly.
        for (const std::string& atteso :
             {"T = " + formato_fisso(modo.periodo, 0, 4) + " s",
              "massa efficace " + formato_fisso(100.0 * modo.massa_efficace / m.massa_totale, 0, 2) + " %"})
            QVERIFY2(testo.contains(QString::fromStdString(atteso)), atteso.c_str());
    }

    void rifiuti_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("messaggio");
        // Equal stiffnesses shared by the rows whose error concerns the masses.
        const QStringList rigidezze{"--rigidezze", "1e6,1e6"};
        // Storeys are counted from 1, so the zero second mass is reported as piano 2.
        QTest::newRow("massa nulla") << QStringList{"telaio", "--masse", "1000,0"} + rigidezze + QStringList{"modi"}
                                     << "La massa del piano 2 deve essere un numero maggiore di zero (in kg).";
        QTest::newRow("rigidezza negativa") << QStringList{"telaio", "--masse", "1", "--rigidezze", "-3", "modi"}
                                            << "La rigidezza del piano 1 deve essere un numero maggiore di zero (in N/m).";
        QTest::newRow("liste diverse") << QStringList{"telaio", "--masse", "1,2,3"} + rigidezze + QStringList{"modi"}
                                       << "Servono tante rigidezze quante masse: 3 masse e 2 rigidezze.";
        // Eleven storeys is one more than the accepted maximum of 10.
        QTest::newRow("undici piani") << QStringList{"telaio", "--masse", "1,1,1,1,1,1,1,1,1,1,1", "--rigidezze",
                                                     "1,1,1,1,1,1,1,1,1,1,1", "modi"}
                                      << "Il telaio può avere al più 10 piani, non 11.";
        // The accepted range is from 0 up to, but excluding, 100, so 100 itself is refused.
        QTest::newRow("smorzamento 100 %") << due_piani + QStringList{"--smorzamento", "100", "modi"}
                                           << "Lo smorzamento del telaio va dato in per cento, da 0 a meno di 100.";
        // Naming mode 2 twice gives no pair of distinct modes.
        QTest::newRow("Rayleigh su un modo solo") << due_piani + QStringList{"--rayleigh", "2,2,5", "modi"}
                                                  << "Lo smorzamento di Rayleigh vuole due modi diversi del telaio, da 1 a 2.";
        QTest::newRow("massa non numero") << QStringList{"telaio", "--masse", "1000,x"} + rigidezze + QStringList{"modi"}
                                          << "Il valore delle masse non è un numero: \"x\".";
        QTest::newRow("senza analisi") << due_piani << "manca l'analisi del telaio";
        QTest::newRow("spettro senza niente") << due_piani + QStringList{"spettro"}
                                              << "l'analisi spettro vuole una registrazione o uno spettro di norma";
        QTest::newRow("q con la registrazione") << due_piani + QStringList{"spettro", "--q", "3", "forte.txt"}
                                                << "--q vale con uno spettro di norma";
        QTest::newRow("spettro verticale") << due_piani + QStringList{"spettro", "--norma", "ntc2018-verticale", "--ag",
                                                                      "0.1", "--f0", "2.5", "--tc", "0.3"}
                                           << "Il telaio si scuote in orizzontale: lo spettro verticale non vale.";
        QTest::newRow("q sotto 1") << due_piani + QStringList{"spettro", "--ag", "0.1", "--f0", "2.5", "--tc", "0.3", "--q",
                                                              "0.5"}
                                   << "Il fattore di comportamento q deve essere almeno 1.";
        QTest::newRow("grafico del telaio al 100 %")
            << QStringList{"grafico", "15", "--masse", "2000,1000", "--rigidezze", "2e6,1e6", "--smorzamento", "100",
                           "forte.txt"}
            << "Lo smorzamento del telaio va dato in per cento, da 0 a meno di 100.";
        // Only the start of this message is given; rifiuti checks it as a prefix.
        QTest::newRow("grafico 15 senza rigidezze") << QStringList{"grafico", "15", "--masse", "2000,1000", "forte.txt"}
                                                    << "Servono le rigidezze dei piani";
        // Graph 1 is outside 15 to 18, so frame options are refused there.
        QTest::newRow("masse per l'oscillatore") << QStringList{"grafico", "1", "--masse", "2000"}
                                                 << "le opzioni del telaio valgono per i grafici del telaio, da 15 a 18";
    }

    // One line on standard error, nothing on standard output.
    void rifiuti()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, messaggio);
        const esito_processo e = esegui_qui(argomenti);
        QCOMPARE(e.stato, 1);
        QCOMPARE(e.uscita, QString());
        // Every refusal is prefixed "ondalia: ". Counting one '\n' requires exactly one line on
        // stderr, even when the expected message is only its start.
        QVERIFY2(e.errori.startsWith("ondalia: " + messaggio) && e.errori.count('\n') == 1, qPrintable(e.errori));
    }

private:
    // The files named on standard output hold something, and as many pages as asked.
    void controlla_pagine_scritte(const esito_processo& e, const QStringList& file, int pagine)
    {
        QVERIFY2(e.stato == 0, qPrintable(e.errori));
        // Standard output must list the written files, one per line, in the given order, and
        // nothing else.
        QCOMPARE(e.uscita, file.join('\n') + "\n");
        for (const QString& nome : file)
            QVERIFY2(QFileInfo(in_lavoro(nome)).size() > 0, qPrintable(nome));
        // Only the first name is checked for PDF: one PDF holds all pages, while other formats
        // write one file per page.
        if (file.front().endsWith(".pdf"))
            QCOMPARE(pagine_pdf(in_lavoro(file.front())), pagine);
        else
            QCOMPARE(static_cast<int>(file.size()), pagine);
    }

    esito_processo esegui_qui(const QStringList& argomenti)
    {
        // The temporary directory is the working directory, so relative names such as forte.txt
        // and the output files resolve inside it.
        return esegui(programma, argomenti, lavoro_->path(), senza_display());
    }
    QString in_lavoro(const QString& nome) const { return lavoro_->filePath(nome); }

    // Owned by the test object and replaced in each init.
    std::unique_ptr<QTemporaryDir> lavoro_;
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the tests run without a GUI application
// object.
QTEST_GUILESS_MAIN(tst_riga_comando_telaio)
#include "tst_riga_comando_telaio.moc"
