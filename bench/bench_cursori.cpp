// One move of the graph window's T slider on a 5000-sample record: k into the
// grid, the response computed again and the page on view drawn again. At 60
// moves a second it must stay under 16 ms.
#include "finestre/Grafaria.h"
#include "finestre/stato_grafaria.h"
#include "finestre/unit_ondalia.h"
#include "grafici/catalogo.h"
#include "qt_comune/avvisi.h"

#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

registrazione record(int n)
{
    registrazione r;
    for (int i = 1; i <= n; ++i) {
        r.tempo.push_back((i - 1) * 0.01);
        r.acc_suolo.push_back(0.3 * std::sin(i * 0.07) * std::exp(-std::pow((i - 1500) / 1200.0, 2)));
    }
    r.origine.file = "/dati/prova";
    r.passo = 0.01;
    return r;
}

// Graph range(0) (from 1) on view; each iteration a slider step of k, as dragging gives.
void un_passo_del_cursore(benchmark::State& stato)
{
    Tondalia finestra;
    finestra.show();
    QApplication::processEvents();
    finestra.carica(record(5000));
    finestra.calcola_moto();
    const sessione& s = finestra.sessione_finestra();
    // Shown on a graph without a spectrum; the spectrum's page gets its own at the first move.
    scegli_grafico(s, *grafico_numero(4));
    Form8 = new TForm8(&finestra);
    Form8->show();
    QApplication::processEvents();
    scegli_grafico(s, *grafico_numero(static_cast<int>(stato.range(0))));
    finestra.parametri_dai_cursori(100000.0, 100.0);
    int passo = 0;
    for (auto _ : stato) {
        const double k = 100000.0 * (1.0 + 0.01 * (++passo % 50));
        finestra.parametri_dai_cursori(k, 100.0);
    }
    delete Form8;
    Form8 = nullptr;
    Grafaria = {};
}
BENCHMARK(un_passo_del_cursore)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ONDALIA_SCHERMO_1920);
    QApplication applicazione(argc, argv);
    imposta_registro_avvisi([](tipo_avviso, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
