#include "programma.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

const QString fixture = QStringLiteral(ONDALIA_FIXTURE_DIR);

// The rows of a time table: its lines before the summary but the "file:" line and the headers.
QStringList righe_tabella(const QString& uscita)
{
    QStringList righe = uscita.section("\n----\n", 0, 0).split('\n').mid(1);
    righe.removeIf([](const QString& riga) { return riga.startsWith("....Tempo"); });
    return righe;
}

// Field i of a row (0 time, 1 acc, 2 y[mm], 3 vel, then the forces): nine characters each.
double campo(const QString& riga, int i) { return riga.mid(9 * i, 9).toDouble(); }

// One line of the schemes' table: name, then the other columns as texts.
struct riga_confronto {
    QString schema, picco, t, errore, omega_dt, verdetto;
};

QList<riga_confronto> righe_confronto(const QString& uscita)
{
    QList<riga_confronto> righe;
    const QRegularExpression forma(R"(^(\S+) +(\S+) +(\S+) +(\S+) +(\S+)  (.+)$)");
    for (const QString& riga : uscita.split('\n').mid(2, -1)) {
        const auto m = forma.match(riga);
        if (m.hasMatch())
            righe.append({m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6)});
    }
    return righe;
}

// The summary's line that starts so, split at "[t=" and "]=": time and value.
std::pair<double, double> estremo_riepilogo(const QString& uscita, const QString& inizio)
{
    for (const QString& riga : uscita.section("\n----\n", 1).split('\n'))
        if (riga.startsWith(inizio)) {
            const QString resto = riga.section("[t=", 1);
            return {resto.section("]=", 0, 0).toDouble(), resto.section("]=", 1).toDouble()};
        }
    return {NAN, NAN};
}

// The largest |y| of a time table, in mm, and the time of its first row.
std::pair<double, double> picco_tabella(const QString& uscita)
{
    double t = 0.0, picco = 0.0;
    for (const QString& riga : righe_tabella(uscita))
        if (std::fabs(campo(riga, 2)) > picco) {
            picco = std::fabs(campo(riga, 2));
            t = campo(riga, 0);
        }
    return {t, picco};
}

} // namespace

// The integration schemes, the free vibration, the schemes side by side and what a
// record holds, from the command line.
class tst_riga_comando_schemi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void versione_del_progetto();
    void ogni_schema_parte_dallo_stato_iniziale_data();
    void ogni_schema_parte_dallo_stato_iniziale();
    void esatto_segue_il_moto_libero_analitico_data();
    void esatto_segue_il_moto_libero_analitico();
    void avviso_di_stabilita_prima_della_tabella_data();
    void avviso_di_stabilita_prima_della_tabella();
    void schema_del_programma_uguale_senza_e_con_il_nome_data();
    void schema_del_programma_uguale_senza_e_con_il_nome();
    void schema_che_diverge_si_ferma_con_il_motivo();
    void confronta_sei_schemi_con_i_loro_limiti_data();
    void confronta_sei_schemi_con_i_loro_limiti();
    void confronta_picchi_come_i_riepiloghi();
    void confronta_lo_schema_del_programma_ai_tempi_della_tabella();
    void confronta_uno_schema_con_l_esatto_data();
    void confronta_uno_schema_con_l_esatto();
    void info_di_un_file_a_colonne_fisse_data();
    void info_di_un_file_a_colonne_fisse();
    void formato_dato_come_quello_riconosciuto();
    void info_col_picco_dichiarato_e_quello_dei_campioni();
    void ultima_riga_riempita_come_la_calcola();
    void nessun_valore_non_finito_data();
    void nessun_valore_non_finito();
    void grafico_della_risposta_dello_schema();

private:
    esito_processo esegui_qui(const QStringList& argomenti, bool insieme = false)
    {
        return esegui(programma, argomenti, lavoro_->path(), senza_display(), insieme);
    }
    QString zeri() const { return lavoro_->filePath("zeri.txt"); }
    QString sisma() const { return lavoro_->filePath("sisma.txt"); }

    std::unique_ptr<QTemporaryDir> lavoro_;
};

void tst_riga_comando_schemi::init()
{
    lavoro_ = std::make_unique<QTemporaryDir>();
    scrivi(zeri(), file_registrazione(20, 0.0));
    scrivi(sisma(), file_registrazione(200, 0.8));
}

void tst_riga_comando_schemi::ogni_schema_parte_dallo_stato_iniziale_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("avviso");  // the start of standard error
    QTest::newRow("eulero-semi-implicito") << "eulero-semi-implicito" << "";
    // Without much damping explicit Euler is unstable at any step that matters.
    QTest::newRow("eulero-esplicito") << "eulero-esplicito"
                                      << "ondalia: Attenzione: il passo di 0.01 s è oltre il limite di stabilità "
                                         "dello schema eulero-esplicito";
    QTest::newRow("differenze-centrali") << "differenze-centrali" << "";
    QTest::newRow("newmark-media") << "newmark-media" << "";
    QTest::newRow("newmark-lineare") << "newmark-lineare" << "";
    QTest::newRow("esatto") << "esatto" << "";
}

void tst_riga_comando_schemi::ogni_schema_parte_dallo_stato_iniziale()
{
    QFETCH(QString, schema);
    QFETCH(QString, avviso);
    const esito_processo e = esegui_qui({"calcola", "--schema", schema, "--y0", "5", "--v0", "0.25", zeri()});
    QCOMPARE(e.stato, 0);
    QVERIFY2(avviso.isEmpty() ? e.errori.isEmpty() : e.errori.startsWith(avviso), qPrintable(e.errori));
    QVERIFY(e.uscita.startsWith("file:" + zeri() + "\n"));
    const QStringList righe = righe_tabella(e.uscita);
    QCOMPARE(righe.size(), 120);
    QCOMPARE(campo(righe[0], 0), 0.0);
    QCOMPARE(campo(righe[0], 2), 5.0);
    QCOMPARE(campo(righe[0], 3), 0.25);
}

void tst_riga_comando_schemi::esatto_segue_il_moto_libero_analitico_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("y0");  // mm
    QTest::addColumn<double>("v0");  // m/s
    QTest::addColumn<int>("righe");
    QTest::newRow("calcola, spostamento iniziale") << QStringList{"calcola", "@zeri"} << 100.0 << 1e5 << 100.0
                                                   << 5.0 << 0.0 << 120;
    QTest::newRow("calcola, velocità iniziale senza smorzamento")
        << QStringList{"calcola", "@zeri"} << 100.0 << 1e5 << 0.0 << 0.0 << 0.1 << 120;
    QTest::newRow("moto libero, tutti e due")
        << QStringList{"moto-libero", "--durata", "2", "--passo", "0.005"} << 2.0 << 800.0 << 4.0 << -2.0 << 0.05
        << 401;
}

void tst_riga_comando_schemi::esatto_segue_il_moto_libero_analitico()
{
    QFETCH(QStringList, argomenti);
    QFETCH(double, m);
    QFETCH(double, k);
    QFETCH(double, c);
    QFETCH(double, y0);
    QFETCH(double, v0);
    QFETCH(int, righe);
    argomenti.replaceInStrings("@zeri", zeri());
    argomenti << "--schema" << "esatto" << "--massa" << QString::number(m) << "--rigidezza" << QString::number(k)
              << "--smorzamento" << QString::number(c) << "--y0" << QString::number(y0) << "--v0"
              << QString::number(v0);
    const esito_processo e = esegui_qui(argomenti);
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.errori, QString());
    const QStringList tabella = righe_tabella(e.uscita);
    QCOMPARE(tabella.size(), righe);

    // y = e^(−ξωt)·(y0·cos ω_d t + (v0 + ξω·y0)/ω_d · sin ω_d t), v its derivative.
    const double omega = std::sqrt(k / m), xi = c / (2 * m * omega), omega_d = omega * std::sqrt(1 - xi * xi);
    const double y0_m = y0 / 1000;
    const double arrotondamento = 0.0005 + 1e-9;
    for (const QString& riga : tabella) {
        const double t = campo(riga, 0);
        const double smorza = std::exp(-xi * omega * t), cos_t = std::cos(omega_d * t), sin_t = std::sin(omega_d * t);
        const double y = smorza * (y0_m * cos_t + (v0 + xi * omega * y0_m) / omega_d * sin_t);
        const double v = smorza * (v0 * cos_t - (xi * omega * v0 + omega * omega * y0_m) / omega_d * sin_t);
        QVERIFY2(std::fabs(campo(riga, 2) - y * 1000) <= arrotondamento, qPrintable(riga));
        QVERIFY2(std::fabs(campo(riga, 3) - v) <= arrotondamento, qPrintable(riga));
    }
}

void tst_riga_comando_schemi::avviso_di_stabilita_prima_della_tabella_data()
{
    // Central difference is stable up to ω·Δt = 2 whatever the damping; Δt = 0.01 s and m = 1 kg.
    QTest::addColumn<QString>("rigidezza");
    QTest::addColumn<QString>("avviso");
    QTest::newRow("appena oltre il limite: ω = 201") << "40401"
                                                     << "ondalia: Attenzione: il passo di 0.01 s è oltre il limite di "
                                                        "stabilità dello schema differenze-centrali (0.00995025 s): "
                                                        "ω·Δt = 2.010, limite 2.000. I valori cresceranno senza limite.\n";
    QTest::newRow("appena sotto il limite: ω = 199") << "39601" << "";
}

void tst_riga_comando_schemi::avviso_di_stabilita_prima_della_tabella()
{
    QFETCH(QString, rigidezza);
    QFETCH(QString, avviso);
    const QStringList argomenti{"calcola", "--schema", "differenze-centrali", "--massa", "1", "--rigidezza", rigidezza,
                                "--smorzamento", "0.5", zeri()};
    const esito_processo separati = esegui_qui(argomenti);
    QCOMPARE(separati.stato, 0);
    QCOMPARE(separati.errori, avviso);
    const esito_processo insieme = esegui_qui(argomenti, true);
    QCOMPARE(insieme.uscita, avviso + separati.uscita);
}

void tst_riga_comando_schemi::schema_del_programma_uguale_senza_e_con_il_nome_data()
{
    QTest::addColumn<QStringList>("parametri");
    QTest::newRow("valori predefiniti") << QStringList{};
    QTest::newRow("instabile") << QStringList{"--massa", "1", "--rigidezza", "1e9", "--smorzamento", "0"};
}

void tst_riga_comando_schemi::schema_del_programma_uguale_senza_e_con_il_nome()
{
    QFETCH(QStringList, parametri);
    const esito_processo senza = esegui_qui(QStringList{"calcola"} + parametri + QStringList{sisma()}, true);
    const esito_processo con =
        esegui_qui(QStringList{"calcola", "--schema", "eulero-semi-implicito"} + parametri + QStringList{sisma()}, true);
    QCOMPARE(senza.stato, 0);
    QCOMPARE(con.stato, 0);
    QVERIFY(senza.uscita.startsWith("file:"));
    QCOMPARE(con.uscita, senza.uscita);
}

void tst_riga_comando_schemi::schema_che_diverge_si_ferma_con_il_motivo()
{
    const esito_processo e = esegui_qui({"calcola", "--schema", "differenze-centrali", "--massa", "1", "--rigidezza",
                                         "1e9", "--smorzamento", "0", sisma()});
    QCOMPARE(e.stato, 0);
    const QStringList avvisi = e.errori.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(avvisi.size(), 2);
    QVERIFY2(avvisi[0].startsWith("ondalia: Attenzione: il passo di 0.01 s"), qPrintable(avvisi[0]));
    const QRegularExpression motivo(R"(^ondalia: Lo schema differenze centrali diverge: a t = (\d+\.\d{3}) s .* non è )"
                                    R"(più un numero finito \(ω·Δt = 316\.23, limite 2\.00\)\.$)");
    const auto m = motivo.match(avvisi[1]);
    QVERIFY2(m.hasMatch(), qPrintable(avvisi[1]));
    // The table stops one sample before the time the message names; the summary follows.
    const QStringList tabella = righe_tabella(e.uscita);
    QVERIFY(tabella.size() > 1 && tabella.size() < 1200);
    QCOMPARE(campo(tabella.last(), 0) + 0.01, m.captured(1).toDouble());
    QCOMPARE(tabella.size(), qRound(m.captured(1).toDouble() / 0.01));
    QVERIFY(e.uscita.contains("\n----\nnumero punti: 1200 tempo max:"));
}

void tst_riga_comando_schemi::confronta_sei_schemi_con_i_loro_limiti_data()
{
    QTest::addColumn<QStringList>("parametri");
    QTest::addColumn<double>("omega_dt");
    QTest::addColumn<QStringList>("verdetti");
    // m = 100, k = 1e5, c = 100: ω·Δt = √1000 · 0.01, ξ = 1/(2√1000); the limits in closed form.
    const double xi = 1.0 / (2 * std::sqrt(1000.0));
    QTest::newRow("valori predefiniti")
        << QStringList{} << std::sqrt(1000.0) * 0.01
        << QStringList{"stabile, limite " + QString::number(2 / (std::sqrt(1 + xi * xi) + xi), 'f', 3),
                       "instabile, limite " + QString::number(2 * xi, 'f', 3), "stabile, limite 2.000",
                       "stabile, nessun limite", "stabile, limite " + QString::number(std::sqrt(12.0), 'f', 3),
                       "stabile, nessun limite"};
    // Without stiffness both Euler schemes need c·Δt/m <= 2: Δt <= 2 s for c/m = 1/s.
    QTest::newRow("senza rigidezza") << QStringList{"--rigidezza", "0"} << 0.0
                                     << QStringList{"stabile, passo massimo 2 s", "stabile, passo massimo 2 s",
                                                    "stabile, nessun limite", "stabile, nessun limite",
                                                    "stabile, nessun limite", "stabile, nessun limite"};
}

void tst_riga_comando_schemi::confronta_sei_schemi_con_i_loro_limiti()
{
    QFETCH(QStringList, parametri);
    QFETCH(double, omega_dt);
    QFETCH(QStringList, verdetti);
    const esito_processo e = esegui_qui(QStringList{"confronta"} + parametri + QStringList{sisma()});
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.errori, QString());
    const QStringList linee = e.uscita.split('\n');
    QCOMPARE(linee[0], "file:" + sisma());
    QCOMPARE(linee[1], QString("schema                 picco[mm]     t[s]  errore[%]    ω·Δt  verdetto"));
    const QList<riga_confronto> righe = righe_confronto(e.uscita);
    QCOMPARE(righe.size(), 6);
    QCOMPARE(linee.size(), 2 + 6 + 1);
    const QStringList schemi{"eulero-semi-implicito", "eulero-esplicito", "differenze-centrali",
                             "newmark-media",         "newmark-lineare",  "esatto"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(righe[i].schema, schemi[i]);
        QCOMPARE(righe[i].verdetto, verdetti[i]);
        QCOMPARE(righe[i].omega_dt, QString::number(omega_dt, 'f', 3));
    }
    QCOMPARE(righe[5].errore, QString("0.000"));
    // Numbers end where their headings end (explicit Euler's are too large for their columns).
    for (const QString& linea : QStringList{linee[1], linee[2]} + linee.mid(4, 4))
        for (int fine : {32, 41, 52, 60})
            QVERIFY2(linea[fine - 1] != ' ' && linea[fine] == ' ', qPrintable(linea + " @ " + QString::number(fine)));
}

void tst_riga_comando_schemi::confronta_picchi_come_i_riepiloghi()
{
    const QList<riga_confronto> righe = righe_confronto(esegui_qui({"confronta", sisma()}).uscita);
    QCOMPARE(righe.size(), 6);
    const double picco_esatto = righe[5].picco.toDouble();
    QVERIFY(picco_esatto > 5.0);
    for (const riga_confronto& riga : righe) {
        if (riga.schema == "eulero-esplicito")
            continue;  // grows without bound: its peak has no decimals to compare
        const esito_processo e = esegui_qui({"calcola", "--schema", riga.schema, sisma()});
        QCOMPARE(e.stato, 0);
        if (riga.schema == "eulero-semi-implicito") {
            // Its summary holds the state after the step; the comparison, the table's.
            const auto [t, picco] = picco_tabella(e.uscita);
            QCOMPARE(riga.picco.toDouble(), picco);
            QCOMPARE(riga.t.toDouble(), t);
            continue;
        }
        const auto [t_max, massimo] = estremo_riepilogo(e.uscita, "max spostamento[mm]");
        const auto [t_min, minimo] = estremo_riepilogo(e.uscita, "min spostamento[mm]");
        const bool sopra = massimo >= -minimo;
        // The summary has one decimal, the table three.
        QVERIFY2(std::fabs(riga.picco.toDouble() - (sopra ? massimo : -minimo)) <= 0.05 + 0.0005 + 1e-9,
                 qPrintable(riga.schema + ": " + riga.picco));
        QCOMPARE(riga.t.toDouble(), sopra ? t_max : t_min);
        const double errore = (riga.picco.toDouble() - picco_esatto) / picco_esatto * 100;
        QVERIFY2(std::fabs(riga.errore.toDouble() - errore) <= 0.0005 + 100 * 0.002 / picco_esatto,
                 qPrintable(riga.schema + ": " + riga.errore));
    }
}

// Without damping the program's scheme and the central difference obey the same
// recurrence: at the times of the table their displacements are the same.
void tst_riga_comando_schemi::confronta_lo_schema_del_programma_ai_tempi_della_tabella()
{
    const esito_processo e = esegui_qui({"confronta", "--smorzamento", "0", sisma()});
    QCOMPARE(e.stato, 0);
    const QList<riga_confronto> righe = righe_confronto(e.uscita);
    QCOMPARE(righe.size(), 6);
    QCOMPARE(righe[0].schema, QString("eulero-semi-implicito"));
    QCOMPARE(righe[2].schema, QString("differenze-centrali"));
    QCOMPARE(righe[0].picco, righe[2].picco);
    QCOMPARE(righe[0].t, righe[2].t);
    QCOMPARE(righe[0].errore, righe[2].errore);
}

void tst_riga_comando_schemi::confronta_uno_schema_con_l_esatto_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QStringList>("righe");
    QTest::newRow("newmark-lineare") << "newmark-lineare" << QStringList{"newmark-lineare", "esatto"};
    QTest::newRow("esatto da solo") << "esatto" << QStringList{"esatto"};
}

void tst_riga_comando_schemi::confronta_uno_schema_con_l_esatto()
{
    QFETCH(QString, schema);
    QFETCH(QStringList, righe);
    const esito_processo tutti = esegui_qui({"confronta", sisma()});
    const esito_processo uno = esegui_qui({"confronta", "--schema", schema, sisma()});
    QCOMPARE(uno.stato, 0);
    QStringList nomi;
    for (const riga_confronto& riga : righe_confronto(uno.uscita)) {
        nomi << riga.schema;
        // The same line as among all six.
        QVERIFY2(tutti.uscita.contains("\n" + uno.uscita.section('\n', 1 + nomi.size(), 1 + nomi.size()) + "\n"),
                 qPrintable(riga.schema));
    }
    QCOMPARE(nomi, righe);
}

void tst_riga_comando_schemi::info_di_un_file_a_colonne_fisse_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("passo");
    QTest::newRow("passo uniforme") << "passo_uniforme.txt" << "0.02 s";
    QTest::newRow("passo non uniforme") << "passo_non_uniforme.txt" << "non uniforme (da 0.01 a 0.03 s)";
}

void tst_riga_comando_schemi::info_di_un_file_a_colonne_fisse()
{
    QFETCH(QString, file);
    QFETCH(QString, passo);
    const QString percorso = QDir(fixture).filePath(file);
    const esito_processo e = esegui_qui({"info", percorso});
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.errori, QString());
    QCOMPARE(e.uscita, "file: " + percorso +
                           "\n"
                           "formato: colonne fisse\n"
                           "stazione: non indicata\n"
                           "evento: non indicato\n"
                           "data: non indicata\n"
                           "componente: non indicata\n"
                           "unità: g\n"
                           "passo: " + passo +
                           "\n"
                           "campioni: 12\n"
                           "pga [g]: 0.25 (dai campioni)\n");
}

// 29 samples 0.01 s apart; the last line's sixth pair is the format's padding, a
// sample of time 0. Read without it, the record has the step and spectrum of the same
// samples written as two columns.
void tst_riga_comando_schemi::ultima_riga_riempita_come_la_calcola()
{
    const QString riempita = QDir(fixture).filePath("ultima_riga_riempita.txt");
    const esito_processo info = esegui_qui({"info", riempita});
    QCOMPARE(info.stato, 0);
    QVERIFY2(info.uscita.contains("\npasso: 0.01 s\ncampioni: 29\n"), qPrintable(info.uscita));

    QFile file(riempita);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray colonne;
    for (const QByteArray& riga : file.readAll().split('\n').mid(2))
        for (int k = 0; k + 12 <= riga.size(); k += 12)
            colonne += riga.mid(k, 6).trimmed() + ' ' + riga.mid(k + 6, 6).trimmed() + '\n';
    colonne.chop(QByteArray("0.00 0.000\n").size());
    scrivi(lavoro_->filePath("due_colonne.txt"), colonne);
    const esito_processo spettro = esegui_qui({"spettro", riempita});
    QCOMPARE(spettro.stato, 0);
    QCOMPARE(spettro.errori, QString());
    QCOMPARE(spettro.uscita, esegui_qui({"spettro", lavoro_->filePath("due_colonne.txt")}).uscita);

    const esito_processo esatto = esegui_qui({"calcola", "--schema", "esatto", riempita});
    QCOMPARE(esatto.stato, 0);
    QCOMPARE(righe_tabella(esatto.uscita).size(), 29);
}

void tst_riga_comando_schemi::nessun_valore_non_finito_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("stato");
    QTest::addColumn<QString>("parole");
    // "grande.txt" is sisma.txt with its 31st sample at 1e308 g.
    QTest::newRow("periodo di 1e200 s") << QStringList{"spettro", "--periodi", "1e200", "sisma.txt"} << 1
                                        << "al periodo 1e+200 s non è un numero finito";
    QTest::newRow("ag di 1e308 g") << QStringList{"spettro", "--ag", "1e308", "--f0", "2.5", "--tc", "0.3", "sisma.txt"}
                                   << 1 << "non può superare 10 g";
    QTest::newRow("ag di 1e308 g, EN 1998-1") << QStringList{"spettro", "--norma", "ec8-1", "--ag", "1e308", "sisma.txt"}
                                              << 1 << "non può superare 10 g";
    QTest::newRow("spettro, campione di 1e308 g") << QStringList{"spettro", "grande.txt"} << 1
                                                  << "campione 31 è fuori scala";
    QTest::newRow("esatto, campione di 1e308 g") << QStringList{"calcola", "--schema", "esatto", "grande.txt"} << 0
                                                 << "a t = 0.300 s";
    QTest::newRow("esatto, y0 di -1e308 mm") << QStringList{"calcola", "--schema", "esatto", "--y0", "-1e308", "sisma.txt"}
                                             << 1 << "stato iniziale è fuori scala";
    QTest::newRow("massa di 1e-308 kg") << QStringList{"confronta", "--massa", "1e-308", "sisma.txt"} << 1
                                        << "massa è troppo piccola";
    QTest::newRow("differenze centrali che traboccano")
        << QStringList{"calcola", "--schema", "differenze-centrali", "--rigidezza", "1e8", "--csv", "-", "sisma.txt"}
        << 0 << "l'energia non è più un numero finito";
}

// No output holds a value that is not a finite number with exit 0: an input out of
// scale is refused, a computation that overflows stops and says where.
void tst_riga_comando_schemi::nessun_valore_non_finito()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, stato);
    QFETCH(QString, parole);
    QByteArray grande = file_registrazione(200, 0.8);
    const qsizetype campo = grande.indexOf('\n', grande.indexOf('\n') + 1) + 1 + 5 * 73 + 6;
    grande.replace(campo, 6, " 1e308");
    scrivi(lavoro_->filePath("grande.txt"), grande);
    const esito_processo e = esegui_qui(argomenti);
    QCOMPARE(e.stato, stato);
    QVERIFY2(e.errori.contains(parole), qPrintable(e.errori));
    static const QRegularExpression non_finito("inf|nan", QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!e.uscita.contains(non_finito), qPrintable(e.uscita.left(2000)));
}

void tst_riga_comando_schemi::formato_dato_come_quello_riconosciuto()
{
    const QString percorso = QDir(fixture).filePath("passo_uniforme.txt");
    for (const char* comando : {"info", "calcola", "confronta"}) {
        const esito_processo riconosciuto = esegui_qui({comando, percorso});
        const esito_processo dato = esegui_qui({comando, "--formato-registrazione=colonne fisse", percorso});
        QCOMPARE(dato.stato, 0);
        QCOMPARE(dato.errori, riconosciuto.errori);
        QCOMPARE(dato.uscita, riconosciuto.uscita);
    }
}

// A header's peak beside the samples' own: here the header says a hundredth of them.
void tst_riga_comando_schemi::info_col_picco_dichiarato_e_quello_dei_campioni()
{
    const QString knet = lavoro_->filePath("prova.NS");
    scrivi(knet, "Origin Time       2011/03/11 14:46:00\n"
                 "Lat.              38.103\nLong.             142.860\nDepth. (km)       24\nMag.              9.0\n"
                 "Station Code      MYG012\nStation Lat.      38.4103\nStation Long.     141.3520\n"
                 "Station Height(m) 10\nRecord Time       2011/03/11 14:46:41\nSampling Freq(Hz) 100Hz\n"
                 "Duration Time(s)  300\nDir.              N-S\nScale Factor      981(gal)/100\n"
                 "Max. Acc. (gal)   9.81\nLast Correction   2011/03/11 14:46:26\nMemo.\n"
                 "  0 100 0 -100\n");
    const esito_processo e = esegui_qui({"info", knet});
    QCOMPARE(e.stato, 0);
    QVERIFY2(e.uscita.endsWith("campioni: 4\n"
                               "pga [g]: 0.01 (dichiarata nell'intestazione), 1 (dai campioni)\n"
                               "pga [gal]: 9.81 (dichiarata nell'intestazione), 981 (dai campioni)\n"),
             qPrintable(e.uscita));
}

void tst_riga_comando_schemi::grafico_della_risposta_dello_schema()
{
    // Graph 4 draws the displacement: the exact scheme's is not the program's own.
    const QList<QStringList> schemi{{}, {"--schema", "esatto"}, {"--schema", "eulero-semi-implicito"}};
    for (const QStringList& schema : schemi) {
        const QString nome = (schema.isEmpty() ? "proprio" : schema[1]) + ".png";
        const esito_processo e = esegui_qui(QStringList{"grafico", "4", "-o", nome} + schema + QStringList{sisma()});
        QCOMPARE(e.stato, 0);
        QCOMPARE(e.errori, QString());
    }
    const QImage proprio(lavoro_->filePath("proprio.png"));
    QVERIFY(!proprio.isNull());
    QVERIFY(QImage(lavoro_->filePath("esatto.png")) != proprio);
    QVERIFY(QImage(lavoro_->filePath("eulero-semi-implicito.png")) == proprio);
}

// The version the build was configured with, and nothing else.
void tst_riga_comando_schemi::versione_del_progetto()
{
    const esito_processo e = esegui_qui({"--version"});
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.uscita, QString("ondalia " ONDALIA_VERSIONE "\n"));
    QCOMPARE(esegui_qui({"--version", "altro"}).stato, 1);
}

QTEST_MAIN(tst_riga_comando_schemi)
#include "tst_riga_comando_schemi.moc"
