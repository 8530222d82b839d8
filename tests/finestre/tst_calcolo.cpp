#include "finestre/stato_ondalia.h"
#include "finestre/stato_grafaria.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using campioni = std::vector<std::pair<double, double>>;  // (time [s], acceleration [g])

// The window's session, fresh for every record.
sessione sessione_prova;

// A fresh session and unit state holding the record; every buffer entry of
// the unit starts at `vecchio` so that untouched entries show.
void carica(const campioni& record, double vecchio = 42.0)
{
    unit_ondalia = stato_unit_ondalia{};
    unit_ondalia.crea_serie();
    for (int i = 1; i <= capacita_serie; ++i)
        for (serie* s : {&unit_ondalia.spostamento, &unit_ondalia.forza_inerzia,
                         &unit_ondalia.forza_elastica, &unit_ondalia.forza_viscosa,
                         &unit_ondalia.forza_sismica})
            (*s)[i] = vecchio;
    registrazione r;
    for (const auto& [t, a] : record) {
        r.tempo.push_back(t);
        r.acc_suolo.push_back(a);
    }
    r.passo = passo_uniforme(r.tempo);
    r.origine.file = "/dati/prova";
    sessione_prova = sessione{};
    carica_registrazione(sessione_prova, std::move(r));
}

const parametri predefiniti{100.0, 100000.0, 100.0};

QStringList righe(const std::string& testo)
{
    return QString::fromStdString(testo).split('\n');
}

QStringList righe(const std::vector<std::string>& testo)
{
    QStringList r;
    for (const auto& riga : testo)
        r << QString::fromStdString(riga);
    return r;
}

const QString intestazione = QString::fromUtf8(intestazione_colonne.data(),
                                               qsizetype(intestazione_colonne.size()));

esito_calcolo calcola(const parametri& p = predefiniti)
{
    auto esito = calcola_moto(sessione_prova, p);
    if (!esito)
        qFatal("nessun esito con una registrazione caricata");
    return *esito;
}

// Five samples, 0.01 s apart, m = 100 kg, k = 100000 N/m, c = 100 N s/m, worked
// out by hand. New y, v after each sample:
//   1: 0, 0 (no step)     2: 0.0001962, 0.01962     3: 0.000272718, 0.0076518
//   4: 0.00002689902, -0.024581898     5: -0.0001701016722, -0.01970006922
const campioni record_a_mano{{0.00, 0.1}, {0.01, 0.2}, {0.02, -0.1}, {0.03, -0.3}, {0.04, 0.05}};

} // namespace

Q_DECLARE_METATYPE(campioni)
Q_DECLARE_METATYPE(parametri)

class tst_calcolo : public QObject {
    Q_OBJECT
private slots:
    void annullato_anche_nella_tabella_data();
    void annullato_anche_nella_tabella();
    void record_calcolato_a_mano_righe();
    void record_calcolato_a_mano_serie();
    void record_calcolato_a_mano_riepilogo();
    void intervallo_delle_forze_data();
    void intervallo_delle_forze();
    void intestazione_ogni_36_campioni();
    void intestazione_anche_per_campione_saltato_o_instabile_data();
    void intestazione_anche_per_campione_saltato_o_instabile();
    void campione_1_sempre_calcolato_senza_passo_data();
    void campione_1_sempre_calcolato_senza_passo();
    void campione_saltato_e_passo_dal_precedente();
    void pari_merito_tiene_il_primo();
    void tempi_restano_se_estremo_resta_zero();
    void instabilita_ferma_il_ciclo_data();
    void instabilita_ferma_il_ciclo();
    void nessun_campione();
    void senza_registrazione_non_cambia_nulla();
    void lavoro_e_somma_dei_due_versi();
    void parametri_accettati_data();
    void parametri_accettati();
    void parametri_rifiutati_data();
    void parametri_rifiutati();
};

void tst_calcolo::record_calcolato_a_mano_righe()
{
    carica(record_a_mano);
    const QStringList attese{
        "file:/dati/prova",
        intestazione,
        "    0.000    0.100    0.000    0.000      -98        0        0       98      0.0",
        "    0.010    0.200    0.000    0.000     -196        0        0      196      0.0",
        "    0.020   -0.100    0.196    0.020      120      -20       -2      -98      0.0",
        "    0.030   -0.300    0.273    0.008      322      -27       -1     -294      0.0",
        "    0.040    0.050    0.027   -0.025      -49       -3        2       49      0.0",
    };
    const auto esito = calcola();
    QCOMPARE(righe(esito.tabella), attese);
    QVERIFY(!esito.instabile);
    QCOMPARE(int(Grafaria.pagina), 1);
    QCOMPARE(unit_ondalia.massa, 100.0);
    QCOMPARE(unit_ondalia.costante_elastica, 100000.0);
    QCOMPARE(unit_ondalia.costante_viscosa, 100.0);
    QCOMPARE(unit_ondalia.passo, 0.01);
}

void tst_calcolo::record_calcolato_a_mano_serie()
{
    carica(record_a_mano);
    calcola();
    const auto& u = unit_ondalia;
    const double y[] = {0.0, 0.0001962, 0.000272718, 0.00002689902, -0.0001701016722};
    const double fin[] = {-98.1, -196.2, 119.682, 322.33698, -48.8182878};
    const double fel[] = {0.0, 0.0, -19.62, -27.2718, -2.689902};
    const double fvis[] = {0.0, 0.0, -1.962, -0.76518, 2.4581898};
    const double fest[] = {98.1, 196.2, -98.1, -294.3, 49.05};
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(u.spostamento[i], y[i - 1]);
        QCOMPARE(u.forza_inerzia[i], fin[i - 1]);
        QCOMPARE(u.forza_elastica[i], fel[i - 1]);
        QCOMPARE(u.forza_viscosa[i], fvis[i - 1]);
        QCOMPARE(u.forza_sismica[i], fest[i - 1]);
    }
    QCOMPARE(u.spostamento[6], 42.0);

    QCOMPARE(u.acc_max, 0.2);
    QCOMPARE(u.t_acc_max, 0.01);
    QCOMPARE(u.acc_min, -0.3);
    QCOMPARE(u.t_acc_min, 0.03);
    QCOMPARE(u.fel_min, -27.2718);
    QCOMPARE(u.fin_max, 322.33698);
    QCOMPARE(u.fin_min, -196.2);
    QCOMPARE(u.fvis_max, 2.4581898);
    QCOMPARE(u.fvis_min, -1.962);
    QCOMPARE(u.y_max, 0.000272718);
    QCOMPARE(u.t_y_max, 0.02);
    QCOMPARE(u.y_min, -0.0001701016722);
    QCOMPARE(u.vel_max, 0.01962);
    QCOMPARE(u.vel_min, -0.024581898);
    QCOMPARE(u.tempo_max, 0.04);

    // Work in units of 9.81 J: 0.003924 (+), 0.00076518 (-), 0.0073745694 (+), 0.000985003461 (-).
    QCOMPARE(u.lavoro, 0.013048752861);
    QCOMPARE(u.lavoro_piu, 0.0112985694);
    QCOMPARE(u.lavoro_meno, -0.001750183461);
}

void tst_calcolo::record_calcolato_a_mano_riepilogo()
{
    carica(record_a_mano);
    // The elastic force never goes above 0: its time is the response's 0, not
    // what the unit state held from before.
    unit_ondalia.t_fel_max = 7.5;
    const QStringList attese{
        "numero punti:    5 tempo max:    0.040",
        "max accelerazione [t=    0.010]=   0.2000",
        "min accelerazione [t=    0.030]=  -0.3000",
        "max forza elastica[t=    0.000]=        0",
        "min forza elastica[t=    0.030]=      -27",
        "max forza inerzia [t=    0.030]=      322",
        "min forza inerzia [t=    0.010]=     -196",
        "max forza viscosa [t=    0.040]=        2",
        "min forza viscosa [t=    0.020]=       -2",
        "max spostamento[mm][t=    0.020]=      0.3",
        "min spostamento[mm][t=    0.040]=     -0.2",
        "max velocità       [t=    0.010]=    0.020",
        "min velocità       [t=    0.030]=   -0.025",
        "lavoro  =    0.013",
        "lavoro +=    0.011",
        "lavoro -=   -0.002",
    };
    QCOMPARE(righe(calcola().riepilogo), attese);
}

void tst_calcolo::intervallo_delle_forze_data()
{
    QTest::addColumn<campioni>("record");
    QTest::addColumn<parametri>("p");
    QTest::addColumn<double>("forza_max");
    QTest::addColumn<double>("forza_min");
    // Inertia 322.33698 above the elastic 0 and the seismic 196.2; the seismic
    // 100 * -0.3 * 9.81 below the inertia -196.2 and the elastic -27.2718.
    QTest::newRow("inerzia e sisma") << record_a_mano << predefiniti << 322.33698 << -294.3;
    // No spring, no damper: Fin = -9.81 a_g lies within the seismic force, but
    // its least value -1.962 comes at 0.2 g, below the seismic 1 * -0.1 * 9.81.
    QTest::newRow("sisma e inerzia") << campioni{{0.0, 0.0}, {0.01, 0.2}, {0.02, -0.1}}
                                     << parametri{1.0, 0.0, 0.0} << 1.962 << -1.962;
    // The third sample of the unstable record below: Fel = -1e8 * 0.0000981,
    // Fin = -(-9810 + 0.981); the seismic force stays within 0 and 0.981.
    QTest::newRow("inerzia ed elastica") << campioni{{0.0, 0.1}, {0.01, 0.1}, {0.02, 0.1}}
                                         << parametri{1.0, 1e8, 0.0} << 9809.019 << -9810.0;
}

void tst_calcolo::intervallo_delle_forze()
{
    QFETCH(campioni, record);
    QFETCH(parametri, p);
    QFETCH(double, forza_max);
    QFETCH(double, forza_min);
    carica(record);
    calcola(p);
    QCOMPARE(unit_ondalia.forza_max, forza_max);
    QCOMPARE(unit_ondalia.forza_min, forza_min);
}

void tst_calcolo::intestazione_ogni_36_campioni()
{
    campioni record;
    for (int i = 0; i < 100; ++i)
        record.push_back({i * 0.01, 0.01});
    carica(record);
    const QStringList tabella = righe(calcola().tabella);
    QCOMPARE(tabella.size(), 1 + 3 + 100);
    QList<int> posizioni;
    for (int r = 0; r < tabella.size(); ++r)
        if (tabella[r] == intestazione)
            posizioni << r;
    // Before the rows of samples 1, 36 and 72: blocks of 35, 36 and 29 rows.
    QCOMPARE(posizioni, (QList<int>{1, 37, 74}));
    QVERIFY(tabella[38].startsWith("    0.350"));
    QVERIFY(tabella[75].startsWith("    0.710"));
}

void tst_calcolo::intestazione_anche_per_campione_saltato_o_instabile_data()
{
    QTest::addColumn<double>("tempo_36");
    QTest::addColumn<double>("acc_36");
    QTest::addColumn<bool>("instabile");
    // Zero acceleration before sample 36 keeps the body still until then.
    QTest::newRow("saltato") << 0.0 << 0.0 << false;
    QTest::newRow("instabile") << 0.35 << 100000.0 << true;
}

void tst_calcolo::intestazione_anche_per_campione_saltato_o_instabile()
{
    QFETCH(double, tempo_36);
    QFETCH(double, acc_36);
    QFETCH(bool, instabile);
    campioni record;
    for (int i = 0; i < 35; ++i)
        record.push_back({i * 0.01, 0.0});
    record.push_back({tempo_36, acc_36});
    carica(record);
    const auto esito = calcola();
    QCOMPARE(esito.instabile, instabile);
    const QStringList tabella = righe(esito.tabella);
    QCOMPARE(tabella.size(), 2 + 35 + 1);
    QCOMPARE(tabella.last(), intestazione);
    QCOMPARE(unit_ondalia.spostamento[36], 42.0);
}

void tst_calcolo::campione_1_sempre_calcolato_senza_passo_data()
{
    QTest::addColumn<double>("tempo_1");
    QTest::addColumn<QString>("riga");
    QTest::addColumn<double>("tempo_max");
    // m = 50: Fin = -50 * 9.81 * 0.3 = -147.15, Fest = +147.15.
    QTest::newRow("tempo negativo") << -1.0
        << "   -1.000    0.300    0.000    0.000     -147        0        0      147      0.0" << 0.0;
    QTest::newRow("tempo positivo") << 5.0
        << "    5.000    0.300    0.000    0.000     -147        0        0      147      0.0" << 5.0;
}

void tst_calcolo::campione_1_sempre_calcolato_senza_passo()
{
    QFETCH(double, tempo_1);
    QFETCH(QString, riga);
    QFETCH(double, tempo_max);
    carica({{tempo_1, 0.3}});
    const QStringList tabella = righe(calcola({50.0, 100000.0, 100.0}).tabella);
    QCOMPARE(tabella.size(), 3);
    QCOMPARE(tabella[2], riga);
    QCOMPARE(unit_ondalia.passo, 0.0);
    QCOMPARE(unit_ondalia.spostamento[1], 0.0);
    QCOMPARE(unit_ondalia.forza_inerzia[1], -147.15);
    QCOMPARE(unit_ondalia.forza_sismica[1], 147.15);
    QCOMPARE(unit_ondalia.tempo_max, tempo_max);
    QCOMPARE(unit_ondalia.vel_max, 0.0);
    QCOMPARE(unit_ondalia.lavoro, 0.0);
}

void tst_calcolo::campione_saltato_e_passo_dal_precedente()
{
    // Sample 3 (time 0) is skipped; sample 4 steps 0.03 s from it, from the state
    // of sample 2: a = -0.1962 - 0.01962 - 0.981 = -1.19682, v = 0.01962 - 0.0359046,
    // y = 0.0001962 - 0.000488538.
    carica({{0.00, 0.1}, {0.01, 0.2}, {0.0, 0.5}, {0.03, -0.1}});
    const QStringList tabella = righe(calcola().tabella);
    QCOMPARE(tabella.size(), 2 + 3);
    QCOMPARE(tabella[4],
             "    0.030   -0.100    0.196    0.020      120      -20       -2      -98      0.0");
    const auto& u = unit_ondalia;
    QCOMPARE(u.spostamento[3], 42.0);
    QCOMPARE(u.forza_sismica[3], 42.0);
    QCOMPARE(u.passo, 0.03);
    QCOMPARE(u.spostamento[4], -0.000292338);
    QCOMPARE(u.vel_min, -0.0162846);
    QCOMPARE(u.acc_max, 0.2);  // the skipped 0.5 does not count
    // Work from y after sample 2: 0.003924 + 100 * 0.1 * 0.000488538, both along the force.
    QCOMPARE(u.lavoro_piu, 0.00880938);
    QCOMPARE(u.lavoro_meno, 0.0);
}

void tst_calcolo::pari_merito_tiene_il_primo()
{
    // No spring, no damper: Fin = -9.81 * m * a_g repeats with the acceleration.
    carica({{0.00, 0.0}, {0.01, 0.2}, {0.02, -0.1}, {0.03, 0.2}, {0.04, -0.1}});
    calcola({1.0, 0.0, 0.0});
    const auto& u = unit_ondalia;
    QCOMPARE(u.t_acc_max, 0.01);
    QCOMPARE(u.t_acc_min, 0.02);
    QCOMPARE(u.t_fin_min, 0.01);
    QCOMPARE(u.t_fin_max, 0.02);
}

void tst_calcolo::tempi_restano_se_estremo_resta_zero()
{
    carica({{0.00, 0.0}, {0.01, 0.1}, {0.02, -0.1}, {0.03, 0.0}});
    calcola();
    QCOMPARE(unit_ondalia.t_acc_min, 0.02);

    // A second record with no acceleration below 0: the unit state keeps the
    // time it had, the summary shows the new response's own.
    registrazione seconda;
    for (int i = 0; i < 4; ++i) {
        seconda.tempo.push_back(0.01 * i);
        seconda.acc_suolo.push_back(0.1 * (i + 1));
    }
    seconda.origine.file = "/dati/seconda";
    carica_registrazione(sessione_prova, std::move(seconda));
    const auto esito = calcola();
    QCOMPARE(unit_ondalia.acc_min, 0.0);
    QCOMPARE(unit_ondalia.t_acc_min, 0.02);
    QCOMPARE(QString::fromStdString(esito.riepilogo[2]),
             QString("min accelerazione [t=    0.000]=   0.0000"));
}

void tst_calcolo::instabilita_ferma_il_ciclo_data()
{
    QTest::addColumn<double>("acc_4");
    QTest::addColumn<double>("y_3");
    // m = 1, k = 1e8, c = 0, 0.1 g: sample 2 gives v = 0.00981, y = 0.0000981;
    // sample 3 a = -9810 + 0.981, v = -98.08038, y = -0.9807057; sample 4 goes to
    // about 9805 m.
    QTest::newRow("oltre un metro") << 0.1 << -0.9807057;
    QTest::newRow("non un numero") << std::numeric_limits<double>::quiet_NaN() << -0.9807057;
}

void tst_calcolo::instabilita_ferma_il_ciclo()
{
    QFETCH(double, acc_4);
    QFETCH(double, y_3);
    carica({{0.00, 0.1}, {0.01, 0.1}, {0.02, 0.1}, {0.03, acc_4}, {0.04, 0.1}});
    const auto esito = calcola({1.0, 1e8, 0.0});
    QVERIFY(esito.instabile);
    const QStringList tabella = righe(esito.tabella);
    QCOMPARE(tabella.size(), 2 + 3);
    QVERIFY(tabella[4].startsWith("    0.020"));
    const auto& u = unit_ondalia;
    QCOMPARE(u.spostamento[3], y_3);
    QCOMPARE(u.spostamento[4], 42.0);
    QCOMPARE(u.forza_inerzia[5], 42.0);
    QCOMPARE(u.tempo_max, 0.02);
    QCOMPARE(u.y_min, y_3);
    QCOMPARE(u.t_y_min, 0.02);
    QCOMPARE(esito.riepilogo.size(), std::size_t(16));
    QCOMPARE(QString::fromStdString(esito.riepilogo[0]),
             QString("numero punti:    5 tempo max:    0.020"));
    QCOMPARE(QString::fromStdString(esito.riepilogo[10]),
             QString("min spostamento[mm][t=    0.020]=   -980.7"));
}

void tst_calcolo::nessun_campione()
{
    carica({});
    Grafaria.pagina = 3;
    const auto esito = calcola();
    QCOMPARE(righe(esito.tabella), (QStringList{"file:/dati/prova", intestazione}));
    QCOMPARE(int(Grafaria.pagina), 1);
    const QStringList riepilogo = righe(esito.riepilogo);
    QCOMPARE(riepilogo.size(), 16);
    QCOMPARE(riepilogo[0], QString("numero punti:    0 tempo max:    0.000"));
    QCOMPARE(riepilogo[1], QString("max accelerazione [t=    0.000]=   0.0000"));
    QCOMPARE(riepilogo[9], QString("max spostamento[mm][t=    0.000]=      0.0"));
    QCOMPARE(riepilogo[13], QString("lavoro  =    0.000"));
    QCOMPARE(unit_ondalia.lavoro, 0.0);
    QCOMPARE(unit_ondalia.forza_max, 0.0);
    QCOMPARE(unit_ondalia.forza_min, 0.0);
}

void tst_calcolo::senza_registrazione_non_cambia_nulla()
{
    carica(record_a_mano);
    sessione_prova = sessione{};
    unit_ondalia.massa = 7.0;
    Grafaria.pagina = 3;
    QVERIFY(!calcola_moto(sessione_prova, predefiniti).has_value());
    QCOMPARE(unit_ondalia.massa, 7.0);
    QCOMPARE(int(Grafaria.pagina), 3);
    QCOMPARE(unit_ondalia.spostamento[2], 42.0);
}

void tst_calcolo::lavoro_e_somma_dei_due_versi()
{
    campioni record;
    for (int i = 0; i < 2000; ++i)
        record.push_back({i * 0.01, 0.3 * std::sin(i * 0.07) + 0.1 * std::sin(i * 0.31)});
    carica(record);
    calcola();
    const auto& u = unit_ondalia;
    QVERIFY(u.lavoro_piu > 0.0);
    QVERIFY(u.lavoro_meno < 0.0);
    QCOMPARE(u.lavoro, u.lavoro_piu - u.lavoro_meno);
}

void tst_calcolo::parametri_accettati_data()
{
    QTest::addColumn<QString>("massa");
    QTest::addColumn<QString>("elastica");
    QTest::addColumn<QString>("viscosa");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("c");
    QTest::newRow("predefiniti") << "100" << "100000" << "100" << 100.0 << 100000.0 << 100.0;
    QTest::newRow("blank attorno") << "100 " << "  1e5" << "\t2.5\t" << 100.0 << 100000.0 << 2.5;
    QTest::newRow("vuote sono zero") << "0.5" << "" << "   " << 0.5 << 0.0 << 0.0;
    QTest::newRow("segno piu") << "+3" << "+0" << ".5" << 3.0 << 0.0 << 0.5;
}

void tst_calcolo::parametri_accettati()
{
    QFETCH(QString, massa);
    QFETCH(QString, elastica);
    QFETCH(QString, viscosa);
    QFETCH(double, m);
    QFETCH(double, k);
    QFETCH(double, c);
    const auto letti = leggi_parametri(massa.toStdString(), elastica.toStdString(),
                                       viscosa.toStdString());
    QVERIFY2(letti.valori.has_value(), letti.messaggio.c_str());
    QCOMPARE(letti.valori->massa, m);
    QCOMPARE(letti.valori->costante_elastica, k);
    QCOMPARE(letti.valori->costante_viscosa, c);
    QVERIFY(letti.messaggio.empty());
}

void tst_calcolo::parametri_rifiutati_data()
{
    QTest::addColumn<QString>("massa");
    QTest::addColumn<QString>("elastica");
    QTest::addColumn<QString>("viscosa");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("virgola") << "1,5" << "100000" << "100"
                             << "Il valore della massa non è un numero: \"1,5\" (il separatore decimale è il punto).";
    QTest::newRow("primo errore") << "100" << " abc " << "x"
                                  << "Il valore della costante elastica non è un numero: \"abc\".";
    QTest::newRow("fuori scala") << "100" << "100000" << "1e999"
                                 << "Il valore della costante viscosa non è un numero: \"1e999\".";
    QTest::newRow("massa vuota") << "" << "100000" << "100"
                                 << "La massa deve essere maggiore di zero.";
    QTest::newRow("massa negativa") << "-5" << "100000" << "100"
                                    << "La massa deve essere maggiore di zero.";
    QTest::newRow("k negativa") << "100" << "-1" << "100"
                                << "La costante elastica non può essere negativa.";
    QTest::newRow("c negativa") << "100" << "100000" << "-0.5"
                                << "La costante viscosa non può essere negativa.";
}

void tst_calcolo::parametri_rifiutati()
{
    QFETCH(QString, massa);
    QFETCH(QString, elastica);
    QFETCH(QString, viscosa);
    QFETCH(QString, messaggio);
    const auto letti = leggi_parametri(massa.toStdString(), elastica.toStdString(),
                                       viscosa.toStdString());
    QVERIFY(!letti.valori.has_value());
    QCOMPARE(QString::fromStdString(letti.messaggio), messaggio);
}

void tst_calcolo::annullato_anche_nella_tabella_data()
{
    QTest::addColumn<double>("fino_a");  // the part done at which the listener says no
    QTest::newRow("nella risposta") << 0.1;
    QTest::newRow("nella tabella") << 0.6;
}

// "Annulla" while the response is computed or while its table is written: the session's
// response and oscillator, and the window's copy of them, stay as they were.
void tst_calcolo::annullato_anche_nella_tabella()
{
    QFETCH(double, fino_a);
    campioni lungo;
    for (int i = 0; i < 20000; ++i)
        lungo.emplace_back(i * 0.01, 0.2 * std::sin(i * 0.05));
    carica(lungo);
    const esito_calcolo prima = calcola();
    const risposta risposta_prima = *sessione_prova.risposta_calcolata();
    const double y_prima = unit_ondalia.spostamento[100];
    parametri rigida = predefiniti;
    rigida.costante_elastica *= 4.0;
    double sentita = 0.0;
    const auto annulla = [&](double fatto) {
        sentita = fatto;
        return fatto < fino_a;
    };
    QVERIFY_THROWS_EXCEPTION(lavoro_annullato, calcola_moto(sessione_prova, rigida, {}, annulla));
    QVERIFY(sentita >= fino_a && sentita < fino_a + 0.05);
    QVERIFY(*sessione_prova.risposta_calcolata() == risposta_prima);
    QCOMPARE(sessione_prova.oscillatore().costante_elastica, predefiniti.costante_elastica);
    QCOMPARE(unit_ondalia.costante_elastica, predefiniti.costante_elastica);
    QCOMPARE(unit_ondalia.spostamento[100], y_prima);
    // Computed whole, the table is the one of a computation nobody listened to.
    const std::optional<esito_calcolo> dopo = calcola_moto(sessione_prova, rigida, {}, [](double) { return true; });
    QVERIFY(dopo && dopo->tabella != prima.tabella);
    QCOMPARE(dopo->tabella, tabella_moto(sessione_prova.dati(), calcola(sessione_prova.dati(), rigida)));
}

QTEST_APPLESS_MAIN(tst_calcolo)
#include "tst_calcolo.moc"
