#include "core/calcolo.h"
#include "core/testi.h"
#include "finestre/stato_ondalia.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr std::size_t campioni = 5000;

// 0.01 s apart, two tones of ground shaking.
double acc_sintetica(std::size_t i) { return 0.3 * std::sin(i * 0.07) + 0.1 * std::sin(i * 0.31); }

registrazione record_sintetico()
{
    registrazione r;
    for (std::size_t i = 1; i <= campioni; ++i) {
        r.tempo.push_back((i - 1) * 0.01);
        r.acc_suolo.push_back(acc_sintetica(i));
    }
    r.origine.file = "sintetico";
    return r;
}

parametri predefiniti()
{
    parametri p;
    p.massa = 100.0;
    p.costante_elastica = 100000.0;
    p.costante_viscosa = 100.0;
    return p;
}

// The arithmetic alone, by value.
void calcola_5000_campioni(benchmark::State& stato)
{
    const registrazione r = record_sintetico();
    const parametri p = predefiniti();
    for (auto _ : stato) {
        risposta x = calcola(r, p);
        benchmark::DoNotOptimize(x);
    }
}

// The same computation repeated in one response, as a session does when the
// oscillator changes: the series' storage stays.
void calcola_di_nuovo_5000_campioni(benchmark::State& stato)
{
    const registrazione r = record_sintetico();
    const parametri p = predefiniti();
    risposta x;
    for (auto _ : stato) {
        calcola(r, p, x);
        benchmark::DoNotOptimize(x);
    }
}

// The bare recurrence of the program's scheme (semi-implicit Euler), the
// displacement kept: what the computation cannot go below.
void ricorrenza_nuda_5000_campioni(benchmark::State& stato)
{
    const registrazione r = record_sintetico();
    const parametri p = predefiniti();
    std::vector<double> y(r.acc_suolo.size());
    const double dt = r.tempo[1] - r.tempo[0];
    for (auto _ : stato) {
        double s = 0.0, v = 0.0;
        for (std::size_t i = 0; i < y.size(); ++i) {
            const double a = (-p.costante_elastica * s) / p.massa - (p.costante_viscosa * v) / p.massa +
                             9.81 * r.acc_suolo[i];
            v += a * dt;
            s += v * dt;
            y[i] = s;
        }
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
}

// The arithmetic with its time table and summary as text.
void calcola_e_testi_5000_campioni(benchmark::State& stato)
{
    const registrazione r = record_sintetico();
    const parametri p = predefiniti();
    for (auto _ : stato) {
        const risposta x = calcola(r, p);
        std::string tabella = tabella_moto(r, x);
        auto riepilogo = righe_riepilogo(r, x);
        benchmark::DoNotOptimize(tabella);
        benchmark::DoNotOptimize(riepilogo);
    }
}

// What "Calcola" costs the main window: the record into the session and the
// unit's state (the session keeps a response until its record changes), the
// response out, and the texts.
void calcolo_5000_campioni(benchmark::State& stato)
{
    const registrazione r = record_sintetico();
    const parametri p = predefiniti();
    sessione s;
    for (auto _ : stato) {
        carica_registrazione(s, r);
        auto esito = calcola_moto(s, p);
        benchmark::DoNotOptimize(esito);
    }
}

} // namespace

BENCHMARK(calcola_5000_campioni)->Unit(benchmark::kMicrosecond);
BENCHMARK(calcola_di_nuovo_5000_campioni)->Unit(benchmark::kMicrosecond);
BENCHMARK(ricorrenza_nuda_5000_campioni)->Unit(benchmark::kMicrosecond);
BENCHMARK(calcola_e_testi_5000_campioni)->Unit(benchmark::kMillisecond);
BENCHMARK(calcolo_5000_campioni)->Unit(benchmark::kMillisecond);
