// The window side of the user's waits: "Calcola" with both panes filled, one
// page of the graph of all forces, on the screen and printed to PDF, and one
// move of the graph window's T slider on a 5000-sample record (k into the grid,
// the response and the page on view computed again), which at 60 moves a second
// must stay under 16 ms.
#include "finestre/Grafaria.h"
#include "finestre/stato_grafaria.h"
#include "qt_comune/avvisi.h"
#include "finestre/stato_ondalia.h"
#include "grafici/catalogo.h"
#include "grafici/grafici.h"
#include "finestre/unit_ondalia.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// n samples, 0.01 s apart; 4998 is the longest of the recordings, 42 000 a long
// record of an archive (seven minutes at 100 Hz).
registrazione record(int n = 4998)
{
    registrazione r;
    for (int i = 1; i <= n; ++i) {
        r.tempo.push_back((i - 1) * 0.01);
        r.acc_suolo.push_back(0.3 * std::sin(i * 0.07) * std::exp(-std::pow((i - 1500) / 1200.0, 2)));
    }
    r.origine.file = "/dati/prova";
    return r;
}

void calcola_nella_finestra(benchmark::State& stato)
{
    Tondalia finestra;
    finestra.resize(1920, 1080);
    // Shown first: the first activation's set-up creates the series afresh.
    finestra.show();
    QApplication::processEvents();
    const registrazione r = record(static_cast<int>(stato.range(0)));
    finestra.StringGrid1->setRowCount(3);
    for (int riga = 0; riga < 3; ++riga)
        finestra.StringGrid1->setItem(riga, 1, new QTableWidgetItem(riga == 1 ? "100000" : "100"));
    for (auto _ : stato) {
        // Loaded afresh: the session keeps a response until its record changes.
        finestra.carica(r);
        finestra.calcola_moto();
        QApplication::processEvents();
    }
}
BENCHMARK(calcola_nella_finestra)->Arg(4998)->Arg(42000)->Unit(benchmark::kMillisecond);

struct finestra_grafico {
    finestra_grafico()
    {
        carica_registrazione(s, record());
        calcola_moto(s, parametri{100.0, 100000.0, 100.0});
        scegli_grafico(s, *grafico_numero(3));
        finestra.show();
    }
    sessione s;
    TForm8 finestra;
};

void ridisegna_pagina_forze(benchmark::State& stato)
{
    finestra_grafico grafico;
    for (auto _ : stato)
        grafico.finestra.ridisegna();
}
BENCHMARK(ridisegna_pagina_forze)->Unit(benchmark::kMillisecond);

void stampa_pagina_forze_in_pdf(benchmark::State& stato)
{
    QTemporaryDir pdf;
    qputenv("ONDALIA_PDF", pdf.path().toLocal8Bit());
    finestra_grafico grafico;
    for (auto _ : stato)
        grafico.finestra.stampagrafico();
}
BENCHMARK(stampa_pagina_forze_in_pdf)->Unit(benchmark::kMillisecond);

// Graph range(0) (from 1) on view; each iteration a slider step of k, as dragging gives.
void un_passo_del_cursore(benchmark::State& stato)
{
    Tondalia finestra;
    finestra.show();
    QApplication::processEvents();
    registrazione r = record(5000);
    r.passo = 0.01;  // uniform, as the spectrum wants it stated
    finestra.carica(r);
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
