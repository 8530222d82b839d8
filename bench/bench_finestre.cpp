// The window side of the user's two waits: "Calcola" with both panes filled,
// and one page of the graph of all forces, on the screen and printed to PDF.
#include "finestre/Grafaria.h"
#include "qt_comune/avvisi.h"
#include "finestre/stato_ondalia.h"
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
void carica_record(int n = 4998)
{
    registrazione r;
    for (int i = 1; i <= n; ++i) {
        r.tempo.push_back((i - 1) * 0.01);
        r.acc_suolo.push_back(0.3 * std::sin(i * 0.07) * std::exp(-std::pow((i - 1500) / 1200.0, 2)));
    }
    unit_ondalia.crea_serie();
    metti_registrazione(r);
    unit_ondalia.file_accelerogramma = "/dati/prova";
}

void calcola_nella_finestra(benchmark::State& stato)
{
    Tondalia finestra;
    finestra.resize(1920, 1080);
    // Shown first: the first activation's set-up creates the series afresh.
    finestra.show();
    QApplication::processEvents();
    carica_record(static_cast<int>(stato.range(0)));
    finestra.StringGrid1->setRowCount(3);
    for (int r = 0; r < 3; ++r)
        finestra.StringGrid1->setItem(r, 1, new QTableWidgetItem(r == 1 ? "100000" : "100"));
    for (auto _ : stato) {
        finestra.calcola_moto();
        QApplication::processEvents();
    }
}
BENCHMARK(calcola_nella_finestra)->Arg(4998)->Arg(42000)->Unit(benchmark::kMillisecond);

struct finestra_grafico {
    finestra_grafico()
    {
        carica_record();
        calcola_moto(parametri{100.0, 100000.0, 100.0});
        Grafaria.disegno = disegno_del_grafico(grafico_forze);
        Grafaria.pagina = 1;
        finestra.show();
    }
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
