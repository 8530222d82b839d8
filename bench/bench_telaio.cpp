#include "core/telaio.h"
#include "core/telaio_storia.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// 16 392 samples 0.01 s apart: a chirp from 0.2 to 15 Hz under a ramp-up and a decay.
registrazione cinguettio()
{
    registrazione r;
    r.passo = 0.01;
    const double durata = 163.91;
    for (std::size_t i = 0; i < 16392; ++i) {
        const double t = static_cast<double>(i) * r.passo;
        const double fase = 6.283185307179586 * (0.2 * t + 14.8 * t * t / (2.0 * durata));
        r.tempo.push_back(t);
        r.acc_suolo.push_back(0.3 * std::min(1.0, t / 2.0) * std::exp(-t / 60.0) * std::sin(fase));
    }
    return r;
}

// Ten storeys, masses and stiffnesses falling upwards, every mode kept.
void telaio_10_piani_sovrapposizione_modale(benchmark::State& stato)
{
    telaio t;
    for (int i = 0; i < 10; ++i) {
        t.masse.push_back(3.0e5 - 1.0e4 * i);
        t.rigidezze.push_back(8.0e8 - 5.0e7 * i);
    }
    const modi_telaio modi = calcola_modi(t);
    const registrazione r = cinguettio();
    for (auto _ : stato) {
        storia_telaio s = storia_modale(t, modi, r);
        benchmark::DoNotOptimize(s.spostamenti.data());
    }
}

} // namespace

BENCHMARK(telaio_10_piani_sovrapposizione_modale)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
