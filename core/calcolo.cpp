#include "core/calcolo.h"

#include "core/calcolo_anelastico.h"
#include "core/numeri.h"
#include "core/risultati.h"
#include "core/schemi.h"

#include <cmath>

namespace {

// ---- Parameters ----

// The value of one cell, or the message about it in `messaggio`.
std::optional<double> leggi_cella(std::string_view cella, std::string_view nome,
                                  std::string& messaggio)
{
    return leggi_valore(cella, "della " + std::string(nome), messaggio);
}

std::string rifiuto(const parametri& p)
{
    if (!(p.massa > 0.0))
        return "La massa deve essere maggiore di zero.";
    if (p.costante_elastica < 0.0)
        return "La costante elastica non può essere negativa.";
    if (p.costante_viscosa < 0.0)
        return "La costante viscosa non può essere negativa.";
    if (!std::isfinite(p.costante_elastica / p.massa) || !std::isfinite(p.costante_viscosa / p.massa))
        return std::string(fuori_scala_per_la_massa);
    return {};
}

// ---- The program's own scheme ----

struct stato_moto {
    double y = 0.0;  // m
    double v = 0.0;  // m/s
};

// What one sample shows in its row: the state at the start of its step and the forces.
struct campione {
    double y, v, fin, fel, fvis, fest;
};

// Semi-implicit Euler: forces from the state at the start, ground acceleration
// of the sample, velocity updated first and then used for the displacement.
campione avanza(stato_moto& s, const parametri& p, double acc, double passo)
{
    const double m = p.massa;
    const double k = p.costante_elastica;
    const double c = p.costante_viscosa;
    campione r{};
    r.y = s.y;
    r.v = s.v;
    const double a_s = 9.81 * acc;
    r.fel = -k * r.y;
    r.fvis = -c * r.v;
    const double a = (-k * r.y) / m - (c * r.v) / m + a_s;
    s.v = r.v + a * passo;
    s.y = r.y + s.v * passo;
    r.fin = -m * a;
    r.fest = m * a_s;
    return r;
}

bool fuori_limite(double y) { return std::fabs(y) > 1.0 || std::isnan(y); }

// Samples da to a, on from `moto_dato` and the displacement before it; false once the loop
// stops. A function of its own, state copied in and out: inlined beside the progress, the
// loop kept its constants in memory and took a quarter longer (bench_calcolo).
[[gnu::noinline]] bool tratto_eulero(const registrazione& r, const parametri& p, risposta& x, stato_moto& moto_dato,
                                     double& y_dato, std::size_t da, std::size_t a)
{
    stato_moto moto = moto_dato;
    double y_prec = y_dato;
    bool avanti = true;
    for (std::size_t i = da; i < a; ++i) {
        if (!prendi_campione(r, i, x))
            continue;
        const double t = r.tempo[i];
        const double acc = r.acc_suolo[i];
        const campione c = avanza(moto, p, acc, x.passo);
        if (fuori_limite(moto.y)) {
            x.instabile = true;
            avanti = false;
            break;
        }
        memorizza_riga(x, i, {c.y, c.v, moto.y, c.fin, c.fel, c.fvis, c.fest});
        accumula_risultati(x, p.massa, {t, acc, c.fin, c.fel, c.fvis, moto.y, moto.v}, i >= 1 ? moto.y - y_prec : 0.0);
        y_prec = moto.y;
    }
    moto_dato = moto;
    y_dato = y_prec;
    return avanti;
}

// A sample after the first whose time is not after the first's is skipped; the step
// is the difference of the times; the loop stops when |y| passes 1 m.
void eulero_semi_implicito(const registrazione& r, const parametri& p, risposta& x,
                           const ascolto_avanzamento& avanzamento)
{
    const std::size_t n = r.num_punti();
    dimensiona_risposta(x, n);
    tappe_avanzamento tappe(avanzamento, n);
    stato_moto moto{p.y0, p.v0};
    double y_prec = moto.y;
    for (std::size_t da = 0; da < n;) {
        const std::size_t a = tappe.tratto(da);
        if (!tratto_eulero(r, p, x, moto, y_prec, da, a))
            break;
        da = a;
    }
    fissa_intervallo_forze(x, p.massa);
}

} // namespace

std::optional<double> leggi_valore(std::string_view testo, std::string_view di_cosa, std::string& messaggio)
{
    const auto primo = testo.find_first_not_of(" \t");
    const std::string_view numero =
        primo == std::string_view::npos ? std::string_view{} : testo.substr(primo, testo.find_last_not_of(" \t") - primo + 1);
    const auto valore = converti_numero(numero);
    if (!valore) {
        const bool virgola = numero.find(',') != std::string_view::npos;
        messaggio = "Il valore " + std::string(di_cosa) + " non è un numero: \"" + std::string(numero) + "\"" +
                    (virgola ? " (il separatore decimale è il punto)" : "") + ".";
    }
    return valore;
}

lettura_parametri leggi_parametri(std::string_view cella_massa, std::string_view cella_elastica,
                                  std::string_view cella_viscosa)
{
    lettura_parametri esito;
    const auto m = leggi_cella(cella_massa, "massa", esito.messaggio);
    const auto k = m ? leggi_cella(cella_elastica, "costante elastica", esito.messaggio) : std::nullopt;
    const auto c = k ? leggi_cella(cella_viscosa, "costante viscosa", esito.messaggio) : std::nullopt;
    if (!c)
        return esito;
    parametri p;
    p.massa = *m;
    p.costante_elastica = *k;
    p.costante_viscosa = *c;
    esito.messaggio = rifiuto(p);
    if (esito.messaggio.empty())
        esito.valori = p;
    return esito;
}

risposta calcola(const registrazione& r, const parametri& p)
{
    risposta x;
    calcola(r, p, x);
    return x;
}

void calcola(const registrazione& r, const parametri& p, risposta& x, const ascolto_avanzamento& avanzamento)
{
    if (p.molla.tipo != legame::elastico)
        integra_anelastico(r, p, x, avanzamento);
    else if (p.schema != schema_integrazione::eulero_semi_implicito)
        integra_schema(r, p, x, avanzamento);
    else
        eulero_semi_implicito(r, p, x, avanzamento);
}
