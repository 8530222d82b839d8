#include "core/spettro.h"
#include "grafici/grafico_spettro.h"
#include "lettori_esterni.h"
#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "plot/tela_registro.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>
#include <sstream>

// The spectrum pages on the recording canvas and as DXF read back by ezdxf. The
// spectrum is a fixture of round values, so every range can be told by hand.

namespace {

// Periods i/100 s from 0 to 4 s; at damping k: PSa a bump of top 1 g at 0.5 s,
// times 1 − 0.3·k; Sa 0.9 of it; Sd rising to 50 mm at 4 s; Sv 0.3 m/s from 1 s.
spettro spettro_di_prova(std::vector<double> smorzamenti)
{
    spettro s;
    for (int i = 0; i <= 400; ++i)
        s.periodi.push_back(i / 100.0);
    s.smorzamenti = std::move(smorzamenti);
    for (std::size_t k = 0; k < s.smorzamenti.size(); ++k)
        for (const double t : s.periodi) {
            const double f = 1.0 - 0.3 * static_cast<double>(k);
            const double psa = f / (1.0 + 4.0 * (t - 0.5) * (t - 0.5));
            s.valori.push_back({f * 0.05 * t / 4.0, f * 0.3 * std::min(t, 1.0), 0.9 * psa, 0.0, psa});
        }
    return s;
}

// Below the curves' tops, so that it leaves the axes as they are; TB = 0.15 s
// lies between the 0.02 s steps of the drawing, TC and TD on them.
spettro_norma norma_di_prova() { return {0.32, 0.8, 0.15, 0.5, 2.0, 1.0, 1.0}; }

struct segmento_tela {
    QPoint da, a;
};

QPoint punto_di(const std::string& riga)
{
    std::istringstream in(riga);
    std::string parola;
    int x = 0, y = 0;
    in >> parola >> x >> y;
    return {x, y};
}

// The segments drawn in the pen colour `penna` ("penna 0 0 255"), up to the next colour.
std::vector<segmento_tela> segmenti_in(const std::vector<std::string>& righe, const std::string& penna)
{
    std::vector<segmento_tela> segmenti;
    bool dentro = false;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].starts_with("penna"))
            dentro = righe[i] == penna;
        else if (dentro && righe[i].starts_with("muovi") && i + 1 < righe.size() && righe[i + 1].starts_with("linea"))
            segmenti.push_back({punto_di(righe[i]), punto_di(righe[i + 1])});
    }
    return segmenti;
}

bool contiene_testo(const std::vector<std::string>& righe, const std::string& parte)
{
    return std::any_of(righe.begin(), righe.end(),
                       [&](const std::string& r) { return r.starts_with("testo") && r.find(parte) != std::string::npos; });
}

const std::string penna_blu = "penna 0 0 255";
const std::string penna_fucsia = "penna 255 0 255";
const std::string penna_grigia = "penna 128 128 128";

registrazione registrazione_di_prova()
{
    registrazione r;
    r.passo = 0.01;
    for (int i = 0; i < 2000; ++i) {
        const double t = i * 0.01;
        r.tempo.push_back(t);
        r.acc_suolo.push_back(0.3 * std::sin(2 * std::numbers::pi * t / 0.7) * std::exp(-0.2 * t) +
                              0.1 * std::sin(2 * std::numbers::pi * t / 0.23));
    }
    return r;
}

} // namespace

class tst_grafico_spettro : public QObject {
    Q_OBJECT
private slots:
    void init();

    void assi_da_zero_al_periodo_massimo_data();
    void assi_da_zero_al_periodo_massimo();
    void oltre_mille_periodi_la_curva_a_pezzi_resta_unita();
    void croce_al_periodo_dell_oscillatore_data();
    void croce_al_periodo_dell_oscillatore();
    void croce_grigia_della_risposta_fissata();
    void norma_solo_sulle_pagine_di_accelerazione_data();
    void norma_solo_sulle_pagine_di_accelerazione();
    void fascia_del_novanta_per_cento_sull_intervallo();
    void oscillatore_esatto_sul_suo_spettro_data();
    void oscillatore_esatto_sul_suo_spettro();
    void oscillatore_senza_molla_senza_periodo();
    void oscillatore_non_da_fermo_data();
    void oscillatore_non_da_fermo();

private:
    void disegna(const dati_grafico_spettro& d, std::size_t pagina);

    tela_registro tela_;
    QTemporaryDir cartella_;
};

void tst_grafico_spettro::init()
{
    WGEN = stato_WGEN{};
    Wgraf1g = stato_Wgraf1g{};
    Wgraf2g = stato_Wgraf2g{};
    tela_ = tela_registro{};
    WGEN.tela_finestra = &tela_;
    WGEN.larghezza_finestra = 1280;
    WGEN.altezza_finestra = 1024;
}

void tst_grafico_spettro::disegna(const dati_grafico_spettro& d, std::size_t pagina)
{
    imposta_uscita();
    grafico_spettro(d, pagina);
}

void tst_grafico_spettro::assi_da_zero_al_periodo_massimo_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<bool>("con_norma");
    QTest::addColumn<double>("periodo_massimo");
    QTest::addColumn<double>("ordinata_massima");
    QTest::newRow("PSa, 1 g a 0.5 s") << 1 << false << 4.0 << 1.0;
    QTest::newRow("PSa, norma sopra le curve") << 1 << true << 4.0 << 1.6;
    QTest::newRow("Sa, 0.9 g") << 2 << false << 4.0 << 0.9;
    QTest::newRow("Sd in mm, 50 a 4 s") << 3 << false << 4.0 << 50.0;
    QTest::newRow("Sd fino a 2 s: 25 mm") << 3 << false << 2.0 << 25.0;
    QTest::newRow("Sv, la norma non conta") << 4 << true << 4.0 << 0.3;
}

void tst_grafico_spettro::assi_da_zero_al_periodo_massimo()
{
    QFETCH(int, pagina);
    QFETCH(bool, con_norma);
    QFETCH(double, periodo_massimo);
    QFETCH(double, ordinata_massima);
    dati_grafico_spettro d;
    d.s = spettro_di_prova({0.02, 0.05});
    d.periodo_massimo = periodo_massimo;
    if (con_norma) {
        d.norma = norma_di_prova();
        d.norma->plateau = 1.6;
    }
    disegna(d, static_cast<std::size_t>(pagina));
    QCOMPARE(Wgraf1g.mondo_xmin, 0.0);
    QCOMPARE(Wgraf1g.mondo_xmax, scala_intervallo(0.0, periodo_massimo).massimo);
    QCOMPARE(Wgraf1g.mondo_ymin, 0.0);
    QCOMPARE(Wgraf1g.mondo_ymax, scala_intervallo(0.0, ordinata_massima).massimo);
    QVERIFY(contiene_testo(tela_.righe, std::string(grandezza_spettro(static_cast<std::size_t>(pagina)))));
    QVERIFY(contiene_testo(tela_.righe, "smorzamento 2 % blu, 5 % rosso"));
}

void tst_grafico_spettro::oltre_mille_periodi_la_curva_a_pezzi_resta_unita()
{
    dati_grafico_spettro d;
    d.s.smorzamenti = {0.05};
    constexpr int n = 2500;
    for (int i = 0; i < n; ++i) {
        const double t = 4.0 * i / (n - 1);
        d.s.periodi.push_back(t);
        d.s.valori.push_back({0.0, 0.0, 0.0, 0.0, 0.5 + 0.4 * std::sin(5 * t)});
    }
    disegna(d, 1);
    const std::vector<segmento_tela> curva = segmenti_in(tela_.righe, penna_blu);
    // Pieces of 1001, 1001 and 500 points: each piece's first segment has no
    // length and the pieces share their end points.
    QCOMPARE(static_cast<int>(curva.size()), 1001 + 1001 + 500);
    QCOMPARE(curva[1001].da, curva[1001].a);
    QCOMPARE(curva[2002].da, curva[2002].a);
    for (std::size_t i = 1; i < curva.size(); ++i)
        QVERIFY2(curva[i].da == curva[i - 1].a, qPrintable(QString("segmento %1 staccato").arg(i)));
    // From T = 0 at the y axis to T = 4 s.
    QCOMPARE(curva.front().da.x(), static_cast<int>(Wgraf1g.origine_x));
    QCOMPARE(curva.back().a.x(), static_cast<int>(Wgraf1g.origine_x + 4.0 * Wgraf1g.scala_x));
}

void tst_grafico_spettro::croce_al_periodo_dell_oscillatore_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<double>("periodo");
    QTest::addColumn<double>("valore");  // in the page's unit
    QTest::addColumn<QString>("testo");
    QTest::newRow("PSa a 1 s") << 1 << 1.0 << 0.5 << "PSa = 0.5";
    QTest::newRow("Sa a 0.3 s") << 2 << 0.3 << 0.6 << "Sa = 0.6";
    QTest::newRow("Sd in mm") << 3 << 2.0 << 20.0 << "Sd = 20";
    QTest::newRow("Sv a 3.5 s") << 4 << 3.5 << 0.2 << "Sv = 0.2";
    QTest::newRow("oltre l'asse, nessuna croce") << 1 << 5.0 << -1.0 << "T = 5 s, fuori scala";
}

void tst_grafico_spettro::croce_al_periodo_dell_oscillatore()
{
    QFETCH(int, pagina);
    QFETCH(double, periodo);
    QFETCH(double, valore);
    QFETCH(QString, testo);
    dati_grafico_spettro d;
    d.s = spettro_di_prova({0.05});
    punto_oscillatore o;
    o.periodo = periodo;
    o.smorzamento = 0.05;
    o.picchi = {0.02, 0.2, 0.6, 0.0, 0.5};
    d.oscillatore = o;
    disegna(d, static_cast<std::size_t>(pagina));

    QVERIFY(contiene_testo(tela_.righe, testo.toStdString()));
    QVERIFY(contiene_testo(tela_.righe, "Calcola, schema eulero-semi-implicito"));
    const std::vector<segmento_tela> croce = segmenti_in(tela_.righe, penna_fucsia);
    if (valore < 0) {
        QVERIFY(croce.empty());
        return;
    }
    QCOMPARE(static_cast<int>(croce.size()), 2);
    const auto& g = Wgraf1g;
    const double x = g.origine_x + periodo * g.scala_x;
    const double y = g.altezza_pagina - (g.origine_y + valore * g.scala_y);
    for (const segmento_tela& s : croce) {
        const QPointF centro = QPointF(s.da + s.a) / 2.0;
        QVERIFY2(std::abs(centro.x() - x) <= 1.0 && std::abs(centro.y() - y) <= 1.0,
                 qPrintable(QString("croce a (%1, %2), attesa a (%3, %4)").arg(centro.x()).arg(centro.y()).arg(x).arg(y)));
    }
}

// A kept run's cross is grey at its own period and peak, on axes that reach it.
void tst_grafico_spettro::croce_grigia_della_risposta_fissata()
{
    dati_grafico_spettro d;
    d.s = spettro_di_prova({0.05});
    punto_oscillatore ora, prima;
    ora.periodo = 1.0;
    ora.picchi.psa = 0.5;
    prima.periodo = 2.0;
    prima.picchi.psa = 3.0;
    d.oscillatore = ora;
    d.fissato = prima;
    disegna(d, 1);

    QVERIFY(contiene_testo(tela_.righe, "fissata"));
    QCOMPARE(segmenti_in(tela_.righe, penna_fucsia).size(), std::size_t{2});
    const std::vector<segmento_tela> croce = segmenti_in(tela_.righe, penna_grigia);
    QCOMPARE(croce.size(), std::size_t{2});
    const auto& g = Wgraf1g;
    QVERIFY(g.mondo_ymax >= 3.0);
    const QPointF atteso(g.origine_x + 2.0 * g.scala_x, g.altezza_pagina - (g.origine_y + 3.0 * g.scala_y));
    for (const segmento_tela& s : croce) {
        const QPointF centro = QPointF(s.da + s.a) / 2.0;
        QVERIFY(std::abs(centro.x() - atteso.x()) <= 1.0 && std::abs(centro.y() - atteso.y()) <= 1.0);
    }
}

void tst_grafico_spettro::norma_solo_sulle_pagine_di_accelerazione_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("linee_norma");
    // 201 points 0.02 s apart and TB: one LINE each.
    QTest::newRow("PSa") << 1 << 202;
    QTest::newRow("Sa") << 2 << 202;
    QTest::newRow("Sd") << 3 << 0;
    QTest::newRow("Sv") << 4 << 0;
}

// The same page with and without a code spectrum, as DXF: the code spectrum adds
// its line and its name in the caption on the acceleration pages only, and the
// axes stay where they were.
void tst_grafico_spettro::norma_solo_sulle_pagine_di_accelerazione()
{
    QFETCH(int, pagina);
    QFETCH(int, linee_norma);
    dati_grafico_spettro d;
    d.s = spettro_di_prova({0.02, 0.05, 0.10});
    d.titolo = "prova";
    const auto su_dxf = [&](const char* nome) {
        return pagina_su_file(uscita_dxf, cartella_.filePath(nome).toStdString(),
                              [&] { grafico_spettro(d, static_cast<std::size_t>(pagina)); });
    };
    QString errore;
    const QString senza = su_dxf("senza");
    const QMap<QString, int> entita_senza = entita_dxf(senza, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    d.norma = norma_di_prova();
    d.nome_norma = "NTC 2018 orizzontale, suolo B, T1";
    const QString con = su_dxf("con");
    const QMap<QString, int> entita_con = entita_dxf(con, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));

    // And a caption row naming it.
    QCOMPARE(entita_con["LINE"] - entita_senza["LINE"], linee_norma);
    QCOMPARE(entita_con["TEXT"] - entita_senza["TEXT"], linee_norma > 0 ? 1 : 0);
    const QStringList testi = testi_dxf(con, errore);
    const bool nominata = testi.join('\n').contains("nero: NTC 2018 orizzontale, suolo B, T1");
    QCOMPARE(nominata, linee_norma > 0);
    QVERIFY(testi.join('\n').contains("smorzamento 2 % blu, 5 % rosso, 10 % verde"));
}

// 0.9·Se from 0.15 to 2 s in grey, named in the caption; none on the Sd page.
void tst_grafico_spettro::fascia_del_novanta_per_cento_sull_intervallo()
{
    dati_grafico_spettro d;
    d.s = spettro_di_prova({0.05});
    d.norma = norma_di_prova();
    d.fascia = std::pair{0.15, 2.0};
    disegna(d, 1);
    const std::vector<segmento_tela> fascia = segmenti_in(tela_.righe, penna_grigia);
    QVERIFY(fascia.size() > 100);
    const auto& g = Wgraf1g;
    const auto pixel = [&](double t, double v) {
        return QPoint(static_cast<int>(g.origine_x + t * g.scala_x),
                      static_cast<int>(g.altezza_pagina - (g.origine_y + v * g.scala_y)));
    };
    // On the plateau at 0.15 s; at 2 s (TD) Se = 0.8 · 0.5 / 2.
    const auto vicino = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
    QVERIFY(vicino(fascia.front().da, pixel(0.15, 0.9 * 0.8)));
    QVERIFY(vicino(fascia.back().a, pixel(2.0, 0.9 * 0.2)));
    QVERIFY(contiene_testo(tela_.righe, "grigio: 0.9 Se da 0.15 a 2 s"));

    tela_.righe.clear();
    disegna(d, 3);
    QVERIFY(segmenti_in(tela_.righe, penna_grigia).empty());
}

void tst_grafico_spettro::oscillatore_esatto_sul_suo_spettro_data()
{
    QTest::addColumn<double>("periodo");
    QTest::addColumn<double>("smorzamento");
    QTest::newRow("0.2 s, 5 %") << 0.2 << 0.05;
    QTest::newRow("1 s, 2 %") << 1.0 << 0.02;
    QTest::newRow("2.5 s, 10 %") << 2.5 << 0.10;
}

// The exact scheme steps the oscillator as the spectrum does, so its peaks are
// the spectrum's ordinates at its period and damping.
void tst_grafico_spettro::oscillatore_esatto_sul_suo_spettro()
{
    QFETCH(double, periodo);
    QFETCH(double, smorzamento);
    const registrazione r = registrazione_di_prova();
    parametri p;
    p.massa = 250.0;
    const double omega = 2 * std::numbers::pi / periodo;
    p.costante_elastica = p.massa * omega * omega;
    p.costante_viscosa = 2 * smorzamento * omega * p.massa;
    p.schema = schema_integrazione::esatto;
    const punto_oscillatore o = oscillatore_da(p, calcola(r, p));
    const std::vector<double> t{periodo}, xi{smorzamento};
    const valori_spettro atteso = calcola_spettro(r, t, xi, 1).valore(0, 0);

    QVERIFY(std::abs(o.periodo - periodo) < 1e-12 * periodo);
    QVERIFY(std::abs(o.smorzamento - smorzamento) < 1e-12);
    const auto vicino = [](double a, double b) { return std::abs(a - b) <= 1e-6 * std::abs(b); };
    QVERIFY2(vicino(o.picchi.sd, atteso.sd), qPrintable(QString("Sd %1 / %2").arg(o.picchi.sd).arg(atteso.sd)));
    QVERIFY2(vicino(o.picchi.sv, atteso.sv), qPrintable(QString("Sv %1 / %2").arg(o.picchi.sv).arg(atteso.sv)));
    QVERIFY2(vicino(o.picchi.sa, atteso.sa), qPrintable(QString("Sa %1 / %2").arg(o.picchi.sa).arg(atteso.sa)));
    QVERIFY2(vicino(o.picchi.psa, atteso.psa), qPrintable(QString("PSa %1 / %2").arg(o.picchi.psa).arg(atteso.psa)));
}

void tst_grafico_spettro::oscillatore_senza_molla_senza_periodo()
{
    parametri p;
    p.massa = 100.0;
    p.costante_viscosa = 50.0;
    p.schema = schema_integrazione::esatto;
    const punto_oscillatore o = oscillatore_da(p, calcola(registrazione_di_prova(), p));
    QVERIFY(std::isinf(o.periodo));
    QCOMPARE(o.picchi.psa, 0.0);

    dati_grafico_spettro d;
    d.s = spettro_di_prova({0.05});
    d.oscillatore = o;
    disegna(d, 1);
    QVERIFY(segmenti_in(tela_.righe, penna_fucsia).empty());
    QVERIFY(contiene_testo(tela_.righe, "T = infinito (k = 0)"));
}

void tst_grafico_spettro::oscillatore_non_da_fermo_data()
{
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("v0");
    QTest::addColumn<bool>("detto");
    QTest::newRow("da fermo") << 0.0 << 0.0 << false;
    QTest::newRow("spostato") << 0.01 << 0.0 << true;
    QTest::newRow("lanciato") << 0.0 << 0.1 << true;
}

// The spectrum's oscillators start at rest: one that does not is said to be
// off the curve, whatever its scheme.
void tst_grafico_spettro::oscillatore_non_da_fermo()
{
    QFETCH(double, y0);
    QFETCH(double, v0);
    QFETCH(bool, detto);
    parametri p;
    p.massa = 100.0;
    p.costante_elastica = 100000.0;
    p.costante_viscosa = 2 * 0.05 * std::sqrt(p.costante_elastica * p.massa);
    p.y0 = y0;
    p.v0 = v0;
    p.schema = schema_integrazione::esatto;
    dati_grafico_spettro d;
    d.s = spettro_di_prova({0.05});
    d.oscillatore = oscillatore_da(p, calcola(registrazione_di_prova(), p));
    disegna(d, 1);
    QCOMPARE(contiene_testo(tela_.righe, "Calcola parte da y0 o v0 non nulli, lo spettro da fermo: la croce non sta "
                                         "sulla curva"),
             detto);
}

QTEST_GUILESS_MAIN(tst_grafico_spettro)
#include "tst_grafico_spettro.moc"
