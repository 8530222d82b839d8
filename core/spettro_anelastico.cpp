#include "core/spettro_anelastico.h"

#include "core/formato.h"
#include "core/passo_molla.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

namespace {

constexpr double g = 9.81;
constexpr double due_pi = 2.0 * 3.14159265358979323846;
constexpr double non_numero = std::numeric_limits<double>::quiet_NaN();
constexpr double infinito = std::numeric_limits<double>::infinity();
constexpr double passo_scansione = 1.05;  // R of the next strength over R of this one
constexpr double riduzione_massima = 100.0;
constexpr int giri_massimi = 100;

// The record as the oscillators see it: 9.81·a_g at each sample, and the step.
struct forzante {
    std::vector<double> p;
    double passo = 0.0;
};

// One oscillator of unit mass with a spring of strength fy (per unit mass, m/s²).
struct oscillatore {
    double k = 0.0, c = 0.0;
    std::size_t sotto = 1;
};

// The peak |y| over every sub-step, or none when a step does not converge (its time in t_fermo).
template <class Molla>
std::optional<double> picco(const forzante& f, const oscillatore& osc, double fy, Molla molla, double& t_fermo)
{
    const oscillatore_molla o{1.0, osc.c, tolleranza_newton * fy};
    newmark_molla newmark(o, 0.25);
    stato_molla s;
    s.a = accelerazione_molla(o, molla.attuale(), 0.0, 0.0, f.p.front());
    const double h = f.passo / static_cast<double>(osc.sotto);
    const double n = static_cast<double>(osc.sotto);
    double massimo = 0.0;
    for (std::size_t i = 1; i < f.p.size(); ++i) {
        const double p0 = f.p[i - 1], dp = f.p[i] - p0;
        for (std::size_t j = 1; j <= osc.sotto; ++j) {
            const double p1 = j == osc.sotto ? f.p[i] : p0 + dp * (static_cast<double>(j) / n);
            if (!newmark.avanza(s, molla, p1, h)) {
                t_fermo = (static_cast<double>(i - 1) + static_cast<double>(j) / n) * f.passo;
                return std::nullopt;
            }
            massimo = std::max(massimo, std::fabs(s.y));
        }
    }
    return massimo;
}

// The runs of one period and damping: the elastic peak, then μ at any strength.
class oscillatore_in_prova {
public:
    oscillatore_in_prova(const forzante& f, double periodo, double smorzamento, legame_spettro legame)
        : f_(f), legame_(legame)
    {
        const double omega = due_pi / periodo;
        osc_ = {omega * omega, 2.0 * smorzamento * omega, sotto_passi_spettro(f.passo, periodo)};
        double t = 0.0;
        picco_elastico_ = *picco(f_, osc_, infinito, molla_bilineare(osc_.k, infinito, 0.0), t);
    }

    double picco_elastico() const { return picco_elastico_; }
    // Steps of the runs so far, the elastic one included.
    std::uint64_t passi() const { return corse_ * (f_.p.size() - 1) * osc_.sotto; }
    double rigidezza() const { return osc_.k; }

    // μ at F_y = F_0/R; NaN, and the time in t_fermo, when a step does not converge.
    double duttilita(double riduzione, double& d_m, double& t_fermo) const
    {
        ++corse_;
        const double fy = osc_.k * picco_elastico_ / riduzione;
        const double k = osc_.k, alfa = legame_.incrudimento;
        const std::optional<double> massimo =
            legame_.tipo == legame::clough ? picco(f_, osc_, fy, molla_clough(k, fy, alfa), t_fermo)
                                           : picco(f_, osc_, fy, molla_bilineare(k, fy, alfa), t_fermo);
        if (!massimo)
            return non_numero;
        d_m = *massimo;
        return *massimo / (fy / k);
    }

private:
    const forzante& f_;
    legame_spettro legame_;
    oscillatore osc_;
    double picco_elastico_ = 0.0;
    mutable std::uint64_t corse_ = 1;
};

struct punto_prova {
    double riduzione = 1.0, mu = 1.0, dm = 0.0;
};

std::string numero(double v) { return formato_fisso(v, 0, 3); }

std::string riga_avviso(double periodo, double smorzamento, const std::string& testo)
{
    return "T = " + numero(periodo) + " s, ξ = " + numero(smorzamento * 100) + " %: " + testo;
}

// Regula falsi (Illinois) in R between `sotto` (μ below the target) and `sopra` (μ at or
// above it), until μ is within tolleranza_duttilita of it.
std::optional<punto_prova> cerca(const oscillatore_in_prova& o, double obiettivo, punto_prova sotto,
                                 punto_prova sopra, double& t_fermo)
{
    double g_sotto = sotto.mu - obiettivo, g_sopra = sopra.mu - obiettivo;
    int lato_ultimo = 0;
    for (int giro = 0; giro < giri_massimi; ++giro) {
        if (std::fabs(g_sopra) <= tolleranza_duttilita)
            return sopra;
        if (std::fabs(g_sotto) <= tolleranza_duttilita)
            return sotto;
        punto_prova nuovo;
        nuovo.riduzione = (sotto.riduzione * g_sopra - sopra.riduzione * g_sotto) / (g_sopra - g_sotto);
        if (!(nuovo.riduzione > sotto.riduzione && nuovo.riduzione < sopra.riduzione))
            nuovo.riduzione = 0.5 * (sotto.riduzione + sopra.riduzione);
        nuovo.mu = o.duttilita(nuovo.riduzione, nuovo.dm, t_fermo);
        if (std::isnan(nuovo.mu))
            return std::nullopt;
        const double g_nuovo = nuovo.mu - obiettivo;
        if (g_nuovo >= 0.0) {
            sopra = nuovo;
            g_sopra = g_nuovo;
            if (lato_ultimo == 1)
                g_sotto *= 0.5;
            lato_ultimo = 1;
        } else {
            sotto = nuovo;
            g_sotto = g_nuovo;
            if (lato_ultimo == -1)
                g_sopra *= 0.5;
            lato_ultimo = -1;
        }
    }
    return sopra;
}

valori_duttilita valori_di(const oscillatore_in_prova& o, const punto_prova& p)
{
    const double fy = o.rigidezza() * o.picco_elastico() / p.riduzione;
    return {true, fy / g, fy / o.rigidezza(), p.dm, p.riduzione, p.mu};
}

// One period at one damping, every target: `uscita[d·passo_uscita]` for target d.
void duttilita_costante(const oscillatore_in_prova& o, std::span<const double> obiettivi, valori_duttilita* uscita,
                        std::size_t passo_uscita, std::string* avvisi, double periodo, double smorzamento)
{
    const std::size_t n = obiettivi.size();
    std::vector<std::optional<std::pair<punto_prova, punto_prova>>> intervalli(n);
    if (!(o.picco_elastico() > 0.0)) {
        for (std::size_t d = 0; d < n; ++d)
            avvisi[d * passo_uscita] = riga_avviso(periodo, smorzamento, "l'oscillatore non si muove, μ non è definita.");
        return;
    }
    punto_prova prima{1.0, 0.0, o.picco_elastico()};
    double t_fermo = 0.0;
    prima.mu = o.duttilita(1.0, prima.dm, t_fermo);
    const auto aperti = [&] {
        for (std::size_t d = 0; d < n; ++d)
            if (!intervalli[d])
                return true;
        return false;
    };
    for (std::size_t d = 0; d < n; ++d)
        if (prima.mu >= obiettivi[d] - tolleranza_duttilita)
            intervalli[d] = std::pair{prima, prima};
    bool fermo = std::isnan(prima.mu);
    while (!fermo && aperti() && prima.riduzione < riduzione_massima) {
        punto_prova dopo;
        dopo.riduzione = std::min(prima.riduzione * passo_scansione, riduzione_massima);
        dopo.mu = o.duttilita(dopo.riduzione, dopo.dm, t_fermo);
        fermo = std::isnan(dopo.mu);
        for (std::size_t d = 0; d < n && !fermo; ++d)
            if (!intervalli[d] && dopo.mu >= obiettivi[d])
                intervalli[d] = std::pair{prima, dopo};
        prima = dopo;
    }
    for (std::size_t d = 0; d < n; ++d) {
        std::string& avviso = avvisi[d * passo_uscita];
        const std::string mu = "μ = " + numero(obiettivi[d]);
        std::optional<punto_prova> trovato;
        if (intervalli[d] && !fermo)
            trovato = cerca(o, obiettivi[d], intervalli[d]->first, intervalli[d]->second, t_fermo);
        if (trovato)
            uscita[d * passo_uscita] = valori_di(o, *trovato);
        else if (fermo || intervalli[d])
            avviso = riga_avviso(periodo, smorzamento, mu + ": Newton–Raphson non converge a t = " +
                                                           numero(t_fermo) + " s.");
        else
            avviso = riga_avviso(periodo, smorzamento, "nessuna resistenza raggiunge " + mu + " (fino a R = " +
                                                           numero(riduzione_massima) + ").");
    }
}

// ---- Checks and the threads ----

void controlla(const registrazione& r, std::span<const double> periodi, std::span<const double> smorzamenti,
               legame_spettro legame)
{
    if (r.tempo.size() != r.acc_suolo.size() || r.tempo.size() < 2)
        throw errore_parametri("Per lo spettro servono almeno due campioni, con tempi e accelerazioni in pari numero.");
    for (const double t : periodi)
        if (!(std::isfinite(t) && t >= 0.001))
            throw errore_parametri("I periodi dello spettro anelastico devono essere di almeno 0,001 s.");
    for (const double xi : smorzamenti)
        if (!(xi >= 0.0 && xi < 1.0))
            throw errore_parametri("Gli smorzamenti dello spettro devono essere compresi tra 0 e 1 (0,05 = 5 %).");
    const std::string_view rifiuto = rifiuto_legame({legame.tipo, 1.0, legame.incrudimento});
    if (legame.tipo == legame::elastico)
        throw errore_parametri("Lo spettro anelastico chiede un legame che snerva, non quello elastico.");
    if (!rifiuto.empty())
        throw errore_parametri(std::string(rifiuto));
}

forzante forzante_di(const registrazione& r)
{
    forzante f;
    f.passo = r.passo > 0.0 ? r.passo : r.tempo[1] - r.tempo[0];
    if (!(std::isfinite(f.passo) && f.passo > 0.0))
        throw errore_parametri("Il passo della registrazione non è un numero positivo.");
    for (std::size_t i = 1; i < r.tempo.size(); ++i)
        if (!(std::fabs(r.tempo[i] - r.tempo[i - 1] - f.passo) <= 1e-6 * f.passo))
            throw errore_parametri("Lo spettro richiede un passo costante: tra i campioni " +
                                   formato_intero(static_cast<long long>(i), 0) + " e " +
                                   formato_intero(static_cast<long long>(i + 1), 0) + " non lo è.");
    f.p.resize(r.acc_suolo.size());
    for (std::size_t i = 0; i < f.p.size(); ++i) {
        if (!std::isfinite(r.acc_suolo[i]))
            throw errore_parametri("L'accelerazione del campione " + formato_intero(static_cast<long long>(i + 1), 0) +
                                   " non è un numero.");
        f.p[i] = g * r.acc_suolo[i];
    }
    return f;
}

// compito(i) for i in [0, n), shared among `fili` threads; each i writes only its own results.
template <class Compito>
void in_parallelo(std::size_t n, unsigned fili, const Compito& compito)
{
    std::atomic<std::size_t> prossimo{0};
    const auto lavora = [&] {
        for (std::size_t i = prossimo++; i < n; i = prossimo++)
            compito(i);
    };
    if (fili == 0)
        fili = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> altri;
    for (unsigned i = 1; i < std::min<std::size_t>(fili, n); ++i)
        altri.emplace_back(lavora);
    lavora();
}

// The checks, the record's forcing and the fields both spectra share; the targets (μ or R)
// must be at least 1, else `rifiuto`.
template <class Spettro>
forzante prepara(Spettro& s, const registrazione& r, std::span<const double> periodi,
                 std::span<const double> smorzamenti, std::span<const double> obiettivi, legame_spettro legame,
                 const char* rifiuto)
{
    controlla(r, periodi, smorzamenti, legame);
    for (const double x : obiettivi)
        if (!(std::isfinite(x) && x >= 1.0))
            throw errore_parametri(rifiuto);
    s.periodi.assign(periodi.begin(), periodi.end());
    s.smorzamenti.assign(smorzamenti.begin(), smorzamenti.end());
    s.legame = legame;
    return forzante_di(r);
}

// compito(i, sm, p, o) for each damping sm and period p, i = sm·periodi.size() + p, with o
// the oscillator of both already through its elastic run; over `fili` threads.
template <class Compito>
void per_ogni_oscillatore(const forzante& f, std::span<const double> periodi, std::span<const double> smorzamenti,
                          legame_spettro legame, unsigned fili, const Compito& compito)
{
    const std::size_t np = periodi.size();
    in_parallelo(np * smorzamenti.size(), fili, [&](std::size_t i) {
        const std::size_t sm = i / np, p = i % np;
        compito(i, sm, p, oscillatore_in_prova(f, periodi[p], smorzamenti[sm], legame));
    });
}

std::vector<std::string> senza_vuoti(std::vector<std::string> righe)
{
    std::erase_if(righe, [](const std::string& riga) { return riga.empty(); });
    return righe;
}

} // namespace

spettro_duttilita calcola_spettro_duttilita(const registrazione& r, std::span<const double> periodi,
                                            std::span<const double> smorzamenti, std::span<const double> duttilita,
                                            legame_spettro legame, unsigned fili)
{
    spettro_duttilita s;
    const forzante f = prepara(s, r, periodi, smorzamenti, duttilita, legame,
                               "Le duttilità obiettivo devono essere numeri non minori di 1.");
    s.duttilita.assign(duttilita.begin(), duttilita.end());
    s.valori.resize(periodi.size() * smorzamenti.size() * duttilita.size());
    std::vector<std::string> avvisi(s.valori.size());
    const std::size_t np = periodi.size(), nd = duttilita.size();
    std::vector<std::uint64_t> passi(np * smorzamenti.size());
    per_ogni_oscillatore(f, periodi, smorzamenti, legame, fili, [&](std::size_t i, std::size_t sm, std::size_t p,
                                                                    const oscillatore_in_prova& o) {
        const std::size_t primo = sm * nd * np + p;
        duttilita_costante(o, duttilita, &s.valori[primo], np, &avvisi[primo], periodi[p], smorzamenti[sm]);
        passi[i] = o.passi();
    });
    s.avvisi = senza_vuoti(std::move(avvisi));
    for (const std::uint64_t n : passi)
        s.passi += n;
    return s;
}

spettro_resistenza calcola_spettro_resistenza(const registrazione& r, std::span<const double> periodi,
                                              std::span<const double> smorzamenti, std::span<const double> riduzioni,
                                              legame_spettro legame, unsigned fili)
{
    spettro_resistenza s;
    const forzante f = prepara(s, r, periodi, smorzamenti, riduzioni, legame,
                               "I fattori di riduzione R devono essere numeri non minori di 1.");
    s.riduzioni.assign(riduzioni.begin(), riduzioni.end());
    s.mu.assign(periodi.size() * smorzamenti.size() * riduzioni.size(), non_numero);
    std::vector<std::string> avvisi(s.mu.size());
    const std::size_t np = periodi.size(), nr = riduzioni.size();
    per_ogni_oscillatore(f, periodi, smorzamenti, legame, fili, [&](std::size_t, std::size_t sm, std::size_t p,
                                                                    const oscillatore_in_prova& o) {
        for (std::size_t j = 0; j < nr; ++j) {
            const std::size_t k = (sm * nr + j) * np + p;
            double dm = 0.0, t_fermo = 0.0;
            s.mu[k] = o.picco_elastico() > 0.0 ? o.duttilita(riduzioni[j], dm, t_fermo) : non_numero;
            if (std::isnan(s.mu[k]))
                avvisi[k] = riga_avviso(periodi[p], smorzamenti[sm],
                                        o.picco_elastico() > 0.0
                                            ? "Newton–Raphson non converge a t = " + numero(t_fermo) + " s."
                                            : "l'oscillatore non si muove, μ non è definita.");
        }
    });
    s.avvisi = senza_vuoti(std::move(avvisi));
    return s;
}

std::size_t sotto_passi_spettro(double passo, double periodo)
{
    return static_cast<std::size_t>(std::max(1.0, std::ceil(50 * passo / periodo - 1e-9)));
}

double riduzione_n2(double mu, double periodo, double tc)
{
    return periodo < tc ? (mu - 1.0) * periodo / tc + 1.0 : mu;
}
