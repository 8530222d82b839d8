#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "core/energia.h"
#include "core/formato.h"
#include "grafici/grafici.h"
#include "core/risultati.h"
#include "plot/dispositivi_file.h"
#include "grafici/grafico_schemi.h"
#include "grafici/catalogo.h"
#include "plot/tela_registro.h"

#include <QTest>
#include <algorithm>
#include <optional>

namespace {

// Times 0.01 s apart from 0: sample i at (i - 1) / 100 s; no ground motion.
registrazione record_di(int n)
{
    registrazione r;
    for (int i = 1; i <= n; ++i) {
        r.tempo.push_back((i - 1) * 0.01);
        r.acc_suolo.push_back(0.0);
    }
    return r;
}

// A response of n samples at rest.
risposta ferma(int n)
{
    risposta x;
    dimensiona_risposta(x, static_cast<std::size_t>(n));
    return x;
}

} // namespace

class tst_grafici : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fetta_della_pagina_data();
    void fetta_della_pagina();
    void forze_senza_gli_estremi_viscosi();
    void pagina_vuota_senza_curve();
    void calcolo_instabile_fin_dove_calcolato_data();
    void calcolo_instabile_fin_dove_calcolato();

private:
    tela_registro tela_;
};

void tst_grafici::init()
{
    plot_come_all_avvio(0, 0);
    tela_ = tela_registro{};
    WGEN.tela_finestra = &tela_;
    WGEN.larghezza_finestra = 1280;
    WGEN.altezza_finestra = 1024;
}

void tst_grafici::fetta_della_pagina_data()
{
    QTest::addColumn<int>("punti");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("primo");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("x_inizio");
    QTest::addColumn<double>("x_fine");
    // Samples primo + 1 ... primo + n on tempo[primo] ... the last drawn time.
    QTest::newRow("500, unica pagina") << 500 << 1 << 1 << 499 << 0.0 << 4.99;
    QTest::newRow("1500, pagina piena") << 1500 << 1 << 1 << 1000 << 0.0 << 10.0;
    QTest::newRow("1500, ultima pagina") << 1500 << 2 << 1001 << 499 << 10.0 << 14.99;
    QTest::newRow("3000, quarta pagina vuota") << 3000 << 4 << 3001 << -1 << 29.98 << 29.99;
    QTest::newRow("1001, seconda pagina vuota") << 1001 << 2 << 1001 << 0 << 9.99 << 10.0;
    QTest::newRow("nessun campione") << 0 << 1 << 1 << -1 << 0.0 << 1.0;
    QTest::newRow("un campione") << 1 << 1 << 1 << 0 << 0.0 << 1.0;
}

void tst_grafici::fetta_della_pagina()
{
    QFETCH(int, punti);
    QFETCH(int, pagina);
    QFETCH(int, primo);
    QFETCH(int, n);
    QFETCH(double, x_inizio);
    QFETCH(double, x_fine);
    const fetta_pagina f = fetta(record_di(punti).tempo, static_cast<std::size_t>(pagina));
    QCOMPARE(f.primo, primo);
    QCOMPARE(f.n, n);
    QCOMPARE(f.x_inizio, x_inizio);
    QCOMPARE(f.x_fine, x_fine);
}

void tst_grafici::forze_senza_gli_estremi_viscosi()
{
    risposta x = ferma(500);
    x.forza_min = -180.0;
    x.forza_max = 90.0;
    x.fvis = {5000.0, 0.0, -5000.0, 0.0};
    imposta_uscita();
    cornice();
    grafico_forze(record_di(500), x, 1);
    // -180 ... 90 spans 270: step 500 / 20 = 25, rounded out to -200 ... 100.
    QCOMPARE(Wgraf1g.mondo_ymin, -200.0);
    QCOMPARE(Wgraf1g.mondo_ymax, 100.0);
}

void tst_grafici::pagina_vuota_senza_curve()
{
    risposta x = ferma(2000);
    x.acc = {0.1, 0.0, -0.1, 0.0};
    imposta_uscita();
    cornice();
    grafico_accelerazione(record_di(2000), x, 3);
    // The axes span the record's last step, 19.98 ... 19.99 s.
    QVERIFY(Wgraf1g.mondo_xmin <= 19.98);
    QVERIFY(Wgraf1g.mondo_xmax >= 19.99);
    QVERIFY(Wgraf1g.mondo_xmax - Wgraf1g.mondo_xmin < 0.05);
    // The y caption is the axes' last text; no curve segment follows it.
    const auto& righe = tela_.righe;
    const auto ultimo_testo = std::find_if(righe.rbegin(), righe.rend(),
                                           [](const std::string& r) { return r.rfind("testo", 0) == 0; });
    QVERIFY(ultimo_testo != righe.rend());
    QVERIFY(std::none_of(righe.rbegin(), ultimo_testo,
                         [](const std::string& r) { return r.rfind("linea", 0) == 0; }));
}

namespace {

// 1500 samples 0.01 s apart whose ground acceleration grows from 0 to 0.1499 g.
registrazione rampa()
{
    registrazione r;
    r.passo = 0.01;
    r.origine.file = "rampa";
    for (int i = 0; i < 1500; ++i) {
        r.tempo.push_back(i * 0.01);
        r.acc_suolo.push_back(0.0001 * i);
    }
    return r;
}

// Whether a canvas wrote a text that starts so (after the blank scrivi puts in front).
bool scritto(const std::vector<std::string>& righe, const std::string& inizio)
{
    return std::any_of(righe.begin(), righe.end(),
                       [&](const std::string& r) { return r.rfind("testo  " + inizio, 0) == 0; });
}

} // namespace

void tst_grafici::calcolo_instabile_fin_dove_calcolato_data()
{
    QTest::addColumn<int>("grafico");
    QTest::addColumn<bool>("didascalia");
    // 1: the record alone, on its own whole scale; 2 and 4 add the response up to the
    // stop; 3 and 7 hold the response only, across the page's width.
    QTest::newRow("1 accelerazione") << 1 << false;
    QTest::newRow("2 forza elastica") << 2 << true;
    QTest::newRow("3 forze") << 3 << true;
    QTest::newRow("4 spostamento") << 4 << true;
    QTest::newRow("7 energia") << 7 << true;
}

// Stiffness far over the program's limit: the run stops a few samples in. Graphs 1-4
// are drawn from the catalogue, as both faces draw them.
void tst_grafici::calcolo_instabile_fin_dove_calcolato()
{
    QFETCH(int, grafico);
    QFETCH(bool, didascalia);
    const registrazione r = rampa();
    parametri p;
    p.massa = 100;
    p.costante_elastica = 1e9;
    sessione sessione_prova;
    sessione_prova.carica(r);
    sessione_prova.imposta_parametri(p);
    const risposta& x = sessione_prova.calcola();
    QVERIFY(x.instabile);
    QVERIFY(x.esaminati > 2 && x.esaminati < 50);
    const double t_arresto = r.tempo[x.esaminati - 1];
    imposta_uscita();
    cornice();
    grafico_numero(grafico)->disegna(sessione_prova, 1);

    if (grafico == 1) {
        // The whole record's acceleration, not the few computed samples'.
        QCOMPARE(Wgraf1g.mondo_ymax, scala_intervallo(0.0, 0.1499).massimo);
    }
    if (grafico == 3 || grafico == 7) {
        // The x range ends at the last computed sample, not at the page's 10 s.
        QCOMPARE(Wgraf1g.mondo_xmin, 0.0);
        QVERIFY2(Wgraf1g.mondo_xmax <= scala_intervallo(0.0, t_arresto).massimo,
                 qPrintable(QString::number(Wgraf1g.mondo_xmax)));
    }
    const std::string testo = "calcolo fermato a t = " + formato_fisso(t_arresto, 0, 3) + " s";
    QCOMPARE(scritto(tela_.righe, testo), didascalia);
}

QTEST_APPLESS_MAIN(tst_grafici)
#include "tst_grafici.moc"
