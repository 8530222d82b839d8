#include "core/schemi.h"
#include "grafici/grafici.h"
#include "grafici/grafico_schemi.h"
#include "lettori_esterni.h"
#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

// The scheme's comparison and the energy balance, as DXF read back by ezdxf:
// the pages of a 2500-sample record, their axes and their captions.

namespace {

constexpr int campioni = 2500;

registrazione registrazione_di_prova()
{
    registrazione r;
    r.passo = 0.01;
    for (int i = 0; i < campioni; ++i) {
        r.tempo.push_back(i * 0.01);
        r.acc_suolo.push_back(0.2 * std::sin(2 * std::numbers::pi * i * 0.01 / 0.8));
    }
    return r;
}

// A response whose displacement is ampiezza·sin(t) m at every sample.
risposta risposta_seno(double ampiezza, std::size_t esaminati = campioni)
{
    risposta x;
    x.esaminati = esaminati;
    x.calcolato.assign(campioni, 1);
    for (int i = 0; i < campioni; ++i)
        x.spostamento.push_back(ampiezza * std::sin(i * 0.01));
    x.y = x.spostamento;
    x.v.assign(campioni, 0.0);
    return x;
}

// Lines of the x axis and of one y axis with n tick steps: the axis, its arrow
// head (3) and the ticks 0 to n but the last when n is even.
int linee_asse(int n) { return 1 + 3 + n + (n % 2 == 1 ? 1 : 0); }

// Tick steps of the axis the plotting library draws for minimo ... massimo.
int passi(double minimo, double massimo)
{
    const scala s = scala_intervallo(minimo, massimo);
    return static_cast<int>(std::lround((s.massimo - s.minimo) / s.passo));
}

// The axis's tick steps for the values of s from 0 to n − 1, in mm.
int passi_mm(const std::vector<double>& s, std::size_t n, double fattore = 1.0)
{
    double minimo = 0.0, massimo = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        minimo = std::min(minimo, fattore * (1000.0 * s[i]));
        massimo = std::max(massimo, fattore * (1000.0 * s[i]));
    }
    return passi(minimo, massimo);
}

// Tick steps of the axis of the difference a − b in mm.
int passi_differenza(const risposta& a, const risposta& b)
{
    double minimo = 0.0, massimo = 0.0;
    for (std::size_t i = 0; i < a.spostamento.size(); ++i) {
        const double d = 1000.0 * a.spostamento[i] - 1000.0 * b.spostamento[i];
        minimo = std::min(minimo, d);
        massimo = std::max(massimo, d);
    }
    return passi(minimo, massimo);
}

// The caption of a comparison from its largest difference on ("|d| max ..."), as ezdxf
// reads the file; empty when it has none.
QString differenza_in_didascalia(const QString& file)
{
    QString errore;
    const QString testi = testi_dxf(file, errore).join('\n');
    const qsizetype dove = testi.indexOf("|d| max ");
    return dove >= 0 ? testi.mid(dove) : QString();
}

} // namespace

class tst_grafico_schemi : public QObject {
    Q_OBJECT
private slots:
    void init();

    void confronto_a_pagine_data();
    void confronto_a_pagine();
    void confronto_stesse_scale_su_ogni_pagina();
    void confronto_di_uno_schema_che_diverge();
    void confronto_di_newmark_con_l_esatto();
    void confronto_dello_schema_del_programma_ai_tempi_della_tabella();
    void energia_fin_dove_arriva_la_risposta_data();
    void energia_fin_dove_arriva_la_risposta();

private:
    QString su_dxf(const std::function<void()>& disegno);

    QTemporaryDir cartella_;
    int file_ = 0;
};

void tst_grafico_schemi::init()
{
    WGEN = stato_WGEN{};
    Wgraf1g = stato_Wgraf1g{};
    Wgraf2g = stato_Wgraf2g{};
}

QString tst_grafico_schemi::su_dxf(const std::function<void()>& disegno)
{
    return pagina_su_file(uscita_dxf, cartella_.filePath(QString("pagina_%1").arg(++file_)).toStdString(), disegno);
}

void tst_grafico_schemi::confronto_a_pagine_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("punti");
    // Samples primo + 1 ... primo + n of each page, as the time graphs.
    QTest::newRow("prima") << 1 << 1000;
    QTest::newRow("seconda") << 2 << 1000;
    QTest::newRow("terza, 499 campioni") << 3 << 499;
    QTest::newRow("quarta, vuota") << 4 << 0;
}

// The scheme 1 % over the exact solution: two curves and their difference, and
// a caption naming the scheme, ω·Δt and the 1 % difference.
void tst_grafico_schemi::confronto_a_pagine()
{
    QFETCH(int, pagina);
    QFETCH(int, punti);
    const registrazione r = registrazione_di_prova();
    const risposta esatta = risposta_seno(0.01);
    const risposta schema = risposta_seno(0.0101);
    const QString file = su_dxf([&] {
        grafico_confronto(r, schema, esatta, "newmark-media", 0.6283, static_cast<std::size_t>(pagina));
    });
    QString errore;
    const QMap<QString, int> entita = entita_dxf(file, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    const fetta_pagina f = fetta(r.tempo, static_cast<std::size_t>(pagina));
    const int assi = linee_asse(passi(f.x_inizio, f.x_fine)) + linee_asse(passi_mm(schema.spostamento, campioni)) +
                     linee_asse(passi_differenza(schema, esatta));
    QCOMPARE(entita["LINE"], assi + 3 * punti);
    const QString testi = testi_dxf(file, errore).join('\n');
    QVERIFY2(testi.contains("SPOSTAMENTO s[mm]: rosso newmark-media, blu esatto;  DIFFERENZA d[mm] verde\n"
                            " omega·dt = 0.628;  |d| max 1.00 % del picco esatto"),
             qPrintable(testi));
}

void tst_grafico_schemi::confronto_stesse_scale_su_ogni_pagina()
{
    const registrazione r = registrazione_di_prova();
    // The displacement reaches its peaks on the first page (sin t, t < 10 s) only.
    const risposta esatta = risposta_seno(0.01);
    const risposta schema = risposta_seno(0.0102);
    std::array<std::pair<double, double>, 3> scale;
    for (std::size_t pagina = 1; pagina <= 3; ++pagina) {
        su_dxf([&] { grafico_confronto(r, schema, esatta, "eulero-esplicito", 0.1, pagina); });
        scale[pagina - 1] = {Wgraf1g.mondo_ymin, Wgraf1g.mondo_ymax};
    }
    QCOMPARE(scale[1], scale[0]);
    QCOMPARE(scale[2], scale[0]);
}

// A scheme that diverged stops with a value that is not finite: the page draws
// up to the sample before it, on the exact solution's scale, and says so.
void tst_grafico_schemi::confronto_di_uno_schema_che_diverge()
{
    const registrazione r = registrazione_di_prova();
    const risposta esatta = risposta_seno(0.01);
    risposta schema = risposta_seno(0.01, 1200);
    for (std::size_t i = 900; i < 1200; ++i)
        schema.y[i] = std::pow(10.0, static_cast<double>(i - 900));
    schema.y[1199] = std::numeric_limits<double>::infinity();
    schema.spostamento = schema.y;
    schema.instabile = true;

    const QString seconda = su_dxf([&] { grafico_confronto(r, schema, esatta, "eulero-esplicito", 2.5, 2); });
    QString errore;
    const QMap<QString, int> entita = entita_dxf(seconda, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    // Samples 1001 ... 1198 (0-based) have finite values: 198 points per curve.
    const fetta_pagina f = fetta(r.tempo, 2);
    const int assi_y = linee_asse(passi_mm(esatta.spostamento, 1199, 3.0)) +
                       linee_asse(passi_mm(esatta.spostamento, 1199, 6.0));
    QCOMPARE(entita["LINE"], linee_asse(passi(f.x_inizio, f.x_fine)) + assi_y + 3 * 198);
    QVERIFY(testi_dxf(seconda, errore).join('\n').contains("lo schema diverge"));

    const QString terza = su_dxf([&] { grafico_confronto(r, schema, esatta, "eulero-esplicito", 2.5, 3); });
    const fetta_pagina g = fetta(r.tempo, 3);
    QCOMPARE(entita_dxf(terza, errore)["LINE"], linee_asse(passi(g.x_inizio, g.x_fine)) + assi_y);
}

// Newmark's average acceleration at ω·Δt = 0.2 keeps within a few per cent of
// the exact solution: the caption's share is small but not 0.
void tst_grafico_schemi::confronto_di_newmark_con_l_esatto()
{
    const registrazione r = registrazione_di_prova();
    parametri p;
    p.massa = 100;
    p.costante_elastica = 100 * 20.0 * 20.0;  // ω = 20 rad/s, ω·Δt = 0.2
    p.costante_viscosa = 2 * 0.05 * 20.0 * 100;
    p.schema = schema_integrazione::newmark_media;
    const risposta schema = calcola(r, p);
    p.schema = schema_integrazione::esatto;
    const risposta esatta = calcola(r, p);
    const QString file = su_dxf([&] { grafico_confronto(r, schema, esatta, "newmark-media", 0.2, 1); });
    const QString didascalia = differenza_in_didascalia(file);
    QVERIFY2(!didascalia.isEmpty(), qPrintable(file));
    const double quota = didascalia.mid(8).section(' ', 0, 0).toDouble();
    QVERIFY2(quota > 0.0 && quota < 5.0, qPrintable(didascalia));
}

// Without damping, from rest on a record that starts at 0, the program's scheme and the
// central difference obey the same recurrence: the same error at the same times.
void tst_grafico_schemi::confronto_dello_schema_del_programma_ai_tempi_della_tabella()
{
    const registrazione r = registrazione_di_prova();
    parametri p;
    p.massa = 100;
    p.costante_elastica = 100 * 50.0 * 50.0;  // ω·Δt = 0.5
    p.schema = schema_integrazione::esatto;
    const risposta esatta = calcola(r, p);
    QStringList didascalie;
    for (const schema_integrazione s : {schema_integrazione::eulero_semi_implicito,
                                        schema_integrazione::differenze_centrali}) {
        p.schema = s;
        const risposta schema = calcola(r, p);
        didascalie << differenza_in_didascalia(
            su_dxf([&] { grafico_confronto(r, schema, esatta, "schema", 0.5, 1); }));
    }
    QVERIFY(!didascalie[0].isEmpty());
    QCOMPARE(didascalie[0], didascalie[1]);
}

void tst_grafico_schemi::energia_fin_dove_arriva_la_risposta_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("punti");
    // 1200 samples of energy: page 2 holds 1001 ... 1199.
    QTest::newRow("prima") << 1 << 1000;
    QTest::newRow("seconda") << 2 << 199;
    QTest::newRow("terza") << 3 << 0;
}

// Five curves; the input starts from the initial energy, so 25 J lifts the axis
// top from the 100 J of the input to 125 J.
void tst_grafico_schemi::energia_fin_dove_arriva_la_risposta()
{
    QFETCH(int, pagina);
    QFETCH(int, punti);
    const registrazione r = registrazione_di_prova();
    energia e;
    e.iniziale = 25.0;
    for (int i = 0; i < 1200; ++i) {
        const double t = i / 1199.0;
        e.ingresso.push_back(100.0 * t);
        e.cinetica.push_back(60.0 * t);
        e.elastica.push_back(40.0 * t * t);
        e.smorzamento.push_back(30.0 * t);
        e.errore.push_back(-5.0 * t);
    }
    const QString file = su_dxf([&] { grafico_energia(r, risposta{}, e, static_cast<std::size_t>(pagina)); });
    QString errore;
    const QMap<QString, int> entita = entita_dxf(file, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    const fetta_pagina f = fetta(r.tempo, static_cast<std::size_t>(pagina));
    QCOMPARE(entita["LINE"], linee_asse(passi(f.x_inizio, f.x_fine)) + linee_asse(passi(-5.0, 125.0)) + 5 * punti);
    QCOMPARE(Wgraf1g.mondo_ymax, scala_intervallo(-5.0, 125.0).massimo);
    QCOMPARE(Wgraf1g.mondo_ymin, scala_intervallo(-5.0, 125.0).minimo);
    QVERIFY(testi_dxf(file, errore).join('\n').contains("fucsia errore del bilancio"));
}

QTEST_GUILESS_MAIN(tst_grafico_schemi)
#include "tst_grafico_schemi.moc"
