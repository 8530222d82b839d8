// Writes the thirty synthetic recordings of the list into the folder named on
// the command line. No real record is shipped: each file is filtered white
// noise (Kanai-Tajimi ground filter, Clough-Penzien high-pass) under an
// envelope, baseline-corrected and scaled to the station's peak.
//
// Only integer and IEEE-exact arithmetic (+ - * / sqrt) is used, never libm's
// exp, log or cos, so every machine writes the same bytes.

#include "core/elenco.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double passo = 0.01;           // s
constexpr int campioni_per_riga = 6;
constexpr int righe_massime = 833;       // 4998 samples: the record fits the 5000 of the series
constexpr double pi = 3.14159265358979323846;

// Burst shape of the 1980 Irpinia records: three episodes of the rupture.
constexpr double arrivo_irpinia = 1.0;   // s, first arrival
constexpr std::array<double, 3> ritardo_episodi = {0.0, 18.0, 40.0};
constexpr std::array<double, 3> ampiezza_episodi = {1.0, 0.6, 0.4};
constexpr std::array<double, 3> forte_episodi = {8.0, 5.0, 3.0};  // s, strong phase
constexpr double salita_episodio = 2.0;  // s

constexpr double tempo_coda = 1.5;       // s, time scale of the decay
constexpr double rastremazione = 1.0;    // s, taper at the record's end

struct evento {
    const char* nome;
};

constexpr evento friuli{"terremoto del Friuli, scossa principale del 6 maggio 1976"};
constexpr evento friuli_11_09{"terremoto del Friuli, replica dell'11 settembre 1976"};
constexpr evento friuli_15_09_03{"terremoto del Friuli, replica del 15 settembre 1976 ore 03:15"};
constexpr evento friuli_15_09_09{"terremoto del Friuli, replica del 15 settembre 1976 ore 09:21"};
constexpr evento patti{"terremoto del Golfo di Patti, 15 aprile 1978"};
constexpr evento norcia{"terremoto di Norcia (Valnerina), 19 settembre 1979"};
constexpr evento irpinia{"terremoto dell'Irpinia, 23 novembre 1980"};

// One line of the station table, in the order of the list. A strong phase
// that ends at 0 marks the three bursts of Irpinia.
struct stazione {
    const evento* terremoto;
    const char* nome;
    const char* componente;
    int picco_millesimi;      // peak ground acceleration, thousandths of g
    double durata;            // s
    double frequenza;         // predominant, Hz
    double inizio_forte;      // s
    double fine_forte;        // s
};

constexpr std::array<stazione, 30> stazioni = {{
    {&friuli, "Codroipo", "NS", 90, 36.0, 2.0, 4.0, 14.0},
    {&friuli, "Codroipo", "EW", 80, 36.0, 2.0, 4.0, 14.0},
    {&friuli, "Tolmezzo (Diga Ambiesta)", "NS", 350, 36.0, 4.0, 2.0, 8.0},
    {&friuli_11_09, "Buia", "NS", 230, 20.0, 5.0, 1.5, 5.0},
    {&friuli_11_09, "Buia", "EW", 200, 20.0, 5.0, 1.5, 5.0},
    {&friuli_15_09_03, "Forgaria-Cornino", "NS", 260, 20.0, 5.5, 1.5, 5.0},
    {&friuli_15_09_03, "Forgaria-Cornino", "EW", 220, 20.0, 5.5, 1.5, 5.0},
    {&friuli_15_09_03, "San Rocco", "NS", 140, 20.0, 4.5, 2.0, 6.0},
    {&friuli_15_09_03, "Buia", "NS", 110, 20.0, 5.0, 2.0, 6.0},
    {&friuli_15_09_03, "Buia", "EW", 100, 20.0, 5.0, 2.0, 6.0},
    {&friuli_15_09_09, "Forgaria-Cornino", "NS", 350, 24.0, 5.0, 2.0, 7.0},
    {&friuli_15_09_09, "Forgaria-Cornino", "EW", 260, 24.0, 5.0, 2.0, 7.0},
    {&friuli_15_09_09, "San Rocco", "NS", 250, 24.0, 4.5, 2.0, 7.0},
    {&friuli_15_09_09, "San Rocco", "EW", 210, 24.0, 4.5, 2.0, 7.0},
    {&friuli_15_09_09, "Buia", "NS", 120, 24.0, 5.0, 2.0, 7.0},
    {&patti, "Patti (Cabina Primaria)", "NS", 160, 30.0, 3.5, 3.0, 10.0},
    {&patti, "Patti (Cabina Primaria)", "EW", 150, 30.0, 3.5, 3.0, 10.0},
    {&patti, "Naso", "NS", 150, 30.0, 4.0, 3.0, 10.0},
    {&patti, "Naso", "EW", 130, 30.0, 4.0, 3.0, 10.0},
    {&norcia, "Cascia", "NS", 210, 20.0, 5.0, 1.5, 5.0},
    {&irpinia, "Bagnoli Irpino", "NS", 187, 49.98, 3.5, 0.0, 0.0},
    {&irpinia, "Bagnoli Irpino", "EW", 184, 49.98, 3.5, 0.0, 0.0},
    {&irpinia, "Mercato San Severino", "NS", 141, 49.98, 3.0, 0.0, 0.0},
    {&irpinia, "Mercato San Severino", "EW", 138, 49.98, 3.0, 0.0, 0.0},
    {&irpinia, "Calitri", "NS", 176, 49.98, 2.0, 0.0, 0.0},
    {&irpinia, "Calitri", "EW", 171, 49.98, 2.0, 0.0, 0.0},
    {&irpinia, "Rionero in Vulture", "NS", 97, 49.98, 3.0, 0.0, 0.0},
    {&irpinia, "Rionero in Vulture", "EW", 96, 49.98, 3.0, 0.0, 0.0},
    {&irpinia, "Bisaccia", "NS", 94, 49.98, 3.0, 0.0, 0.0},
    {&irpinia, "Bisaccia", "EW", 90, 49.98, 3.0, 0.0, 0.0},
}};

// splitmix64 seeds xoshiro256**; both are fixed integer recipes.
std::uint64_t splitmix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

class generatore {
public:
    explicit generatore(std::uint64_t seme)
    {
        for (auto& s : s_)
            s = splitmix64(seme);
    }

    // Uniform in [0, 1), 53 random bits.
    double uniforme()
    {
        return static_cast<double>(prossimo() >> 11) * (1.0 / 9007199254740992.0);
    }

    // Standard normal by the sum of twelve uniforms (Irwin-Hall): no libm needed.
    double normale()
    {
        double somma = 0.0;
        for (int i = 0; i < 12; ++i)
            somma += uniforme();
        return somma - 6.0;
    }

private:
    static std::uint64_t ruota(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t prossimo()
    {
        const std::uint64_t risultato = ruota(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = ruota(s_[3], 45);
        return risultato;
    }

    std::array<std::uint64_t, 4> s_{};
};

// Linear oscillator of unit mass, stepped by Newmark's average acceleration
// (unconditionally stable, arithmetic only).
class oscillatore {
public:
    oscillatore(double frequenza, double smorzamento)
        : k_((2.0 * pi * frequenza) * (2.0 * pi * frequenza)),
          c_(2.0 * smorzamento * (2.0 * pi * frequenza))
    {
    }

    // Advances one step under the force p; returns the new acceleration.
    double avanza(double p)
    {
        const double x_pred = x_ + passo * v_ + passo * passo / 4.0 * a_;
        const double v_pred = v_ + passo / 2.0 * a_;
        const double a_nuova = (p - c_ * v_pred - k_ * x_pred) /
                               (1.0 + c_ * passo / 2.0 + k_ * passo * passo / 4.0);
        x_ = x_pred + passo * passo / 4.0 * a_nuova;
        v_ = v_pred + passo / 2.0 * a_nuova;
        a_ = a_nuova;
        return a_;
    }

    // The force of the spring and the damper on the base.
    double reazione() const { return k_ * x_ + c_ * v_; }

private:
    double k_, c_;
    double x_ = 0.0, v_ = 0.0, a_ = 0.0;
};

constexpr double smorzamento_suolo = 0.4;
constexpr double rapporto_passa_alto = 0.1;   // corner of the high-pass / ground filter frequency
constexpr double smorzamento_passa_alto = 0.7;
// With these figures the spectrum of the two filters peaks at 0.893 times the
// ground filter's frequency; dividing by it puts the peak at the station's.
constexpr double posizione_picco = 0.893;

// (1 + x)^-1.5: a coda that falls fast after the strong phase, then slowly.
double decadimento(double dopo)
{
    const double x = 1.0 + dopo / tempo_coda;
    return 1.0 / (x * std::sqrt(x));
}

// Build-up (quadratic), strong phase, decay of one burst.
double impulso(double t, double inizio, double inizio_forte, double fine_forte)
{
    if (t <= inizio)
        return 0.0;
    if (t < inizio_forte) {
        const double u = (t - inizio) / (inizio_forte - inizio);
        return u * u;
    }
    if (t <= fine_forte)
        return 1.0;
    return decadimento(t - fine_forte);
}

double inviluppo(const stazione& s, double t, double fine)
{
    double e = 0.0;
    if (s.fine_forte > 0.0) {
        e = impulso(t, 0.0, s.inizio_forte, s.fine_forte);
    } else {
        for (std::size_t k = 0; k < ritardo_episodi.size(); ++k) {
            const double inizio = arrivo_irpinia + ritardo_episodi[k];
            const double inizio_forte = inizio + salita_episodio;
            e += ampiezza_episodi[k] * impulso(t, inizio, inizio_forte, inizio_forte + forte_episodi[k]);
        }
    }
    const double resta = fine - t;
    if (resta < rastremazione) {
        const double u = resta / rastremazione;
        e *= u * u * (3.0 - 2.0 * u);
    }
    return e;
}

int numero_campioni(double durata)
{
    const int righe = static_cast<int>(durata / passo / campioni_per_riga + 0.5);
    return std::min(righe, righe_massime) * campioni_per_riga;
}

// Subtracts alfa*e + beta*r*e (r = i/n, e the envelope, so the correction
// hides in the shaking) such that the sums of a and of r*a vanish: the ground
// velocity and displacement at the record's end are then zero.
void correggi_linea_base(std::vector<double>& a, const std::vector<double>& e)
{
    const double n = static_cast<double>(a.size());
    double s_a = 0.0, s_ra = 0.0, s_e = 0.0, s_re = 0.0, s_rre = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double r = static_cast<double>(i) / n;
        s_a += a[i];
        s_ra += r * a[i];
        s_e += e[i];
        s_re += r * e[i];
        s_rre += r * r * e[i];
    }
    const double det = s_e * s_rre - s_re * s_re;
    const double alfa = (s_a * s_rre - s_re * s_ra) / det;
    const double beta = (s_e * s_ra - s_re * s_a) / det;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double r = static_cast<double>(i) / n;
        a[i] -= alfa * e[i] + beta * r * e[i];
    }
}

std::vector<double> accelerazione(const stazione& s, int n, std::uint64_t seme)
{
    generatore caso(seme);
    const double frequenza_suolo = s.frequenza / posizione_picco;
    oscillatore suolo(frequenza_suolo, smorzamento_suolo);
    oscillatore passa_alto(rapporto_passa_alto * frequenza_suolo, smorzamento_passa_alto);
    const double fine = static_cast<double>(n - 1) * passo;
    std::vector<double> a(static_cast<std::size_t>(n)), e(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double t = static_cast<double>(i) * passo;
        e[i] = inviluppo(s, t, fine);
        suolo.avanza(-e[i] * caso.normale());
        a[i] = passa_alto.avanza(suolo.reazione());
    }
    correggi_linea_base(a, e);
    return a;
}

// Thousandths of g, scaled so that the largest magnitude is the station's
// peak. Rounding carries its error with second-order feedback: the sums that
// give the final ground velocity and displacement stay within a few
// thousandths, and no sample passes the peak.
std::vector<int> in_millesimi(const std::vector<double>& a, int picco)
{
    std::size_t i_picco = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i]) > std::abs(a[i_picco]))
            i_picco = i;
    const double scala = picco / std::abs(a[i_picco]);
    std::vector<int> m(a.size());
    double errore_1 = 0.0, errore_2 = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double voluto = a[i] * scala - 2.0 * errore_1 + errore_2;
        long q = std::lround(voluto);
        if (i == i_picco)
            q = a[i] < 0.0 ? -picco : picco;
        q = std::clamp<long>(q, -picco, picco);
        m[i] = static_cast<int>(q);
        errore_2 = errore_1;
        errore_1 = static_cast<double>(q) - voluto;
    }
    return m;
}

// "%6.3f" of a count of thousandths, without passing through a double.
std::string campo_millesimi(int m)
{
    char testo[16];
    const int assoluto = std::abs(m);
    std::snprintf(testo, sizeof testo, "%s%d.%03d", m < 0 ? "-" : "", assoluto / 1000, assoluto % 1000);
    char campo[16];
    std::snprintf(campo, sizeof campo, "%6s", testo);
    return campo;
}

// "%6.2f" of a count of hundredths.
std::string campo_centesimi(int c)
{
    char campo[16];
    std::snprintf(campo, sizeof campo, "%3d.%02d", c / 100, c % 100);
    return campo;
}

void scrivi(const std::filesystem::path& percorso, const stazione& s, const std::vector<int>& m)
{
    std::ofstream file(percorso, std::ios::binary);
    file << "Registrazione SINTETICA, non reale: stazione " << s.nome << ", componente "
         << s.componente << ", " << s.terremoto->nome << "\n";
    const std::string picco = campo_millesimi(s.picco_millesimi);
    file << "passo 0.01 s, campioni " << m.size() << ", picco "
         << picco.substr(picco.find_first_not_of(' ')) << " g\n";
    for (std::size_t i = 0; i < m.size(); ++i) {
        file << campo_centesimi(static_cast<int>(i)) << campo_millesimi(m[i]);
        if ((i + 1) % campioni_per_riga == 0)
            file << "\n";
    }
    if (!file.flush())
        throw std::runtime_error("scrittura non riuscita: " + percorso.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s CARTELLA\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path cartella = argv[1];
        std::filesystem::create_directories(cartella);
        for (std::size_t k = 0; k < stazioni.size(); ++k) {
            const stazione& s = stazioni[k];
            const int n = numero_campioni(s.durata);
            const auto a = accelerazione(s, n, 0x6f6e64616c6961ULL + k);
            scrivi(cartella / std::string(elenco_registrazioni[k]), s, in_millesimi(a, s.picco_millesimi));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
