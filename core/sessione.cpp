/*
 * Keeps one record, an oscillator and the choices made on them, and caches each result computed
 * from these until a choice it depends on changes. carica, imposta_elaborazione and
 * scegli_moto_libero set the record; the imposta_ setters store choices and drop only the results
 * they affect. The calcola methods fill the cache on demand. dimentica_calcolo clears the results
 * that depend on the response, and keeps the dropped response in riserva_ so the next computation
 * can reuse its storage. Its const getters fill caches that they change from const methods.
 */
#include "core/sessione.h"

#include "core/resistenza_molla.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

// Periods 0 and 300 from 0.02 s to the longest, evenly in logarithm.
std::vector<double> periodi_fino_a(double periodo_massimo)
{
    // A longest period of exactly 4 s takes the periods of periodi_finestra instead of this log
    // spacing.
    if (periodo_massimo == 4.0)
        return periodi_finestra();
    std::vector<double> periodi = periodi_log(0.02, periodo_massimo, 300);
    periodi.insert(periodi.begin(), 0.0);
    return periodi;
}

bool stessi_parametri(const parametri& a, const parametri& b)
{
    // molla is left out because calcola_in writes it from the legame, so a caller's p and the held
    // parametri_ can differ there for the same computation.
    return a.massa == b.massa && a.costante_elastica == b.costante_elastica &&
           a.costante_viscosa == b.costante_viscosa && a.y0 == b.y0 && a.v0 == b.v0 && a.schema == b.schema;
}

} // namespace

parametri con_impostazioni(parametri p, const scelte_calcolo& scelte)
{
    p.schema = scelte.schema;
    // y0 is typed in millimetres: 5 mm gives 0.005.
    p.y0 = scelte.y0_mm / 1000.0;
    p.v0 = scelte.v0;
    return p;
}

void sessione::dimentica_calcolo()
{
    // The old response's storage is kept in riserva_ for the next computation to reuse.
    if (risposta_)
        riserva_ = std::move(*risposta_);
    risposta_.reset();
    spettro_calcolato_.reset();
    duttilita_calcolata_.reset();
    esatta_.reset();
    energia_.reset();
    // molla comes from calcola_in, so it goes with the results.
    parametri_.molla = {};
}

void sessione::carica(registrazione r, const opzioni_lettura& opzioni,
                      const std::optional<scelte_elaborazione>& elaborazione)
{
    const scelte_elaborazione scelta = elaborazione.value_or(elaborazione_);
    // Processing comes before any member changes, so if elabora throws, the session is left as it
    // was.
    registrazione elaborata = elabora(r, opzioni_per(scelta, r));
    elaborazione_ = scelta;
    letta_ = std::move(r);
    registrazione_ = std::move(elaborata);
    opzioni_ = opzioni;
    moto_libero_.reset();
    dimentica_calcolo();
    telaio_calcolato_.reset();
}

void sessione::imposta_elaborazione(const scelte_elaborazione& e)
{
    if (e == elaborazione_)
        return;
    // A free-motion record is never processed, so only the choice is stored for it.
    if (letta_ && !moto_libero_) {
        registrazione_ = elabora(*letta_, opzioni_per(e, *letta_));
        dimentica_calcolo();
    }
    elaborazione_ = e;
}

void sessione::scegli_moto_libero(const scelta_moto_libero& scelta)
{
    letta_ = moto_libero(scelta.durata, scelta.passo);
    registrazione_ = letta_;
    opzioni_ = {};
    moto_libero_ = scelta;
    dimentica_calcolo();
    telaio_calcolato_.reset();
}

void sessione::imposta_parametri(const parametri& p)
{
    if (stessi_parametri(p, parametri_))
        return;
    parametri_ = p;
    dimentica_calcolo();
}

void sessione::imposta_legame(const scelta_legame& l)
{
    if (l == legame_)
        return;
    legame_ = l;
    dimentica_calcolo();
}

void sessione::imposta_duttilita(const scelte_duttilita& d)
{
    // Only a change of duttilita drops the cached ductility spectrum; the other fields are stored
    // without recomputing.
    if (d.duttilita != duttilita_.duttilita)
        duttilita_calcolata_.reset();
    duttilita_ = d;
}

void sessione::imposta_spettro(const scelte_spettro& s)
{
    const bool stesse_curve = s.smorzamenti == spettro_.smorzamenti && s.periodo_massimo == spettro_.periodo_massimo &&
                              s.solo_campioni == spettro_.solo_campioni;
    spettro_ = s;
    // The ductility spectrum uses periodo_massimo and the first damping too, so it is dropped
    // along with the spectrum.
    if (!stesse_curve) {
        spettro_calcolato_.reset();
        duttilita_calcolata_.reset();
    }
}

const risposta& sessione::calcola(const ascolto_avanzamento& avanzamento)
{
    if (!registrazione_)
        throw std::logic_error("sessione senza registrazione");
    if (!risposta_) {
        // The returned parametri carry the molla that was resolved for this computation.
        parametri_ = calcola_in(parametri_, legame_, riserva_, avanzamento);
        risposta_ = std::move(riserva_);
    }
    return *risposta_;
}

const risposta& sessione::calcola(const parametri& p, const scelta_legame& l, const ascolto_avanzamento& avanzamento,
                                  const std::function<void(const risposta&, const parametri&)>& prima_di_tenerla)
{
    if (!registrazione_)
        throw std::logic_error("sessione senza registrazione");
    if (risposta_ && stessi_parametri(p, parametri_) && l == legame_) {
        // An unchanged request computes nothing, but the callback still sees the held response.
        if (prima_di_tenerla)
            prima_di_tenerla(*risposta_, parametri_);
        return *risposta_;
    }
    // The response held stays until the new one is whole; the one dropped before lends its storage.
    risposta nuova = std::move(riserva_);
    parametri risolti;
    try {
        risolti = calcola_in(p, l, nuova, avanzamento);
        if (prima_di_tenerla)
            prima_di_tenerla(nuova, risolti);
    } catch (...) {
        riserva_ = std::move(nuova);
        throw;
    }
    // The old response's storage goes to riserva_ only now, after the new response is whole.
    dimentica_calcolo();
    legame_ = l;
    parametri_ = risolti;
    risposta_ = std::move(nuova);
    return *risposta_;
}

parametri sessione::calcola_in(parametri p, const scelta_legame& l, risposta& x,
                               const ascolto_avanzamento& avanzamento) const
{
    // With R the elastic run that finds F_0 is half of the work.
    const bool con_f0 = l.tipo != legame::elastico && l.data == resistenza_data::riduzione;
    // risolvi_legame is given the first half of the progress; the computation gets the second half
    // only when F_0 is found from R, and otherwise the whole span.
    p.molla = risolvi_legame(*registrazione_, p, l, parte_di(avanzamento, 0.0, 0.5));
    ::calcola(*registrazione_, p, x, con_f0 ? parte_di(avanzamento, 0.5, 1.0) : avanzamento);
    return p;
}

const risposta& sessione::risposta_esatta(const ascolto_avanzamento& avanzamento) const
{
    if (!risposta_)
        throw std::logic_error("sessione senza risposta");
    if (!esatta_) {
        // The same oscillator stepped by the exact scheme serves as a reference; dimentica_calcolo
        // drops it with the response.
        parametri esatto = parametri_;
        esatto.schema = schema_integrazione::esatto;
        risposta x;
        ::calcola(*registrazione_, esatto, x, avanzamento);
        esatta_ = std::move(x);
    }
    return *esatta_;
}

const energia& sessione::energia_della_risposta(const ascolto_avanzamento& avanzamento) const
{
    if (!risposta_)
        throw std::logic_error("sessione senza risposta");
    if (!energia_)
        energia_ = calcola_energia(*registrazione_, *risposta_, parametri_, avanzamento);
    return *energia_;
}

bool sessione::grafici_possibili() const
{
    // Plots need a response, and either free motion or a positive work of the ground motion.
    return risposta_ && (moto_libero_ || risposta_->lavoro > 0.0);
}

const spettro& sessione::calcola_spettro(const std::function<bool(double)>& avanzamento)
{
    if (!risposta_)
        throw std::logic_error("sessione senza risposta");
    if (!spettro_calcolato_)
        spettro_calcolato_ = ::calcola_spettro(
            *registrazione_, periodi_fino_a(spettro_.periodo_massimo), smorzamenti_spettro(spettro_, parametri_), 0,
            spettro_.solo_campioni ? picchi_spettro::solo_campioni : picchi_spettro::tra_i_campioni,
            istruzioni_migliori(), avanzamento);
    return *spettro_calcolato_;
}

void sessione::imposta_telaio(const scelte_telaio& t)
{
    telaio_ = t;
    telaio_calcolato_.reset();
}

const calcolo_telaio& sessione::calcola_telaio()
{
    if (!telaio_)
        throw std::logic_error("sessione senza telaio");
    if (!telaio_calcolato_)
        telaio_calcolato_ = ::calcola_telaio(*telaio_, registrazione_ ? &*registrazione_ : nullptr);
    return *telaio_calcolato_;
}

const spettro_duttilita& sessione::calcola_spettro_duttilita(const std::function<bool(double)>& avanzamento)
{
    if (!risposta_)
        throw std::logic_error("sessione senza risposta");
    if (!duttilita_calcolata_) {
        const legame_spettro legame = legame_.tipo == legame::elastico
                                          ? legame_spettro{legame::elastoplastico, 0.0}
                                          : legame_spettro{legame_.tipo, legame_.incrudimento};
        // The first curve's damping; 5 % when the spectrum has none.
        const std::vector<double> tutti = smorzamenti_spettro(spettro_, parametri_);
        // Only one damping is used: the first curve's damping, or 5 % when there is none.
        const std::vector<double> smorzamento{tutti.empty() ? 0.05 : tutti.front()};
        duttilita_calcolata_ =
            ::calcola_spettro_duttilita(*registrazione_, periodi_log(0.05, spettro_.periodo_massimo, 100),
                                        smorzamento, duttilita_.duttilita, legame, 0, istruzioni_migliori(),
                                        avanzamento);
    }
    return *duttilita_calcolata_;
}

std::optional<double> smorzamento_proprio(const parametri& p)
{
    const double k = p.costante_elastica;
    if (!(k > 0.0) || !(p.massa > 0.0))
        return std::nullopt;
    // ξ = c/(2√(k·m)); for example m = 1, k = 100, c = 1 gives 1/(2·10) = 0.05.
    const double xi = p.costante_viscosa / (2.0 * std::sqrt(k * p.massa));
    // ξ ≥ 1 does not oscillate and gives none; a NaN also fails this test.
    if (!(xi < 1.0))
        return std::nullopt;
    return xi;
}

std::vector<double> smorzamenti_spettro(const scelte_spettro& s, const parametri& p)
{
    std::vector<double> smorzamenti = s.smorzamenti;
    const std::optional<double> proprio = smorzamento_proprio(p);
    // The comparison is exact, so a typed 0.05 and a computed 0.0500001 are both kept as separate
    // curves.
    if (proprio && std::find(smorzamenti.begin(), smorzamenti.end(), *proprio) == smorzamenti.end())
        smorzamenti.push_back(*proprio);
    return smorzamenti;
}

verdetto verdetto_di(const registrazione& r, const parametri& p, schema_integrazione schema)
{
    return verdetto_stabilita(schema, p.costante_elastica / p.massa, p.costante_viscosa / p.massa,
                              passo_registrazione(r));
}

std::string errore_periodo_massimo(double periodo_massimo)
{
    // The range is closed at both ends; a NaN gets the message.
    if (periodo_massimo >= 0.1 && periodo_massimo <= 10.0)
        return {};
    return "Il periodo massimo dell'asse va da 0.1 a 10 s.";
}
