#include "core/schemi.h"

#include "core/formato.h"
#include "core/funzioni_fisse.h"
#include "core/passo_esatto.h"
#include "core/registrazione.h"
#include "core/risultati.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr double g = 9.81;
constexpr double infinito = std::numeric_limits<double>::infinity();
constexpr double non_numero = std::numeric_limits<double>::quiet_NaN();

struct voce_schema {
    schema_integrazione schema;
    std::string_view nome;         // command line and files
    std::string_view descrizione;  // in a sentence for the user
    std::string_view in_parole;    // alone, as a choice shown to people
};

constexpr std::array<voce_schema, 6> schemi{{
    {schema_integrazione::eulero_semi_implicito, "eulero-semi-implicito", "Eulero semi-implicito",
     "Eulero semi-implicito, il passo del programma"},
    {schema_integrazione::eulero_esplicito, "eulero-esplicito", "Eulero esplicito", "Eulero esplicito"},
    {schema_integrazione::differenze_centrali, "differenze-centrali", "differenze centrali", "Differenze centrali"},
    {schema_integrazione::newmark_media, "newmark-media", "Newmark accelerazione media",
     "Newmark, accelerazione media"},
    {schema_integrazione::newmark_lineare, "newmark-lineare", "Newmark accelerazione lineare",
     "Newmark, accelerazione lineare"},
    {schema_integrazione::esatto, "esatto", "esatto", "Esatto, forzante lineare nel passo"},
}};

const voce_schema& voce(schema_integrazione s)
{
    for (const voce_schema& v : schemi)
        if (v.schema == s)
            return v;
    throw std::invalid_argument("Schema di integrazione sconosciuto.");
}

// ---- Stepping ----

// The oscillator per unit mass.
struct modello {
    double k_m, c_m;
    double accelerazione(double y, double v, double p) const { return p - c_m * v - k_m * y; }
};

// The state at a sample: a is the acceleration the equation gives for it; y_avanti is
// the displacement one step ahead, which the central difference needs for v.
struct stato {
    double y, v, a;
    double y_avanti = 0.0;
};

void avanza_eulero_esplicito(stato& s, double h)
{
    const double y = s.y + h * s.v;
    s.v += h * s.a;
    s.y = y;
}

// Newmark with γ = 1/2: the acceleration at the end from the equation of motion there.
void avanza_newmark(stato& s, const modello& o, double beta, double p1, double h)
{
    const double y_stima = s.y + h * s.v + h * h * (0.5 - beta) * s.a;
    const double v_stima = s.v + h * 0.5 * s.a;
    const double a1 = (p1 - o.c_m * v_stima - o.k_m * y_stima) /
                      (1.0 + 0.5 * o.c_m * h + beta * o.k_m * h * h);
    s.y = y_stima + beta * h * h * a1;
    s.v = v_stima + 0.5 * h * a1;
}

void avanza_esatto(stato& s, const passo_esatto& q, double p0, double p1)
{
    const double y = q.yy * s.y + q.yv * s.v + q.fy0 * p0 + q.fy1 * p1;
    s.v = q.vy * s.y + q.vv * s.v + q.fv0 * p0 + q.fv1 * p1;
    s.y = y;
}

// Central difference at a sample with displacement y, the one before y_prima a step h1
// back, and the next step h2: the displacement a step ahead. With h1 = h2 = h it is
// (1 + c_m·h/2)·y+ = h²·(p − k_m·y) + 2·y − (1 − c_m·h/2)·y−.
double differenze_avanti(const modello& o, double y_prima, double y, double p, double h1,
                         double h2)
{
    const double destra = (h1 + h2) * h2 / 2 * (p - o.k_m * y) + y + h2 / h1 * (y - y_prima) +
                          o.c_m * h2 / 2 * y_prima;
    return destra / (1.0 + o.c_m * h2 / 2);
}

// To the next sample, h away, from the sample of s, whose y_avanti is already the next
// displacement; h_dopo is the step after it.
void avanza_differenze(stato& s, const modello& o, double p1, double h, double h_dopo)
{
    const double y_prima = s.y;
    s.y = s.y_avanti;
    s.y_avanti = differenze_avanti(o, y_prima, s.y, p1, h, h_dopo);
    s.v = (s.y_avanti - y_prima) / (h + h_dopo);
}

// Chopra's start: y−1 = y0 − h·v0 + h²·a0/2; v0 stays as given.
void inizia_differenze(stato& s, const modello& o, double p0, double h)
{
    const double y_meno = s.y - h * s.v + h * h / 2 * s.a;
    s.y_avanti = differenze_avanti(o, y_meno, s.y, p0, h, h);
}

// Steps a scheme over the reached samples of a record, from the initial state.
class integratore {
public:
    integratore(const registrazione& r, const parametri& p, const std::vector<std::size_t>& indici)
        : o{p.costante_elastica / p.massa, p.costante_viscosa / p.massa},
          s{p.y0, p.v0, o.accelerazione(p.y0, p.v0, forza(r, 0))}, r_(r), schema_(p.schema),
          indici_(indici)
    {
        if (schema_ == schema_integrazione::differenze_centrali && indici_.size() > 1)
            inizia_differenze(s, o, forza(r_, 0), passo(1));
    }

    // To the k-th reached sample from the one before; returns the step.
    double avanza(std::size_t k)
    {
        const std::size_t i = indici_[k - 1], j = indici_[k];
        const double h = passo(k);
        switch (schema_) {
        case schema_integrazione::eulero_esplicito:
            avanza_eulero_esplicito(s, h);
            break;
        case schema_integrazione::differenze_centrali:
            avanza_differenze(s, o, forza(r_, j), h, k + 1 < indici_.size() ? passo(k + 1) : h);
            break;
        case schema_integrazione::newmark_media:
            avanza_newmark(s, o, 0.25, forza(r_, j), h);
            break;
        case schema_integrazione::newmark_lineare:
            avanza_newmark(s, o, 1.0 / 6.0, forza(r_, j), h);
            break;
        case schema_integrazione::esatto:
            if (h != h_esatto_) {
                esatto_ = coefficienti_passo_esatto(o.k_m, o.c_m, h);
                h_esatto_ = h;
            }
            avanza_esatto(s, esatto_, forza(r_, i), forza(r_, j));
            break;
        case schema_integrazione::eulero_semi_implicito:  // refused by controlla_parametri
            break;
        }
        s.a = o.accelerazione(s.y, s.v, forza(r_, j));
        return h;
    }

    const modello o;
    stato s;

private:
    static double forza(const registrazione& r, std::size_t i) { return g * r.acc_suolo[i]; }

    // The step into the k-th reached sample.
    double passo(std::size_t k) const { return passo_tra(r_, indici_[k - 1], indici_[k]); }

    const registrazione& r_;
    const schema_integrazione schema_;
    const std::vector<std::size_t>& indici_;
    double h_esatto_ = non_numero;
    passo_esatto esatto_{};
};

void controlla_parametri(const parametri& p)
{
    if (!(p.massa > 0.0) || !std::isfinite(p.massa))
        throw std::invalid_argument("La massa deve essere un numero finito maggiore di zero.");
    if (!(p.costante_elastica >= 0.0) || !std::isfinite(p.costante_elastica))
        throw std::invalid_argument("La costante elastica deve essere un numero finito non negativo.");
    if (!(p.costante_viscosa >= 0.0) || !std::isfinite(p.costante_viscosa))
        throw std::invalid_argument("La costante viscosa deve essere un numero finito non negativo.");
    if (!std::isfinite(p.costante_elastica / p.massa) || !std::isfinite(p.costante_viscosa / p.massa))
        throw std::invalid_argument(std::string(fuori_scala_per_la_massa));
    if (!std::isfinite(p.y0) || !std::isfinite(p.v0))
        throw std::invalid_argument("Lo stato iniziale deve essere fatto di numeri finiti.");
    const double k = p.costante_elastica, c = p.costante_viscosa, m = p.massa;
    const bool finito = std::isfinite(k * p.y0 * p.y0) && std::isfinite(m * p.v0 * p.v0) &&
                        std::isfinite(k * p.y0) && std::isfinite(c * p.v0);
    if (!finito)
        throw std::invalid_argument("Lo stato iniziale è fuori scala: le sue forze o la sua energia "
                                    "non sono numeri finiti.");
    if (p.schema == schema_integrazione::eulero_semi_implicito)
        throw std::invalid_argument("Lo schema Eulero semi-implicito è calcolato dal programma stesso.");
}

void registra(risposta& ris, const parametri& p, const registrazione& r, std::size_t i,
              const stato& s, double dy)
{
    valori_campione c;
    c.t = r.tempo[i];
    c.acc = r.acc_suolo[i];
    c.y = s.y;
    c.v = s.v;
    c.fel = -p.costante_elastica * s.y;
    c.fvis = -p.costante_viscosa * s.v;
    c.fin = -p.massa * s.a;
    memorizza_riga(ris, i, {s.y, s.v, s.y, c.fin, c.fel, c.fvis, g * p.massa * c.acc});
    accumula_risultati(ris, p.massa, c, dy);
}

// The first value of a row that is no longer a finite number, for the user; none when
// all are. Past the state itself, the forces, the energies and the work summed so far
// (lavoro, with dw the work of this step) can overflow while the state has not.
std::optional<std::string_view> valore_non_finito(const parametri& p, const stato& s, double fest,
                                                  double lavoro, double dw)
{
    const double k = p.costante_elastica, c = p.costante_viscosa, m = p.massa;
    if (!std::isfinite(s.y))
        return "lo spostamento";
    if (!std::isfinite(s.v))
        return "la velocità";
    if (!std::isfinite(s.a))
        return "l'accelerazione";
    const double fel = -k * s.y, fvis = -c * s.v, fin = -m * s.a;
    if (!std::isfinite(fel) || !std::isfinite(fvis) || !std::isfinite(fin) ||
        !std::isfinite(fel + fin + fvis + fest))
        return "una delle forze";
    // The energies and the work are sums of such terms, step after step: room is kept
    // for them to add up.
    constexpr double margine = 16.0;
    const auto ci_sta = [](double v) { return std::isfinite(margine * v); };
    if (!ci_sta(s.y * s.y) || !ci_sta(s.v * s.v) || !ci_sta(k * s.y * s.y) || !ci_sta(m * s.v * s.v) ||
        !ci_sta(c * s.v * s.v))
        return "l'energia";
    if (!ci_sta(g * (lavoro + dw)))
        return "il lavoro della forza sismica";
    return std::nullopt;
}

std::string motivo_divergenza(const parametri& p, const modello& o, double t, double h,
                              std::string_view cosa)
{
    std::string testo = "Lo schema " + std::string(voce(p.schema).descrizione) +
                        " diverge: a t = " + formato_fisso(t, 0, 3) + " s " + std::string(cosa) +
                        " non è più un numero finito";
    const double omega = std::sqrt(o.k_m);
    const double limite = limite_stabilita(p.schema, o.c_m / (2 * omega));
    if (o.k_m > 0.0 && std::isfinite(limite))
        testo += " (ω·Δt = " + formato_fisso(omega * h, 0, 2) + ", limite " +
                 formato_fisso(limite, 0, 2) + ")";
    return testo + ".";
}

// ---- Stability and accuracy ----
//
// Each scheme's free vibration obeys z_{n+1} = A·z_n with z = (y, v); with a = k_m·Δt² = Ω²
// and b = c_m·Δt = 2ξΩ the characteristic polynomial of A is c2·λ² + c1·λ + c0:
//   semi-implicit Euler  A = [[1−a, Δt(1−b)], [−k_m·Δt, 1−b]]:  1, −(2−a−b), 1−b
//   explicit Euler       A = [[1, Δt], [−k_m·Δt, 1−b]]:          1, −(2−b), 1−b+a
//   central difference   (1+b/2)·y+ − (2−a)·y + (1−b/2)·y− = 0:  1+b/2, −(2−a), 1−b/2
//   Newmark γ = 1/2      (λ−1)² + a·(βλ² + (1−2β)λ + β) + b·(λ²−1)/2 = 0:
//                        1+βa+b/2, −(2−(1−2β)a), 1+βa−b/2
// Both roots lie in the unit disc iff |c0| ≤ c2 and |c1| ≤ c2 + c0 (Jury), which gives
//   semi-implicit Euler  a + 2b ≤ 4        Ω ≤ 2·(√(1+ξ²) − ξ)
//   explicit Euler       2b − 4 ≤ a ≤ b    Ω ≤ 2ξ (ξ ≤ 1), Ω ≤ 2·(ξ − √(ξ²−1)) (ξ > 1)
//   central difference   a ≤ 4             Ω ≤ 2 whatever ξ
//   Newmark γ = 1/2      (1−4β)·a ≤ 4      β = 1/4 always; β = 1/6: Ω ≤ √12 whatever ξ
// (Chopra, Dynamics of Structures, §5.3–5.5 and table 5.3.1 for ξ = 0; Hughes, The Finite
// Element Method, §9.1 for Newmark's amplification matrix.) The exact step is exp(Δt·M),
// whose eigenvalues are exactly e^{Δt·(−ξω ± iω_d)}.

// The polynomial with its discriminant 4·c0·c2 − c1² and c0 − c2 written out, so
// that nothing cancels when Δt is small.
struct polinomio {
    double c2, c1, c0, discriminante, c0_meno_c2;
};

polinomio caratteristico(schema_integrazione s, double a, double b)
{
    switch (s) {
    case schema_integrazione::eulero_semi_implicito:
        return {1.0, -(2.0 - a - b), 1.0 - b, 4 * a - (a + b) * (a + b), -b};
    case schema_integrazione::eulero_esplicito:
        return {1.0, -(2.0 - b), 1.0 - b + a, 4 * a - b * b, a - b};
    case schema_integrazione::differenze_centrali:
        return {1.0 + b / 2, -(2.0 - a), 1.0 - b / 2, 4 * a - a * a - b * b, -b};
    case schema_integrazione::newmark_media:
    case schema_integrazione::newmark_lineare: {
        const double beta = s == schema_integrazione::newmark_media ? 0.25 : 1.0 / 6.0;
        return {1.0 + beta * a + b / 2, -(2.0 - (1.0 - 2 * beta) * a), 1.0 + beta * a - b / 2,
                4 * a - (1.0 - 4 * beta) * a * a - b * b, -b};
    }
    case schema_integrazione::esatto:
        break;
    }
    throw std::invalid_argument("Lo schema esatto non ha un polinomio da studiare.");
}

// The discrete free vibration as e^{n·(ln ρ ± iφ)}: φ is the phase per step; none when
// the roots are real or the true motion does not oscillate.
struct oscillazione {
    double fase, log_modulo;
};

std::optional<oscillazione> oscillazione_discreta(schema_integrazione s, double omega_dt,
                                                  double xi)
{
    if (!(omega_dt > 0.0 && xi >= 0.0 && xi < 1.0) || !std::isfinite(omega_dt))
        return std::nullopt;
    if (s == schema_integrazione::esatto)
        return oscillazione{omega_dt * std::sqrt(1.0 - xi * xi), -xi * omega_dt};
    const polinomio q = caratteristico(s, omega_dt * omega_dt, 2 * xi * omega_dt);
    if (!(q.discriminante > 0.0))
        return std::nullopt;
    return oscillazione{arcotangente2(std::sqrt(q.discriminante), -q.c1),
                        0.5 * logaritmo_1_piu(q.c0_meno_c2 / q.c2)};
}

double passo_massimo(schema_integrazione s, double k_m, double c_m)
{
    switch (s) {
    case schema_integrazione::eulero_semi_implicito:
        return 4.0 / (c_m + std::sqrt(c_m * c_m + 4 * k_m));
    case schema_integrazione::eulero_esplicito:
        return c_m * c_m >= 4 * k_m ? 4.0 / (c_m + std::sqrt(c_m * c_m - 4 * k_m)) : c_m / k_m;
    case schema_integrazione::differenze_centrali:
        return 2.0 / std::sqrt(k_m);
    case schema_integrazione::newmark_lineare:
        return std::sqrt(12.0 / k_m);
    case schema_integrazione::newmark_media:
    case schema_integrazione::esatto:
        break;
    }
    return infinito;
}

std::optional<double> k_m_massimo(schema_integrazione s, double c_m, double dt)
{
    const double b = c_m * dt;
    switch (s) {
    case schema_integrazione::eulero_semi_implicito:
        return b <= 2.0 ? std::optional((4.0 - 2 * b) / (dt * dt)) : std::nullopt;
    case schema_integrazione::eulero_esplicito:
        return b <= 4.0 ? std::optional(c_m / dt) : std::nullopt;
    case schema_integrazione::differenze_centrali:
        return 4.0 / (dt * dt);
    case schema_integrazione::newmark_lineare:
        return 12.0 / (dt * dt);
    case schema_integrazione::newmark_media:
    case schema_integrazione::esatto:
        break;
    }
    return infinito;
}

} // namespace

std::string_view nome_schema(schema_integrazione s) { return voce(s).nome; }

std::string_view descrizione_schema(schema_integrazione s) { return voce(s).descrizione; }

std::vector<std::size_t> campioni_raggiunti(const registrazione& r)
{
    std::vector<std::size_t> indici;
    if (r.num_punti() == 0)
        return indici;
    indici.reserve(r.num_punti());
    indici.push_back(0);
    for (std::size_t j = 1; j < r.num_punti(); ++j)
        if (std::isfinite(r.tempo[j]) && r.tempo[j] > r.tempo[indici.back()])
            indici.push_back(j);
    return indici;
}

std::string schema_in_parole(schema_integrazione s)
{
    const voce_schema& v = voce(s);
    return std::string(v.in_parole) + " (" + std::string(v.nome) + ")";
}

double passo_tra(const registrazione& r, std::size_t i, std::size_t j)
{
    return r.passo > 0.0 ? static_cast<double>(j - i) * r.passo : r.tempo[j] - r.tempo[i];
}

std::optional<schema_integrazione> schema_da_nome(std::string_view nome)
{
    for (const voce_schema& v : schemi)
        if (v.nome == nome)
            return v.schema;
    return std::nullopt;
}

risposta integra_schema(const registrazione& r, const parametri& p)
{
    risposta ris;
    integra_schema(r, p, ris);
    return ris;
}

void integra_schema(const registrazione& r, const parametri& p, risposta& ris, const ascolto_avanzamento& avanzamento)
{
    controlla_parametri(p);
    const std::size_t n = r.num_punti();
    dimensiona_risposta(ris, n);
    ris.esaminati = n;
    const std::vector<std::size_t> indici = campioni_raggiunti(r);
    if (indici.empty())
        return;

    integratore passo(r, p, indici);
    tappe_avanzamento tappe(avanzamento, indici.size());
    for (std::size_t k = 0, tappa = tappe.prima(); k < indici.size(); ++k) {
        if (k == tappa)
            tappa = tappe.chiedi(k);
        const std::size_t j = indici[k];
        const double y_prima = passo.s.y;
        const double h = k > 0 ? passo.avanza(k) : 0.0;
        const stato& s = passo.s;
        const double fest = g * p.massa * r.acc_suolo[j];
        const double dw = std::fabs(p.massa * r.acc_suolo[j] * (s.y - y_prima));
        if (const auto cosa = valore_non_finito(p, s, fest, ris.lavoro, dw)) {
            ris.instabile = true;
            ris.esaminati = j + 1;
            ris.motivo_arresto = motivo_divergenza(p, passo.o, r.tempo[j], h, *cosa);
            break;
        }
        if (k > 0)
            ris.passo = h;
        registra(ris, p, r, j, s, s.y - y_prima);
    }
    fissa_intervallo_forze(ris, p.massa);
}

registrazione moto_libero(double durata, double passo)
{
    constexpr double campioni_massimi = 1e6;
    if (!(durata > 0.0) || !std::isfinite(durata))
        throw std::invalid_argument("La durata del moto libero deve essere un numero finito maggiore di zero.");
    if (!(passo > 0.0) || !std::isfinite(passo))
        throw std::invalid_argument("Il passo del moto libero deve essere un numero finito maggiore di zero.");
    const double intervalli = std::round(durata / passo);
    if (!(intervalli < campioni_massimi))
        throw std::invalid_argument("Il moto libero avrebbe più di un milione di campioni: "
                                    "allunga il passo o accorcia la durata.");
    const auto n = static_cast<std::size_t>(intervalli) + 1;
    registrazione r;
    r.tempo.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        r.tempo[i] = static_cast<double>(i) * passo;
    r.acc_suolo.assign(n, 0.0);
    r.passo = passo;
    r.origine.formato = "moto libero";
    r.origine.file = "moto libero";
    return r;
}

double limite_stabilita(schema_integrazione s, double xi)
{
    if (!(xi >= 0.0))
        return non_numero;
    switch (s) {
    case schema_integrazione::eulero_semi_implicito:
        return 2.0 / (std::sqrt(1.0 + xi * xi) + xi);
    case schema_integrazione::eulero_esplicito:
        return xi <= 1.0 ? 2 * xi : 2.0 / (xi + std::sqrt(xi * xi - 1.0));
    case schema_integrazione::differenze_centrali:
        return 2.0;
    case schema_integrazione::newmark_lineare:
        return std::sqrt(12.0);
    case schema_integrazione::newmark_media:
    case schema_integrazione::esatto:
        break;
    }
    return infinito;
}

double allungamento_periodo(schema_integrazione s, double omega_dt, double xi)
{
    const auto o = oscillazione_discreta(s, omega_dt, xi);
    return o ? omega_dt * std::sqrt(1.0 - xi * xi) / o->fase - 1.0 : non_numero;
}

double smorzamento_numerico(schema_integrazione s, double omega_dt, double xi)
{
    const auto o = oscillazione_discreta(s, omega_dt, xi);
    return o ? -o->log_modulo / ipotenusa(o->log_modulo, o->fase) - xi : non_numero;
}

verdetto verdetto_stabilita(schema_integrazione s, double k_m, double c_m, double dt)
{
    verdetto v;
    const double omega = std::sqrt(k_m);
    v.omega_dt = omega * dt;
    v.limite = limite_stabilita(s, k_m > 0.0 ? c_m / (2 * omega) : infinito);
    v.passo_massimo = passo_massimo(s, k_m, c_m);
    v.k_m_massimo = k_m_massimo(s, c_m, dt);
    v.stabile = dt <= v.passo_massimo;
    return v;
}

std::string avviso_stabilita(const registrazione& r, const parametri& p)
{
    if (p.schema == schema_integrazione::eulero_semi_implicito)
        return {};
    const double passo = passo_registrazione(r);
    const verdetto v = verdetto_stabilita(p.schema, p.costante_elastica / p.massa, p.costante_viscosa / p.massa, passo);
    if (v.stabile)
        return {};
    std::string testo = "Attenzione: il passo di " + cifre_significative(passo, 6) +
                        " s è oltre il limite di stabilità dello schema " + std::string(nome_schema(p.schema)) +
                        " (" + cifre_significative(v.passo_massimo, 6) + " s)";
    if (p.costante_elastica > 0.0)
        testo += ": ω·Δt = " + formato_fisso(v.omega_dt, 0, 3) + ", limite " + formato_fisso(v.limite, 0, 3);
    return testo + ". I valori cresceranno senza limite.";
}
