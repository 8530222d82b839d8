#include "core/elaborazione.h"
#include "core/fourier.h"
#include "core/parametri_moto.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// n samples 0.005 s apart: a chirp from 0.3 to 15 Hz under a bell-shaped envelope, on an
// offset and a drift like a raw record's.
registrazione record_grezzo(std::size_t n)
{
    registrazione r;
    r.passo = 0.005;
    const double durata = static_cast<double>(n) * r.passo;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * r.passo, x = t / durata;
        const double fase = 6.283185307179586 * (0.3 * t + 0.5 * 14.7 * t * x);
        r.tempo.push_back(t);
        r.acc_suolo.push_back(0.01 + 0.002 * x + 0.3 * std::exp(-40.0 * (x - 0.4) * (x - 0.4)) * std::sin(fase));
    }
    return r;
}

// The whole table of parameters, spectra included, of a record of 42 000 samples (210 s).
void parametri_42000_campioni(benchmark::State& stato)
{
    const registrazione r = record_grezzo(42000);
    for (auto _ : stato)
        benchmark::DoNotOptimize(calcola_parametri_moto(r));
}
BENCHMARK(parametri_42000_campioni)->Unit(benchmark::kMillisecond);

// The archive-like processing of the same record: 2 x 12 000 zeros, four sections twice.
void come_archivio_42000_campioni(benchmark::State& stato)
{
    const registrazione r = record_grezzo(42000);
    for (auto _ : stato)
        benchmark::DoNotOptimize(elabora(r, come_archivio(0.05, 25.0)));
}
BENCHMARK(come_archivio_42000_campioni)->Unit(benchmark::kMillisecond);

// The amplitude and density of the longest record the program reads.
void fourier_2000000_campioni(benchmark::State& stato)
{
    const registrazione r = record_grezzo(2'000'000);
    for (auto _ : stato)
        benchmark::DoNotOptimize(calcola_fourier(r));
}
BENCHMARK(fourier_2000000_campioni)->Unit(benchmark::kMillisecond);

void konno_ohmachi_42000_campioni(benchmark::State& stato)
{
    const spettro_fourier s = calcola_fourier(record_grezzo(42000));
    for (auto _ : stato)
        benchmark::DoNotOptimize(liscia_konno_ohmachi(s, 40.0));
}
BENCHMARK(konno_ohmachi_42000_campioni)->Unit(benchmark::kMillisecond);

} // namespace
