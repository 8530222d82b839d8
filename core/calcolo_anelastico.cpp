#include "core/calcolo_anelastico.h"

#include "core/formato.h"
#include "core/passo_molla.h"
#include "core/risultati.h"
#include "core/schemi.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr double g = 9.81;

// The spring with what the results need from its history.
template <class Molla>
struct molla_osservata {
    Molla molla;
    std::size_t escursioni = 0;

    ramo attuale() const { return molla.attuale(); }
    ramo prova(double y) const { return molla.prova(y); }
    void conferma(double y, const ramo& r)
    {
        if (r.plastico && !molla.attuale().plastico)
            ++escursioni;
        molla.conferma(y, r);
    }
    // Trial and commit at once, for the schemes that take y as they find it.
    ramo porta(double y)
    {
        const ramo r = prova(y);
        conferma(y, r);
        return r;
    }
};

void controlla(const parametri& p)
{
    const std::string_view rifiuto = rifiuto_legame(p.molla);
    if (!rifiuto.empty())
        throw std::invalid_argument(std::string(rifiuto));
    if (!(p.massa > 0.0) || !std::isfinite(p.massa))
        throw std::invalid_argument("La massa deve essere un numero finito maggiore di zero.");
    if (!(p.costante_elastica > 0.0) || !std::isfinite(p.costante_elastica))
        throw std::invalid_argument("Con un legame che snerva la costante elastica deve essere un numero finito "
                                    "maggiore di zero.");
    if (!(p.costante_viscosa >= 0.0) || !std::isfinite(p.costante_viscosa))
        throw std::invalid_argument("La costante viscosa deve essere un numero finito non negativo.");
    if (!std::isfinite(p.y0) || !std::isfinite(p.v0))
        throw std::invalid_argument("Lo stato iniziale deve essere fatto di numeri finiti.");
    if (p.schema == schema_integrazione::esatto)
        throw std::invalid_argument("Lo schema esatto vale solo per la molla elastica: con un legame che snerva "
                                    "scegli newmark-media, newmark-lineare, differenze-centrali o uno degli Eulero.");
}

void chiudi_risultati(risposta& x, const parametri& p, double y, const ramo& r, std::size_t escursioni)
{
    fissa_intervallo_forze(x, p.massa);
    esito_snervamento e;
    e.forza_snervamento = p.molla.forza_snervamento;
    e.spostamento_snervamento = p.molla.forza_snervamento / p.costante_elastica;
    e.incrudimento = p.molla.incrudimento;
    e.forza_elastica = p.molla.forza_elastica;
    e.duttilita = std::max(x.spost.massimo, -x.spost.minimo) / e.spostamento_snervamento;
    e.escursioni = escursioni;
    e.spostamento_residuo = y - r.forza(y) / p.costante_elastica;
    x.snervamento = e;
}

// ---- The program's own scheme ----

// As the elastic one: forces from the state at the start, velocity first, a sample
// whose time is not after the first's skipped, a stop when |y| passes 1 m.
template <class Molla>
void eulero_semi_implicito(const registrazione& r, const parametri& p, molla_osservata<Molla> molla, risposta& x,
                           const ascolto_avanzamento& avanzamento)
{
    const std::size_t n = r.num_punti();
    dimensiona_risposta(x, n);
    tappe_avanzamento tappe(avanzamento, n);
    const double m = p.massa, c = p.costante_viscosa;
    double y = p.y0, v = p.v0, y_prec = y;
    for (std::size_t i = 0, tappa = tappe.prima(); i < n; ++i) {
        if (i == tappa)
            tappa = tappe.chiedi(i);
        if (!prendi_campione(r, i, x))
            continue;
        const double t = r.tempo[i];
        const double acc = r.acc_suolo[i];
        const double a_s = g * acc;
        const double fel = -molla.porta(y).forza(y);
        const double a = fel / m - (c * v) / m + a_s;
        const double y_riga = y, v_riga = v;
        v = v_riga + a * x.passo;
        y = y_riga + v * x.passo;
        if (std::fabs(y) > 1.0 || std::isnan(y)) {
            x.instabile = true;
            break;
        }
        const double fin = -m * a, fvis = -c * v_riga;
        memorizza_riga(x, i, {y_riga, v_riga, y, fin, fel, fvis, m * a_s});
        accumula_risultati(x, m, {t, acc, fin, fel, fvis, y, v}, i >= 1 ? y - y_prec : 0.0);
        y_prec = y;
    }
    chiudi_risultati(x, p, y, molla.porta(y), molla.escursioni);
}

// ---- The other schemes ----

template <class Molla>
class integratore {
public:
    integratore(const registrazione& r, const parametri& p, const std::vector<std::size_t>& indici,
                molla_osservata<Molla> molla)
        : molla_(std::move(molla)), o_{p.massa, p.costante_viscosa / p.massa,
                                      tolleranza_newton * p.molla.forza_snervamento},
          newmark_(o_, p.schema == schema_integrazione::newmark_media ? 0.25 : 1.0 / 6.0), r_(r),
          schema_(p.schema), indici_(indici)
    {
        s.y = p.y0;
        s.v = p.v0;
        s.a = accelerazione_molla(o_, molla_.porta(s.y), s.y, s.v, forza(0));
        if (schema_ == schema_integrazione::differenze_centrali && indici_.size() > 1) {
            const double h = passo(1);
            const double y_meno = s.y - h * s.v + h * h / 2 * s.a;
            y_avanti_ = differenze_avanti(molla_.attuale(), y_meno, s.y, forza(0), h, h);
        }
    }

    // To the k-th reached sample; false when Newton–Raphson did not converge.
    bool avanza(std::size_t k)
    {
        const double p1 = forza(indici_[k]);
        const double h = passo(k);
        switch (schema_) {
        case schema_integrazione::newmark_media:
        case schema_integrazione::newmark_lineare:
            return newmark_.avanza(s, molla_, p1, h);
        case schema_integrazione::differenze_centrali: {
            const double y_prima = s.y;
            const double h_dopo = k + 1 < indici_.size() ? passo(k + 1) : h;
            s.y = y_avanti_;
            y_avanti_ = differenze_avanti(molla_.porta(s.y), y_prima, s.y, p1, h, h_dopo);
            s.v = (y_avanti_ - y_prima) / (h + h_dopo);
            break;
        }
        default: {  // explicit Euler; the others are refused or stepped elsewhere
            const double y = s.y + h * s.v;
            s.v += h * s.a;
            s.y = y;
            molla_.porta(s.y);
            break;
        }
        }
        s.a = accelerazione_molla(o_, molla_.attuale(), s.y, s.v, p1);
        return true;
    }

    double passo(std::size_t k) const { return passo_tra(r_, indici_[k - 1], indici_[k]); }
    ramo pezzo() const { return molla_.attuale(); }
    std::size_t escursioni() const { return molla_.escursioni; }

    stato_molla s;

private:
    double forza(std::size_t i) const { return g * r_.acc_suolo[i]; }

    // The central difference a step h2 ahead of y (y_prima a step h1 back), the spring
    // on `pezzo` at y.
    double differenze_avanti(const ramo& pezzo, double y_prima, double y, double p, double h1, double h2) const
    {
        const double forza_m = pezzo.rigidezza / o_.massa * y + pezzo.intercetta / o_.massa;
        const double destra = (h1 + h2) * h2 / 2 * (p - forza_m) + y + h2 / h1 * (y - y_prima) +
                              o_.c_m * h2 / 2 * y_prima;
        return destra / (1.0 + o_.c_m * h2 / 2);
    }

    molla_osservata<Molla> molla_;
    const oscillatore_molla o_;
    newmark_molla newmark_;
    const registrazione& r_;
    const schema_integrazione schema_;
    const std::vector<std::size_t>& indici_;
    double y_avanti_ = 0.0;
};

std::string motivo_arresto(const parametri& p, double t, bool non_converge)
{
    const std::string quando = " a t = " + formato_fisso(t, 0, 3) + " s";
    if (non_converge)
        return "Newton–Raphson non converge" + quando + " (" + std::to_string(iterazioni_newton) +
               " iterazioni, tolleranza 1e-10·Fy sulla forza della molla): calcolo fermato.";
    return "Lo schema " + std::string(descrizione_schema(p.schema)) + " diverge" + quando +
           ": lo stato non è più un numero finito.";
}

template <class Molla>
void altri_schemi(const registrazione& r, const parametri& p, molla_osservata<Molla> molla, risposta& ris,
                  const ascolto_avanzamento& avanzamento)
{
    dimensiona_risposta(ris, r.num_punti());
    ris.esaminati = r.num_punti();
    const std::vector<std::size_t> indici = campioni_raggiunti(r);
    if (indici.empty())
        return;
    integratore<Molla> passo(r, p, indici, std::move(molla));
    tappe_avanzamento tappe(avanzamento, indici.size());
    for (std::size_t k = 0, tappa = tappe.prima(); k < indici.size(); ++k) {
        if (k == tappa)
            tappa = tappe.chiedi(k);
        const std::size_t j = indici[k];
        const double y_prima = passo.s.y;
        const bool converge = k == 0 || passo.avanza(k);
        const stato_molla& s = passo.s;
        if (!converge || !std::isfinite(s.y) || !std::isfinite(s.v) || !std::isfinite(s.a)) {
            ris.instabile = true;
            ris.esaminati = j + 1;
            ris.motivo_arresto = motivo_arresto(p, r.tempo[j], !converge);
            break;
        }
        if (k > 0)
            ris.passo = passo.passo(k);
        const double fel = -passo.pezzo().forza(s.y);
        const double fvis = -p.costante_viscosa * s.v, fin = -p.massa * s.a;
        memorizza_riga(ris, j, {s.y, s.v, s.y, fin, fel, fvis, g * p.massa * r.acc_suolo[j]});
        accumula_risultati(ris, p.massa, {r.tempo[j], r.acc_suolo[j], fin, fel, fvis, s.y, s.v}, s.y - y_prima);
    }
    chiudi_risultati(ris, p, passo.s.y, passo.pezzo(), passo.escursioni());
}

template <class Molla>
void integra(const registrazione& r, const parametri& p, Molla molla, risposta& x,
             const ascolto_avanzamento& avanzamento)
{
    molla_osservata<Molla> osservata{std::move(molla)};
    if (p.schema == schema_integrazione::eulero_semi_implicito)
        eulero_semi_implicito(r, p, std::move(osservata), x, avanzamento);
    else
        altri_schemi(r, p, std::move(osservata), x, avanzamento);
}

} // namespace

void integra_anelastico(const registrazione& r, const parametri& p, risposta& x, const ascolto_avanzamento& avanzamento)
{
    controlla(p);
    const double k = p.costante_elastica, fy = p.molla.forza_snervamento, alfa = p.molla.incrudimento;
    if (p.molla.tipo == legame::clough)
        integra(r, p, molla_clough(k, fy, alfa), x, avanzamento);
    else
        integra(r, p, molla_bilineare(k, fy, alfa), x, avanzamento);
}
