#include "core/spettro.h"
#include "core/spettro_anelastico.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

// n samples 0.01 s apart: twelve sines whose amplitudes, frequencies and
// phases come from a fixed-seed linear congruential generator, under a ramp-up.
registrazione record_sintetico(std::size_t n)
{
    std::uint64_t stato = 20240915;
    const auto casuale = [&stato] {
        stato = stato * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(stato >> 11) / 9007199254740992.0;
    };
    struct onda {
        double ampiezza, frequenza, fase;
    };
    std::vector<onda> onde(12);
    for (onda& o : onde)
        o = {0.05 + 0.1 * casuale(), 0.2 + 12.0 * casuale(), 6.28 * casuale()};
    registrazione r;
    r.passo = 0.01;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * r.passo;
        double a = 0.0;
        for (const onda& o : onde)
            a += o.ampiezza * std::sin(6.283185307179586 * o.frequenza * t + o.fase);
        r.tempo.push_back(t);
        r.acc_suolo.push_back(a * std::min(1.0, t / 2.0));
    }
    return r;
}

// 1000 periods x 5 dampings over 16 392 samples: 82 million oscillator steps.
void spettro_1000_periodi_5_smorzamenti(benchmark::State& stato)
{
    const registrazione r = record_sintetico(16392);
    const std::vector<double> periodi = periodi_log(0.02, 10.0, 1000);
    const std::vector<double> smorzamenti{0.0, 0.02, 0.05, 0.10, 0.20};
    for (auto _ : stato) {
        spettro s = calcola_spettro(r, periodi, smorzamenti);
        benchmark::DoNotOptimize(s.valori.data());
    }
}

// The same job with the vectors of each set the processor runs (0 SSE2, 1 AVX2,
// 2 AVX-512), peaks between samples (0) or at the samples only (1), on one thread.
void spettro_per_istruzioni(benchmark::State& stato)
{
    const auto insieme = static_cast<istruzioni>(stato.range(0));
    if (!esegue(insieme)) {
        stato.SkipWithError("istruzioni che questo processore non esegue");
        return;
    }
    const picchi_spettro picchi = stato.range(1) == 1 ? picchi_spettro::solo_campioni : picchi_spettro::tra_i_campioni;
    const registrazione r = record_sintetico(16392);
    const std::vector<double> periodi = periodi_log(0.02, 10.0, 1000);
    const std::vector<double> smorzamenti{0.0, 0.02, 0.05, 0.10, 0.20};
    for (auto _ : stato) {
        spettro s = calcola_spettro(r, periodi, smorzamenti, 1, picchi, insieme);
        benchmark::DoNotOptimize(s.valori.data());
    }
}

// What the graph window asks for: its periods at 5 %, a record of 5000 samples.
void spettro_della_finestra(benchmark::State& stato)
{
    const registrazione r = record_sintetico(5000);
    const std::vector<double> periodi = periodi_finestra();
    const std::vector<double> smorzamenti{0.05};
    for (auto _ : stato) {
        spettro s = calcola_spettro(r, periodi, smorzamenti);
        benchmark::DoNotOptimize(s.valori.data());
    }
}

// Constant ductility: 100 periods from 0.05 to 3 s, μ = 1.5, 2, 4, 6 at 5 %, a record of
// 5000 samples; every core.
void duttilita_100_periodi(benchmark::State& stato, legame_spettro legame)
{
    const registrazione r = record_sintetico(5000);
    const std::vector<double> periodi = periodi_log(0.05, 3.0, 100);
    const std::vector<double> smorzamenti{0.05}, duttilita{1.5, 2.0, 4.0, 6.0};
    std::uint64_t passi = 0;
    for (auto _ : stato) {
        spettro_duttilita s = calcola_spettro_duttilita(r, periodi, smorzamenti, duttilita, legame);
        passi = s.passi;
        benchmark::DoNotOptimize(s.valori.data());
    }
    stato.counters["passi"] = static_cast<double>(passi);
    stato.counters["s_per_passo"] =
        benchmark::Counter(static_cast<double>(passi) * static_cast<double>(stato.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Elastic–perfectly plastic.
void spettro_duttilita_100_periodi_4_duttilita(benchmark::State& stato)
{
    duttilita_100_periodi(stato, {legame::elastoplastico, 0.0});
}

// Clough's spring on the same backbone: its state is larger, its pieces more.
void spettro_duttilita_100_periodi_4_duttilita_clough(benchmark::State& stato)
{
    duttilita_100_periodi(stato, {legame::clough, 0.0});
}

} // namespace

BENCHMARK(spettro_duttilita_100_periodi_4_duttilita)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(spettro_duttilita_100_periodi_4_duttilita_clough)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(spettro_1000_periodi_5_smorzamenti)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(spettro_per_istruzioni)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"istruzioni", "solo_campioni"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(spettro_della_finestra)->Unit(benchmark::kMillisecond)->UseRealTime();
