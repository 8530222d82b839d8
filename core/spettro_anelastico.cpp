#include "core/spettro_anelastico.h"

#include "core/formato.h"
#include "core/passo_molla.h"
#include "core/spettro.h"
#include "core/versioni_processore.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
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

// ---- Runs side by side ----
//
// The spring of one oscillator at up to `corsie` strengths at once, one strength a lane:
// the operations of newmark_molla::avanza and of molla_bilineare or molla_clough, in the
// same order on every lane, so that each lane gives the numbers of its own run bit for bit,
// whatever the width of the vectors the processor has. The elastic spring is the bilinear
// one with F_y = ∞.

// Vectors are handed between functions only where those are inlined into the kernel, so
// the ABI GCC warns about for wide vectors is never crossed.
#pragma GCC diagnostic ignored "-Wpsabi"

constexpr std::size_t corsie = 8;

struct alignas(64) corse_molle {
    // Given: the oscillator, the law (Clough's or the bilinear), the hardening's α·k, and
    // each lane's F_y, (1 − α)·F_y and Newton's tolerance.
    const forzante* f = nullptr;
    oscillatore osc;
    bool clough = false;
    double alfa_k = 0.0;
    alignas(64) double forza_snervamento[corsie] = {}, limite[corsie] = {}, tolleranza[corsie] = {};
    // Found: the peak |y| of each lane, or the time at which its step did not converge.
    alignas(64) double massimo[corsie] = {}, t_fermo[corsie] = {};
    std::int64_t fermo[corsie] = {};
};

// Vectors of n doubles, and of the masks their comparisons give.
template <std::size_t n>
struct tipi_vettore;

#define ONDALIA_TIPI_VETTORE(n)                                                                                       \
    template <>                                                                                                       \
    struct tipi_vettore<n> {                                                                                          \
        typedef double vettore __attribute__((vector_size(n * sizeof(double))));                                      \
        typedef std::int64_t maschera __attribute__((vector_size(n * sizeof(double))));                               \
    };
ONDALIA_TIPI_VETTORE(2)
ONDALIA_TIPI_VETTORE(4)
#undef ONDALIA_TIPI_VETTORE

// The lanes in corsie / larghezza vectors of `larghezza` doubles.
template <std::size_t larghezza>
struct vettori {
    using vettore = typename tipi_vettore<larghezza>::vettore;
    using maschera = typename tipi_vettore<larghezza>::maschera;

    ONDALIA_SEMPRE_IN_LINEA static vettore tutte(double x)
    {
        vettore v;
        for (std::size_t j = 0; j < larghezza; ++j)
            v[j] = x;
        return v;
    }

    ONDALIA_SEMPRE_IN_LINEA static vettore da(const double* x)
    {
        vettore v;
        std::memcpy(&v, x, sizeof v);
        return v;
    }

    ONDALIA_SEMPRE_IN_LINEA static vettore modulo(vettore x)
    {
        return reinterpret_cast<vettore>(reinterpret_cast<maschera>(x) & std::numeric_limits<std::int64_t>::max());
    }

    ONDALIA_SEMPRE_IN_LINEA static bool qualcuna(maschera m)
    {
        bool si = false;
        for (std::size_t j = 0; j < larghezza; ++j)
            si |= m[j] != 0;
        return si;
    }

    // A piece of the law on each lane, as `ramo`.
    struct rami {
        vettore rigidezza, intercetta;
        maschera plastico;

        ONDALIA_SEMPRE_IN_LINEA vettore forza(vettore y) const { return rigidezza * y + intercetta; }
    };

    // molla_bilineare on each lane.
    struct bilineare {
        vettore limite, intercetta_elastica;

        ONDALIA_SEMPRE_IN_LINEA static bilineare di(const corse_molle& c, std::size_t prima)
        {
            return {da(c.limite + prima), tutte(-0.0)};
        }

        ONDALIA_SEMPRE_IN_LINEA void inizia_passo(vettore, const corse_molle&) {}

        ONDALIA_SEMPRE_IN_LINEA rami prova(vettore y, const corse_molle& c) const
        {
            const double k = c.osc.k;
            const vettore elastica = k * y + intercetta_elastica;
            const vettore dorsale = c.alfa_k * y;
            const maschera sopra = elastica > dorsale + limite;
            const maschera sotto = ~sopra & (elastica < dorsale - limite);
            const maschera plastico = sopra | sotto;
            return {plastico ? tutte(c.alfa_k) : tutte(k), sopra ? limite : (sotto ? -limite : intercetta_elastica),
                    plastico};
        }

        ONDALIA_SEMPRE_IN_LINEA void conferma(maschera ferma, vettore y, const rami& r, const corse_molle& c)
        {
            intercetta_elastica = (ferma & r.plastico) ? r.forza(y) - c.osc.k * y : intercetta_elastica;
        }
    };

    // molla_clough on each lane. The lines that start from the state reached (unloading,
    // reloading towards either peak) are drawn once a step, before Newton's rounds.
    struct clough {
        vettore limite;
        vettore y_piu, f_piu, y_meno, f_meno;  // the peaks
        vettore y_stato, f_stato;
        maschera snervata;
        vettore intercetta_scarico, pendenza_piu, intercetta_piu, pendenza_meno, intercetta_meno;

        ONDALIA_SEMPRE_IN_LINEA static clough di(const corse_molle& c, std::size_t prima)
        {
            const vettore fy = da(c.forza_snervamento + prima);
            clough m{};
            m.limite = da(c.limite + prima);
            m.y_piu = fy / c.osc.k;
            m.f_piu = fy;
            m.y_meno = -fy / c.osc.k;
            m.f_meno = -fy;
            return m;
        }

        // The reloading line from (y, f) to the peak (y_picco, f_picco), where molla_clough
        // draws one (`esiste`, and a slope not above k). Where it draws none: slope 0 and
        // the intercept `nessuna`, ±∞, whose force never wins the comparison.
        ONDALIA_SEMPRE_IN_LINEA static void ricarico(maschera esiste, vettore y, vettore f, vettore y_picco,
                                                     vettore f_picco, double k, double nessuna, vettore& pendenza,
                                                     vettore& intercetta)
        {
            const vettore p = (f_picco - f) / (y_picco - y);
            const maschera disegnata = esiste & (p <= k);
            pendenza = disegnata ? p : tutte(0.0);
            intercetta = disegnata ? f - p * y : tutte(nessuna);
        }

        // A lane yields only as its step ends: one that has not yet never reads these lines.
        ONDALIA_SEMPRE_IN_LINEA void inizia_passo(vettore y, const corse_molle& c)
        {
            if (!qualcuna(snervata))
                return;
            const double k = c.osc.k;
            y_stato = y;
            intercetta_scarico = f_stato - k * y;
            const vettore y_zero = y - f_stato / k;
            const maschera negativa = f_stato < 0.0, positiva = f_stato > 0.0;
            const vettore y_piu_da = negativa ? y_zero : y, f_piu_da = negativa ? tutte(0.0) : f_stato;
            const vettore y_meno_da = positiva ? y_zero : y, f_meno_da = positiva ? tutte(0.0) : f_stato;
            ricarico(y_piu_da < y_piu, y_piu_da, f_piu_da, y_piu, f_piu, k, infinito, pendenza_piu, intercetta_piu);
            ricarico(y_meno_da > y_meno, y_meno_da, f_meno_da, y_meno, f_meno, k, -infinito, pendenza_meno,
                     intercetta_meno);
        }

        // Moving forward the force is the lowest of the backbone, the unloading line and
        // the reloading one; moving back, the highest. Before the first yield, the
        // bilinear spring whose elastic line passes through the origin.
        ONDALIA_SEMPRE_IN_LINEA rami prova(vettore y, const corse_molle& c) const
        {
            const double k = c.osc.k;
            const rami vergine = bilineare{limite, tutte(-0.0)}.prova(y, c);
            if (!qualcuna(snervata))
                return vergine;
            const maschera avanti = y >= y_stato;
            const vettore intercetta_dorsale = avanti ? limite : -limite;
            const vettore f_dorsale = c.alfa_k * y + intercetta_dorsale;
            const vettore f_scarico = k * y + intercetta_scarico;
            const maschera scarico = avanti ? f_scarico < f_dorsale : f_scarico > f_dorsale;
            const vettore f_migliore = scarico ? f_scarico : f_dorsale;
            const vettore pendenza = avanti ? pendenza_piu : pendenza_meno;
            const vettore intercetta = avanti ? intercetta_piu : intercetta_meno;
            const vettore f_ricarico = pendenza * y + intercetta;
            const maschera ricarica = avanti ? f_ricarico < f_migliore : f_ricarico > f_migliore;
            const rami dopo{ricarica ? pendenza : (scarico ? tutte(k) : tutte(c.alfa_k)),
                            ricarica ? intercetta : (scarico ? intercetta_scarico : intercetta_dorsale),
                            ~(scarico | ricarica)};
            return {snervata ? dopo.rigidezza : vergine.rigidezza, snervata ? dopo.intercetta : vergine.intercetta,
                    (snervata & dopo.plastico) | (~snervata & vergine.plastico)};
        }

        ONDALIA_SEMPRE_IN_LINEA void conferma(maschera ferma, vettore y, const rami& r, const corse_molle&)
        {
            const vettore f = r.forza(y);
            f_stato = ferma ? f : f_stato;
            const maschera snerva = ferma & r.plastico;
            snervata |= snerva;
            const maschera piu = snerva & (f > 0.0) & (y > y_piu);
            const maschera meno = snerva & (f < 0.0) & (y < y_meno);
            y_piu = piu ? y : y_piu;
            f_piu = piu ? f : f_piu;
            y_meno = meno ? y : y_meno;
            f_meno = meno ? f : f_meno;
        }
    };

    // The runs of one vector: the given tolerance, the state after the last sub-step and
    // what was found, and the spring.
    template <class Molla>
    struct gruppo {
        vettore tolleranza;
        vettore y, v, a, massimo, t_fermo;
        rami attuale;
        maschera fermo;
        Molla molla;
    };

    // Newton–Raphson's rounds of one sub-step to p1 on the lanes not yet stopped; a lane
    // that finds no piece within iterazioni_newton rounds stops there, at time t.
    template <class Molla>
    ONDALIA_SEMPRE_IN_LINEA static void passo(gruppo<Molla>& g, const corse_molle& c, double p1, double h, double t)
    {
        constexpr double beta = 0.25;
        const double c_m = c.osc.c;
        const vettore y_stima = g.y + h * g.v + h * h * (0.5 - beta) * g.a;
        const vettore v_stima = g.v + h * 0.5 * g.a;
        const double denominatore_base = 1.0 + 0.5 * c_m * h;
        g.molla.inizia_passo(g.y, c);
        rami supposto = g.attuale;
        maschera aperte = ~g.fermo;
        for (int giro = 0; giro < iterazioni_newton && qualcuna(aperte); ++giro) {
            const vettore denominatore = denominatore_base + beta * supposto.rigidezza * h * h;
            const vettore a1 = (p1 - c_m * v_stima - (supposto.rigidezza * y_stima + supposto.intercetta)) / denominatore;
            const vettore y1 = y_stima + beta * h * h * a1;
            const rami vero = g.molla.prova(y1, c);
            // Masks are all ones or all zeros: equal where their exclusive or is zero.
            const maschera uguale = (vero.rigidezza == supposto.rigidezza) & (vero.intercetta == supposto.intercetta) &
                                    ~(vero.plastico ^ supposto.plastico);
            const maschera ferma =
                aperte & (uguale | (modulo(vero.forza(y1) - supposto.forza(y1)) <= g.tolleranza));
            const vettore v1 = v_stima + 0.5 * h * a1;
            const vettore a_fine = p1 - c_m * v1 - (vero.rigidezza * y1 + vero.intercetta);
            g.molla.conferma(ferma, y1, vero, c);
            g.attuale = {ferma ? vero.rigidezza : g.attuale.rigidezza, ferma ? vero.intercetta : g.attuale.intercetta,
                         (ferma & vero.plastico) | (~ferma & g.attuale.plastico)};
            g.y = ferma ? y1 : g.y;
            g.v = ferma ? v1 : g.v;
            g.a = ferma ? a_fine : g.a;
            supposto = vero;
            aperte &= ~ferma;
        }
        g.t_fermo = aperte ? tutte(t) : g.t_fermo;
        g.fermo |= aperte;
    }

    // Every lane through the whole record, each interval in osc.sotto sub-steps.
    template <class Molla>
    ONDALIA_SEMPRE_IN_LINEA static void integra_con(corse_molle& c)
    {
        constexpr std::size_t quanti = corsie / larghezza;
        const forzante& f = *c.f;
        const oscillatore& osc = c.osc;
        const ramo elastico = molla_bilineare(osc.k, 1.0, 0.0).attuale();
        const double a0 = accelerazione_molla({1.0, osc.c, 0.0}, elastico, 0.0, 0.0, f.p.front());
        gruppo<Molla> gruppi[quanti];
        for (std::size_t q = 0; q < quanti; ++q) {
            gruppo<Molla>& g = gruppi[q];
            g.tolleranza = da(c.tolleranza + q * larghezza);
            g.y = g.v = g.massimo = g.t_fermo = tutte(0.0);
            g.a = tutte(a0);
            g.attuale = {tutte(elastico.rigidezza), tutte(elastico.intercetta), maschera{}};
            g.fermo = maschera{};
            g.molla = Molla::di(c, q * larghezza);
        }
        const double h = f.passo / static_cast<double>(osc.sotto);
        const double n = static_cast<double>(osc.sotto);
        for (std::size_t i = 1; i < f.p.size(); ++i) {
            const double p0 = f.p[i - 1], dp = f.p[i] - p0;
            for (std::size_t j = 1; j <= osc.sotto; ++j) {
                const double p1 = j == osc.sotto ? f.p[i] : p0 + dp * (static_cast<double>(j) / n);
                const double t = (static_cast<double>(i - 1) + static_cast<double>(j) / n) * f.passo;
                for (gruppo<Molla>& g : gruppi) {
                    passo(g, c, p1, h, t);
                    const vettore y_modulo = modulo(g.y);
                    g.massimo = g.massimo < y_modulo ? y_modulo : g.massimo;
                }
            }
        }
        for (std::size_t q = 0; q < quanti; ++q) {
            std::memcpy(c.massimo + q * larghezza, &gruppi[q].massimo, sizeof(vettore));
            std::memcpy(c.t_fermo + q * larghezza, &gruppi[q].t_fermo, sizeof(vettore));
            std::memcpy(c.fermo + q * larghezza, &gruppi[q].fermo, sizeof(maschera));
        }
    }

    ONDALIA_SEMPRE_IN_LINEA static void integra(corse_molle& c)
    {
        if (c.clough)
            integra_con<clough>(c);
        else
            integra_con<bilineare>(c);
    }
};

// The kernels, each with the vectors of its set of instructions. A run waits on its own
// previous step (a division on the way), so vectors independent of each other keep the
// processor busier than one wider one: AVX-512 and AVX2 take two vectors of four (AVX-512
// with its masks and 256-bit registers), SSE2 four of two, for the bilinear spring only.
ONDALIA_SEMPRE_IN_LINEA void integra_a_2(corse_molle& c) { vettori<2>::integra_con<vettori<2>::bilineare>(c); }
ONDALIA_SEMPRE_IN_LINEA void integra_a_4(corse_molle& c) { vettori<4>::integra(c); }

void integra_corse(corse_molle& c, istruzioni insieme)
{
    switch (insieme) {
    case istruzioni::avx512: versioni<integra_a_4>::avx512(c); return;
    case istruzioni::avx2: versioni<integra_a_4>::avx2(c); return;
    case istruzioni::base: break;
    }
    versioni<integra_a_2>::base(c);
}

// One run at F_y = F_0/R: μ, or NaN and the time at which a step did not converge.
struct punto_prova {
    double riduzione = 1.0, mu = 1.0, dm = 0.0;
    double t_fermo = 0.0;
};

// The runs of one period and damping: the elastic peak, then μ at any strengths.
class oscillatore_in_prova {
public:
    oscillatore_in_prova(const forzante& f, double periodo, double smorzamento, legame_spettro legame,
                         istruzioni insieme)
        : f_(f), legame_(legame), insieme_(insieme)
    {
        const double omega = due_pi / periodo;
        osc_ = {omega * omega, 2.0 * smorzamento * omega, sotto_passi_spettro(f.passo, periodo)};
        corse_molle c = corse(0.0);
        std::fill_n(c.limite, corsie, infinito);
        std::fill_n(c.tolleranza, corsie, tolleranza_newton * infinito);
        integra_corse(c, insieme_);
        picco_elastico_ = c.massimo[0];
    }

    double picco_elastico() const { return picco_elastico_; }
    // Steps of the runs counted so far, the elastic one included.
    std::uint64_t passi() const { return contate_ * (f_.p.size() - 1) * osc_.sotto; }
    double rigidezza() const { return osc_.k; }
    // The runs whose results the search used: what passi() counts.
    void conta(std::size_t corse) const { contate_ += corse; }

    // The runs at each of at most `corsie` reductions, side by side.
    std::array<punto_prova, corsie> duttilita(std::span<const double> riduzioni) const
    {
        std::array<punto_prova, corsie> prove{};
        std::array<double, corsie> fy{};
        fy.fill(infinito);
        for (std::size_t j = 0; j < riduzioni.size(); ++j)
            fy[j] = osc_.k * picco_elastico_ / riduzioni[j];
        const double k = osc_.k, alfa = legame_.incrudimento;
        // SSE2's vectors of two, with no blend among its instructions, run Clough's spring
        // slower than one strength at a time.
        if (legame_.tipo == legame::clough && insieme_ == istruzioni::base) {
            for (std::size_t j = 0; j < riduzioni.size(); ++j) {
                const std::optional<double> m = picco(f_, osc_, fy[j], molla_clough(k, fy[j], alfa), prove[j].t_fermo);
                prove[j] = con_picco(riduzioni[j], fy[j], m, prove[j].t_fermo);
            }
            return prove;
        }
        corse_molle c = corse(alfa);
        c.clough = legame_.tipo == legame::clough;
        for (std::size_t j = 0; j < corsie; ++j) {
            c.forza_snervamento[j] = fy[j];
            c.limite[j] = (1.0 - alfa) * fy[j];
            c.tolleranza[j] = tolleranza_newton * fy[j];
        }
        integra_corse(c, insieme_);
        for (std::size_t j = 0; j < riduzioni.size(); ++j)
            prove[j] = con_picco(riduzioni[j], fy[j], c.fermo[j] ? std::nullopt : std::optional<double>(c.massimo[j]),
                                 c.t_fermo[j]);
        return prove;
    }

private:
    corse_molle corse(double alfa) const
    {
        corse_molle c;
        c.f = &f_;
        c.osc = osc_;
        c.alfa_k = alfa * osc_.k;
        return c;
    }

    punto_prova con_picco(double riduzione, double fy, std::optional<double> massimo, double t_fermo) const
    {
        if (!massimo)
            return {riduzione, non_numero, 0.0, t_fermo};
        return {riduzione, *massimo / (fy / osc_.k), *massimo, 0.0};
    }

    const forzante& f_;
    legame_spettro legame_;
    istruzioni insieme_;
    oscillatore osc_;
    double picco_elastico_ = 0.0;
    mutable std::uint64_t contate_ = 1;
};

// The scan's strengths, R = 1 growing by passo_scansione up to riduzione_massima, run
// `corsie` at a time ahead of the scan, which may stop before it uses them all.
class scansione {
public:
    explicit scansione(const oscillatore_in_prova& o) : o_(o) {}

    punto_prova prova(double riduzione)
    {
        if (usate_ == pronte_.size() || pronte_[usate_].riduzione != riduzione) {
            std::array<double, corsie> riduzioni{};
            std::size_t n = 0;
            for (double r = riduzione; n < corsie; r = std::min(r * passo_scansione, riduzione_massima)) {
                riduzioni[n++] = r;
                if (r >= riduzione_massima)
                    break;
            }
            const std::array<punto_prova, corsie> prove = o_.duttilita(std::span(riduzioni).first(n));
            pronte_.assign(prove.begin(), prove.begin() + static_cast<std::ptrdiff_t>(n));
            usate_ = 0;
        }
        o_.conta(1);
        return pronte_[usate_++];
    }

private:
    const oscillatore_in_prova& o_;
    std::vector<punto_prova> pronte_;
    std::size_t usate_ = 0;
};

std::string numero(double v) { return formato_fisso(v, 0, 3); }

std::string riga_avviso(double periodo, double smorzamento, const std::string& testo)
{
    return "T = " + numero(periodo) + " s, ξ = " + numero(smorzamento * 100) + " %: " + testo;
}

// Regula falsi (Illinois) in R for one target between `sotto` (μ below the target) and
// `sopra` (μ at or above it), until μ is within tolleranza_duttilita of it. Searches of
// several targets go round by round, their runs side by side.
class ricerca {
public:
    ricerca(double obiettivo, punto_prova sotto, punto_prova sopra)
        : obiettivo_(obiettivo), sotto_(sotto), sopra_(sopra), g_sotto_(sotto.mu - obiettivo),
          g_sopra_(sopra.mu - obiettivo)
    {
        chiudi_se_raggiunta();
    }

    bool finita() const { return finita_; }
    // What it found; none when a run did not converge (its time in t_fermo()).
    const std::optional<punto_prova>& trovata() const { return trovata_; }
    double t_fermo() const { return t_fermo_; }

    // The reduction of the next run.
    double prossima() const
    {
        const double r = (sotto_.riduzione * g_sopra_ - sopra_.riduzione * g_sotto_) / (g_sopra_ - g_sotto_);
        if (!(r > sotto_.riduzione && r < sopra_.riduzione))
            return 0.5 * (sotto_.riduzione + sopra_.riduzione);
        return r;
    }

    void accogli(const punto_prova& nuovo)
    {
        if (std::isnan(nuovo.mu)) {
            finita_ = true;
            trovata_.reset();
            t_fermo_ = nuovo.t_fermo;
            return;
        }
        const double g_nuovo = nuovo.mu - obiettivo_;
        if (g_nuovo >= 0.0) {
            sopra_ = nuovo;
            g_sopra_ = g_nuovo;
            if (lato_ultimo_ == 1)
                g_sotto_ *= 0.5;
            lato_ultimo_ = 1;
        } else {
            sotto_ = nuovo;
            g_sotto_ = g_nuovo;
            if (lato_ultimo_ == -1)
                g_sopra_ *= 0.5;
            lato_ultimo_ = -1;
        }
        ++giri_;
        chiudi_se_raggiunta();
    }

private:
    void chiudi_se_raggiunta()
    {
        if (giri_ == giri_massimi || std::fabs(g_sopra_) <= tolleranza_duttilita)
            trovata_ = sopra_;
        else if (std::fabs(g_sotto_) <= tolleranza_duttilita)
            trovata_ = sotto_;
        finita_ = trovata_.has_value();
    }

    double obiettivo_;
    punto_prova sotto_, sopra_;
    double g_sotto_, g_sopra_;
    int lato_ultimo_ = 0, giri_ = 0;
    bool finita_ = false;
    std::optional<punto_prova> trovata_;
    double t_fermo_ = 0.0;
};

// Every search to its end, the runs of each round `corsie` at a time.
void cerca_tutte(const oscillatore_in_prova& o, std::vector<ricerca*>& ricerche)
{
    std::vector<ricerca*> aperte;
    for (;;) {
        aperte.clear();
        for (ricerca* r : ricerche)
            if (!r->finita())
                aperte.push_back(r);
        if (aperte.empty())
            return;
        for (std::size_t inizio = 0; inizio < aperte.size(); inizio += corsie) {
            const std::size_t n = std::min(corsie, aperte.size() - inizio);
            std::array<double, corsie> riduzioni{};
            for (std::size_t j = 0; j < n; ++j)
                riduzioni[j] = aperte[inizio + j]->prossima();
            const std::array<punto_prova, corsie> prove = o.duttilita(std::span(riduzioni).first(n));
            o.conta(n);
            for (std::size_t j = 0; j < n; ++j)
                aperte[inizio + j]->accogli(prove[j]);
        }
    }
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
    scansione scandite(o);
    punto_prova prima = scandite.prova(1.0);
    double t_fermo = prima.t_fermo;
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
        const punto_prova dopo = scandite.prova(std::min(prima.riduzione * passo_scansione, riduzione_massima));
        fermo = std::isnan(dopo.mu);
        t_fermo = dopo.t_fermo;
        for (std::size_t d = 0; d < n && !fermo; ++d)
            if (!intervalli[d] && dopo.mu >= obiettivi[d])
                intervalli[d] = std::pair{prima, dopo};
        prima = dopo;
    }
    std::vector<std::optional<ricerca>> ricerche(n);
    std::vector<ricerca*> da_cercare;
    for (std::size_t d = 0; d < n; ++d)
        if (intervalli[d] && !fermo)
            da_cercare.push_back(&ricerche[d].emplace(obiettivi[d], intervalli[d]->first, intervalli[d]->second));
    cerca_tutte(o, da_cercare);
    for (std::size_t d = 0; d < n; ++d) {
        std::string& avviso = avvisi[d * passo_uscita];
        const std::string mu = "μ = " + numero(obiettivi[d]);
        if (ricerche[d] && ricerche[d]->trovata())
            uscita[d * passo_uscita] = valori_di(o, *ricerche[d]->trovata());
        else if (fermo || intervalli[d])
            avviso = riga_avviso(periodo, smorzamento, mu + ": Newton–Raphson non converge a t = " +
                                                           numero(ricerche[d] ? ricerche[d]->t_fermo() : t_fermo) + " s.");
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
// `avanzamento` hears the part done on the calling thread; when it says no, no thread takes
// another task and spettro_annullato is thrown once they are all back.
template <class Compito>
void in_parallelo(std::size_t n, unsigned fili, const std::function<bool(double)>& avanzamento, const Compito& compito)
{
    if (avanzamento && !avanzamento(0.0))
        throw spettro_annullato();
    std::atomic<std::size_t> prossimo{0}, finiti{0};
    std::atomic<bool> annullato{false};
    const std::thread::id chiamante = std::this_thread::get_id();
    const auto lavora = [&] {
        for (std::size_t i = prossimo++; i < n; i = prossimo++) {
            compito(i);
            const std::size_t fatti = ++finiti;
            if (avanzamento && std::this_thread::get_id() == chiamante &&
                !avanzamento(static_cast<double>(fatti) / static_cast<double>(n))) {
                annullato = true;
                prossimo = n;
            }
        }
    };
    if (fili == 0)
        fili = std::max(1u, std::thread::hardware_concurrency());
    {
        std::vector<std::jthread> altri;
        for (unsigned i = 1; i < std::min<std::size_t>(fili, n); ++i)
            altri.emplace_back(lavora);
        lavora();
    }
    if (annullato)
        throw spettro_annullato();
}

// The checks, the record's forcing and the fields both spectra share; the targets (μ or R)
// must be at least 1, else `rifiuto`.
template <class Spettro>
forzante prepara(Spettro& s, const registrazione& r, std::span<const double> periodi,
                 std::span<const double> smorzamenti, std::span<const double> obiettivi, legame_spettro legame,
                 istruzioni insieme, const char* rifiuto)
{
    controlla(r, periodi, smorzamenti, legame);
    richiedi_istruzioni(insieme);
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
                          legame_spettro legame, unsigned fili, istruzioni insieme,
                          const std::function<bool(double)>& avanzamento, const Compito& compito)
{
    const std::size_t np = periodi.size();
    in_parallelo(np * smorzamenti.size(), fili, avanzamento, [&](std::size_t i) {
        const std::size_t sm = i / np, p = i % np;
        compito(i, sm, p, oscillatore_in_prova(f, periodi[p], smorzamenti[sm], legame, insieme));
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
                                            legame_spettro legame, unsigned fili, istruzioni insieme,
                                            const std::function<bool(double)>& avanzamento)
{
    spettro_duttilita s;
    const forzante f = prepara(s, r, periodi, smorzamenti, duttilita, legame, insieme,
                               "Le duttilità obiettivo devono essere numeri non minori di 1.");
    s.duttilita.assign(duttilita.begin(), duttilita.end());
    s.valori.resize(periodi.size() * smorzamenti.size() * duttilita.size());
    std::vector<std::string> avvisi(s.valori.size());
    const std::size_t np = periodi.size(), nd = duttilita.size();
    std::vector<std::uint64_t> passi(np * smorzamenti.size());
    per_ogni_oscillatore(f, periodi, smorzamenti, legame, fili, insieme, avanzamento,
                         [&](std::size_t i, std::size_t sm, std::size_t p, const oscillatore_in_prova& o) {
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
                                              legame_spettro legame, unsigned fili, istruzioni insieme)
{
    spettro_resistenza s;
    const forzante f = prepara(s, r, periodi, smorzamenti, riduzioni, legame, insieme,
                               "I fattori di riduzione R devono essere numeri non minori di 1.");
    s.riduzioni.assign(riduzioni.begin(), riduzioni.end());
    s.mu.assign(periodi.size() * smorzamenti.size() * riduzioni.size(), non_numero);
    std::vector<std::string> avvisi(s.mu.size());
    const std::size_t np = periodi.size(), nr = riduzioni.size();
    per_ogni_oscillatore(f, periodi, smorzamenti, legame, fili, insieme, {},
                         [&](std::size_t, std::size_t sm, std::size_t p, const oscillatore_in_prova& o) {
        for (std::size_t inizio = 0; inizio < nr; inizio += corsie) {
            const std::span<const double> parte = riduzioni.subspan(inizio, std::min(corsie, nr - inizio));
            std::array<punto_prova, corsie> prove{};
            if (o.picco_elastico() > 0.0)
                prove = o.duttilita(parte);
            for (std::size_t j = 0; j < parte.size(); ++j) {
                const std::size_t k = (sm * nr + inizio + j) * np + p;
                s.mu[k] = o.picco_elastico() > 0.0 ? prove[j].mu : non_numero;
                if (std::isnan(s.mu[k]))
                    avvisi[k] = riga_avviso(periodi[p], smorzamenti[sm],
                                            o.picco_elastico() > 0.0
                                                ? "Newton–Raphson non converge a t = " + numero(prove[j].t_fermo) + " s."
                                                : "l'oscillatore non si muove, μ non è definita.");
            }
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
