#include "core/formato.h"
#include "core/schemi.h"
#include "finestre/descrizione_registrazione.h"
#include "finestre/impostazioni_calcolo.h"
#include "finestre/pannello_stabilita.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {

// The panel's two lines for the program's own scheme unless told.
std::string testo_stabilita(std::string_view m, std::string_view k, std::string_view c, double dt,
                            schema_integrazione schema = schema_integrazione::eulero_semi_implicito)
{
    return testo_stabilita(stato_stabilita(m, k, c, schema, dt));
}

} // namespace

// The texts of the main window's stability panel and of what was read, without a window.
class tst_pannello : public QObject {
    Q_OBJECT
private slots:
    void tre_cifre_significative_data();
    void tre_cifre_significative();
    void periodo_frequenza_smorzamento_di_un_oscillatore_noto();
    void verdetto_appena_sotto_e_sopra_il_limite_data();
    void verdetto_appena_sotto_e_sopra_il_limite();
    void celle_che_non_sono_numeri_nominate_data();
    void celle_che_non_sono_numeri_nominate();
    void molla_nulla_periodo_infinito();
    void senza_registrazione_nessun_verdetto();
    void riga_del_limite_per_lo_schema_data();
    void riga_del_limite_per_lo_schema();
    void verdetto_e_colore_dello_schema_scelto_data();
    void verdetto_e_colore_dello_schema_scelto();
    void senza_verdetto_senza_colore();
    void descrizione_del_formato_proprio();
    void descrizione_con_stazione_e_pga_dichiarata();
    void pga_convertita_nell_unita_del_file();
    void impostazioni_nei_parametri();
};

void tst_pannello::tre_cifre_significative_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<QString>("testo");
    QTest::newRow("sotto uno") << 0.0158114 << "0.0158";
    QTest::newRow("unità") << 5.0329 << "5.03";
    QTest::newRow("arrotonda in su di una cifra") << 9.996 << "10.0";
    QTest::newRow("centomila") << 100000.0 << "100000";
    QTest::newRow("negativo") << -2.5 << "-2.50";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("dieci milioni") << 3.99e7 << "3.99e+07";
    QTest::newRow("minuscolo") << 1.234e-5 << "1.23e-05";
    QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << "infinito";
    QTest::newRow("non numero") << std::numeric_limits<double>::quiet_NaN() << "indefinito";
}

void tst_pannello::tre_cifre_significative()
{
    QFETCH(double, valore);
    QFETCH(QString, testo);
    QCOMPARE(QString::fromStdString(tre_cifre(valore)), testo);
}

// m = 100 kg, k = 1e5 N/m, c = 100 N s/m: ω = √1000, T = 0.19869 s, ξ = 1.58 %11.
void tst_pannello::periodo_frequenza_smorzamento_di_un_oscillatore_noto()
{
    const QStringList righe = QString::fromStdString(testo_stabilita("100", "100000", "100", 0.01)).split('\n');
    QCOMPARE(righe, QStringList({"T = 0.199 s   f = 5.03 Hz   ξ = 1.58 %   Δt = 0.0100 s   ω·Δt = 0.316",
                                 "stabile (eulero-semi-implicito): ω·Δt ≤ 1.97, Δt ≤ 0.0623 s"}));
}

// The program's own scheme is stable while k/m·Δt² ≤ 4 − 2·(c/m)·Δt: at Δt = 0.01 s and
// m = 1 kg that is k ≤ 40000 N/m without damping and k ≤ 36000 N/m with c = 20 N s/m.
void tst_pannello::verdetto_appena_sotto_e_sopra_il_limite_data()
{
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("verdetto");
    QTest::newRow("senza smorzamento, sotto")
        << "39900" << "0" << "stabile (eulero-semi-implicito): ω·Δt ≤ 2.00, Δt ≤ 0.0100 s";
    // Δt max = 2/√40100
    QTest::newRow("senza smorzamento, sopra")
        << "40100" << "0"
        << "instabile (eulero-semi-implicito): ω·Δt ≤ 2.00, Δt ≤ 0.00999 s, k ≤ 40000 N/m";
    // ω·Δt ≤ 2(√(1 + ξ²) − ξ) = 1.9, ξ = 20/(2√35900) = 0.0528
    QTest::newRow("smorzato, sotto")
        << "35900" << "20" << "stabile (eulero-semi-implicito): ω·Δt ≤ 1.90, Δt ≤ 0.0100 s";
    // Δt max, the root of 36100·Δt² + 40·Δt − 4: 0.0099868 s
    QTest::newRow("smorzato, sopra")
        << "36100" << "20"
        << "instabile (eulero-semi-implicito): ω·Δt ≤ 1.90, Δt ≤ 0.00999 s, k ≤ 36000 N/m";
}

void tst_pannello::verdetto_appena_sotto_e_sopra_il_limite()
{
    QFETCH(QString, k);
    QFETCH(QString, c);
    QFETCH(QString, verdetto);
    const QStringList righe =
        QString::fromStdString(testo_stabilita("1", k.toStdString(), c.toStdString(), 0.01)).split('\n');
    QCOMPARE(righe.size(), 2);
    QCOMPARE(righe[1], verdetto);
}

void tst_pannello::celle_che_non_sono_numeri_nominate_data()
{
    QTest::addColumn<QStringList>("celle");
    QTest::addColumn<QString>("riga");
    QTest::newRow("una") << QStringList{"100", "1,5e5", "100"} << "non è un numero: costante elastica";
    QTest::newRow("due") << QStringList{"abc", "1e5", "x"} << "non sono numeri: massa, costante viscosa";
}

void tst_pannello::celle_che_non_sono_numeri_nominate()
{
    QFETCH(QStringList, celle);
    QFETCH(QString, riga);
    const std::string testo =
        testo_stabilita(celle[0].toStdString(), celle[1].toStdString(), celle[2].toStdString(), 0.01);
    QCOMPARE(QString::fromStdString(testo), riga + "\n");
}

void tst_pannello::molla_nulla_periodo_infinito()
{
    const QStringList righe = QString::fromStdString(testo_stabilita("100", "0", "10", 0.01)).split('\n');
    QVERIFY2(righe[0].startsWith("T = infinito   f = 0 Hz   ξ = infinito"), qPrintable(righe[0]));
    // Without a spring only c·Δt/m bounds the step: 2·m/c = 20 s.
    QCOMPARE(righe[1], QString("stabile (eulero-semi-implicito): Δt ≤ 20.0 s"));
}

void tst_pannello::senza_registrazione_nessun_verdetto()
{
    const QStringList righe = QString::fromStdString(testo_stabilita("100", "100000", "100", 0.0)).split('\n');
    QCOMPARE(righe, QStringList({"T = 0.199 s   f = 5.03 Hz   ξ = 1.58 %", "nessuna registrazione caricata"}));
    const std::string rifiuto = testo_stabilita("0", "100000", "100", 0.01);
    QVERIFY2(QString::fromStdString(rifiuto).contains("massa"), rifiuto.c_str());
}

void tst_pannello::riga_del_limite_per_lo_schema_data()
{
    QTest::addColumn<int>("schema");
    QTest::addColumn<QString>("riga");
    // ω = √1e9 = 31623 1/s at Δt = 0.01 s
    QTest::newRow("proprio") << int(schema_integrazione::eulero_semi_implicito)
                             << "ω·Δt = 316, limite di stabilità dello schema 2.00";
    QTest::newRow("differenze centrali") << int(schema_integrazione::differenze_centrali)
                                         << "ω·Δt = 316, limite di stabilità dello schema 2.00";
    QTest::newRow("Newmark lineare") << int(schema_integrazione::newmark_lineare)
                                     << "ω·Δt = 316, limite di stabilità dello schema 3.46";
    QTest::newRow("Newmark media") << int(schema_integrazione::newmark_media)
                                   << "ω·Δt = 316, limite di stabilità dello schema nessuno";
}

void tst_pannello::riga_del_limite_per_lo_schema()
{
    QFETCH(int, schema);
    QFETCH(QString, riga);
    parametri p{1.0, 1e9, 0.0};
    p.schema = static_cast<schema_integrazione>(schema);
    QCOMPARE(QString::fromStdString(riga_limite(p, 0.01)), riga);
}

// m = 1 kg, k = 200 N/m at Δt = 0.01 s: ω·Δt = 0.141. Explicit Euler is stable up to
// ω·Δt = 2ξ, k ≤ c/Δt; central difference and the program's own scheme without damping
// up to 2, linear acceleration up to √12; average acceleration and the exact scheme always.
void tst_pannello::verdetto_e_colore_dello_schema_scelto_data()
{
    QTest::addColumn<int>("schema");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("verdetto");
    QTest::addColumn<bool>("stabile");
    QTest::newRow("Eulero esplicito, ξ = 0.4 %")
        << int(schema_integrazione::eulero_esplicito) << "0.1131370849898476"
        << "instabile (eulero-esplicito): ω·Δt ≤ 0.00800, Δt ≤ 0.000566 s, k ≤ 11.3 N/m" << false;
    QTest::newRow("proprio") << int(schema_integrazione::eulero_semi_implicito) << "0"
                             << "stabile (eulero-semi-implicito): ω·Δt ≤ 2.00, Δt ≤ 0.141 s" << true;
    QTest::newRow("differenze centrali") << int(schema_integrazione::differenze_centrali) << "0"
                                         << "stabile (differenze-centrali): ω·Δt ≤ 2.00, Δt ≤ 0.141 s" << true;
    QTest::newRow("Newmark lineare") << int(schema_integrazione::newmark_lineare) << "0"
                                     << "stabile (newmark-lineare): ω·Δt ≤ 3.46, Δt ≤ 0.245 s" << true;
    QTest::newRow("Newmark media") << int(schema_integrazione::newmark_media) << "0"
                                   << "stabile (newmark-media): nessun limite" << true;
    QTest::newRow("esatto") << int(schema_integrazione::esatto) << "0.1131370849898476"
                            << "stabile (esatto): nessun limite" << true;
}

void tst_pannello::verdetto_e_colore_dello_schema_scelto()
{
    QFETCH(int, schema);
    QFETCH(QString, c);
    QFETCH(QString, verdetto);
    QFETCH(bool, stabile);
    const stato_pannello s = stato_stabilita("1", "200", c.toStdString(), static_cast<schema_integrazione>(schema), 0.01);
    QVERIFY2(QString::fromStdString(s.oscillatore).endsWith("ω·Δt = 0.141"), s.oscillatore.c_str());
    QCOMPARE(QString::fromStdString(s.verdetto), verdetto);
    QCOMPARE(s.esito, stabile ? esito_stabilita::stabile : esito_stabilita::instabile);
    const std::string_view colore = stabile ? colore_stabile : colore_instabile;
    const QString html = QString::fromStdString(html_stabilita(s));
    QVERIFY2(html.endsWith("<span style=\"color:" + QString::fromUtf8(colore.data(), colore.size()) + "\">" +
                           verdetto.toHtmlEscaped() + "</span></div>"),
             qPrintable(html));
}

void tst_pannello::senza_verdetto_senza_colore()
{
    for (const stato_pannello& s : {stato_stabilita("1", "x", "0", schema_integrazione::eulero_esplicito, 0.01),
                                    stato_stabilita("1", "200", "0", schema_integrazione::eulero_esplicito, 0.0)}) {
        QCOMPARE(s.esito, esito_stabilita::nessuno);
        QVERIFY2(!QString::fromStdString(html_stabilita(s)).contains("color"), s.oscillatore.c_str());
    }
}

namespace {

registrazione tre_campioni(double a)
{
    registrazione r;
    r.tempo = {0.0, 0.01, 0.02};
    r.acc_suolo = {0.0, -a, a / 2};
    return r;
}

} // namespace

void tst_pannello::descrizione_del_formato_proprio()
{
    registrazione r = tre_campioni(0.357);
    r.origine.file = "/dati/03_Tolmezzo";
    r.origine.formato = "colonne fisse";
    QCOMPARE(QString::fromStdString(descrizione_registrazione(r)),
             QString("03_Tolmezzo · formato colonne fisse · 3 campioni · passo 0.0100 s · PGA 0.357 g"));
}

void tst_pannello::descrizione_con_stazione_e_pga_dichiarata()
{
    registrazione r = tre_campioni(0.357);
    r.origine.file = "/dati/IT.AQV..HNE.D.20090406.013240.C.ACC.ASC";
    r.origine.formato = "ESM";
    r.origine.stazione = "AQV";
    r.origine.evento = "EMSC-20090406_0000043";
    r.origine.data = "20090406";
    r.origine.componente = "HNE";
    r.origine.unita = "cm/s^2";
    r.origine.pga_dichiarata = 350.146;
    QCOMPARE(QString::fromStdString(descrizione_registrazione(r)),
             QString("IT.AQV..HNE.D.20090406.013240.C.ACC.ASC · formato ESM · 3 campioni · passo 0.0100 s · "
                     "PGA 0.357 g (350 cm/s^2 dichiarata)\n"
                     "stazione AQV · evento EMSC-20090406_0000043 · data 20090406 · componente HNE"));
}

void tst_pannello::pga_convertita_nell_unita_del_file()
{
    registrazione r = tre_campioni(0.5);
    r.origine.file = "prova.knt";
    r.origine.unita = "gal";
    QVERIFY2(descrizione_registrazione(r).ends_with("PGA 0.500 g (490 gal)"), descrizione_registrazione(r).c_str());
    r.origine.unita = "furlong/fortnight²";
    QVERIFY2(descrizione_registrazione(r).ends_with("PGA 0.500 g"), descrizione_registrazione(r).c_str());
}

void tst_pannello::impostazioni_nei_parametri()
{
    impostazioni_calcolo scelte;
    scelte.schema = schema_integrazione::esatto;
    scelte.y0_mm = 25.0;
    scelte.v0 = -0.5;
    const parametri p = con_impostazioni(parametri{100.0, 1e5, 100.0}, scelte);
    QCOMPARE(p.massa, 100.0);
    QCOMPARE(p.costante_elastica, 1e5);
    QCOMPARE(p.costante_viscosa, 100.0);
    QCOMPARE(p.y0, 0.025);
    QCOMPARE(p.v0, -0.5);
    QCOMPARE(int(p.schema), int(schema_integrazione::esatto));
}

QTEST_MAIN(tst_pannello)
#include "tst_pannello.moc"
