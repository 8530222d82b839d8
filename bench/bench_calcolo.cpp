#include "calcolo.h"
#include "stato_ondalia.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A full record of 5000 samples, 0.01 s apart, two tones of ground shaking.
void carica_record_sintetico()
{
    unit_ondalia = stato_unit_ondalia{};
    unit_ondalia.crea_serie();
    unit_ondalia.file_accelerogramma = "sintetico";
    for (int i = 1; i <= capacita_serie; ++i) {
        unit_ondalia.tempo[i] = (i - 1) * 0.01;
        unit_ondalia.acc_suolo[i] = 0.3 * std::sin(i * 0.07) + 0.1 * std::sin(i * 0.31);
    }
    unit_ondalia.num_punti = capacita_serie;
}

// The computation with its time table and summary as text.
void calcolo_5000_campioni(benchmark::State& stato)
{
    carica_record_sintetico();
    const parametri p{100.0, 100000.0, 100.0};
    for (auto _ : stato) {
        auto esito = calcola_moto(p);
        benchmark::DoNotOptimize(esito);
    }
}

} // namespace

BENCHMARK(calcolo_5000_campioni)->Unit(benchmark::kMillisecond);
