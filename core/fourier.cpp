#include "core/fourier.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <mutex>
#include <numbers>

namespace {

constexpr double g = 9.81;
constexpr int centri_per_decade = 100;
constexpr double ultimo_zero = 3.0 * std::numbers::pi;

struct libera_fftw {
    void operator()(void* p) const { fftw_free(p); }
};
template <typename T>
using memoria_fftw = std::unique_ptr<T[], libera_fftw>;

// The planner is not reentrant; the plans, once made, are.
std::mutex& pianificatore()
{
    static std::mutex m;
    return m;
}

struct piano {
    fftw_plan p;
    ~piano()
    {
        const std::scoped_lock chiave(pianificatore());
        fftw_destroy_plan(p);
    }
};

// The DFT of a real series, k = 0 .. n/2. FFTW_ESTIMATE plans without timing, and
// FFTW_NO_SIMD keeps to the scalar codelets, so the numbers are the same on every x86-64.
std::vector<std::complex<double>> trasformata(const std::vector<double>& x)
{
    const std::size_t n = x.size();
    const memoria_fftw<double> ingresso(fftw_alloc_real(n));
    const memoria_fftw<fftw_complex> uscita(fftw_alloc_complex(n / 2 + 1));
    if (!ingresso || !uscita)
        throw std::bad_alloc();
    std::unique_ptr<piano> p;
    {
        const std::scoped_lock chiave(pianificatore());
        p.reset(new piano{fftw_plan_dft_r2c_1d(static_cast<int>(n), ingresso.get(), uscita.get(),
                                               FFTW_ESTIMATE | FFTW_NO_SIMD)});
    }
    std::copy(x.begin(), x.end(), ingresso.get());
    fftw_execute(p->p);
    std::vector<std::complex<double>> y(n / 2 + 1);
    for (std::size_t k = 0; k < y.size(); ++k)
        y[k] = {uscita[k][0], uscita[k][1]};
    return y;
}

double finestra_konno_ohmachi(double x)
{
    if (x == 0.0)
        return 1.0;
    const double s = std::sin(x) / x;
    return s * s * s * s;
}

} // namespace

spettro_fourier calcola_fourier(const registrazione& r)
{
    if (!(r.passo > 0.0))
        throw errore_lettura("La registrazione \"" + r.origine.file +
                             "\" non ha il passo costante: il suo spettro di Fourier non si può calcolare.");
    if (r.num_punti() == 0)
        throw errore_lettura("La registrazione \"" + r.origine.file + "\" non ha campioni.");
    std::vector<double> a(r.acc_suolo.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = g * r.acc_suolo[i];
    const auto x = trasformata(a);
    const std::size_t n = a.size();
    const double durata = static_cast<double>(n) * r.passo;
    spettro_fourier s;
    s.frequenze.resize(x.size());
    s.ampiezze.resize(x.size());
    s.densita.resize(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        s.frequenze[k] = static_cast<double>(k) / durata;
        s.ampiezze[k] = r.passo * std::sqrt(std::norm(x[k]));  // not hypot: the same bits on every libm
        const bool senza_gemella = k == 0 || 2 * k == n;
        s.densita[k] = (senza_gemella ? 1.0 : 2.0) * s.ampiezze[k] * s.ampiezze[k] / durata;
    }
    return s;
}

ampiezze_lisce liscia_konno_ohmachi(const spettro_fourier& s, double b)
{
    ampiezze_lisce l;
    if (s.frequenze.size() < 2)
        return l;
    const double df = s.frequenze[1];
    // Where the main lobe, |b·log10(f/f_c)| < π, spans two FFT frequencies: below, the weighted
    // mean would rest on the side lobes alone.
    const double lobo = std::pow(10.0, std::numbers::pi / b) - std::pow(10.0, -std::numbers::pi / b);
    const double prima = std::max(df, 2.0 * df / lobo), ultima = s.frequenze.back();
    if (!(prima < ultima))
        return l;
    std::vector<double> log_f(s.frequenze.size());
    for (std::size_t k = 1; k < log_f.size(); ++k)
        log_f[k] = std::log10(s.frequenze[k]);
    const double larghezza = std::pow(10.0, ultimo_zero / b);
    const auto centri = static_cast<std::size_t>(centri_per_decade * std::log10(ultima / prima) + 1e-9) + 1;
    for (std::size_t j = 0; j < centri; ++j) {
        const double f_c = prima * std::pow(10.0, static_cast<double>(j) / centri_per_decade);
        const double log_c = std::log10(f_c);
        // In doubles first: a narrow b makes the window wider than any count.
        const double ultimo = static_cast<double>(log_f.size() - 1);
        const auto da = static_cast<std::size_t>(std::clamp(std::ceil(f_c / larghezza / df), 1.0, ultimo + 1.0));
        const auto a = static_cast<std::size_t>(std::clamp(std::floor(f_c * larghezza / df), 0.0, ultimo));
        double somma = 0.0, pesi = 0.0;
        for (std::size_t k = da; k <= a; ++k) {
            const double w = finestra_konno_ohmachi(b * (log_f[k] - log_c));
            somma += w * s.ampiezze[k];
            pesi += w;
        }
        l.frequenze.push_back(f_c);
        l.ampiezze.push_back(pesi > 0.0 ? somma / pesi : 0.0);
    }
    return l;
}
