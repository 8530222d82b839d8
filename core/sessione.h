#pragma once
// One session of the program, the same for the window and the command line:
// what was read and chosen, and what was computed from it. A change of what
// the response depends on drops the computed part, so nothing can show the
// response of another record or of other settings.
#include "core/calcolo.h"
#include "core/calcolo_telaio.h"
#include "core/elaborazione.h"
#include "core/energia.h"
#include "core/registrazione.h"
#include "core/scelta_norma.h"
#include "core/schemi.h"
#include "core/spettri_norma.h"
#include "core/spettro.h"
#include "core/spettro_anelastico.h"

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

// The free vibration chosen instead of a record: its duration and step in s.
struct scelta_moto_libero {
    double durata = 10.0;
    double passo = 0.01;
    bool operator==(const scelta_moto_libero&) const = default;
};

// What the response spectrum shows: its curves' damping ratios (the
// oscillator's own is added to them), the end of its period axis in s, and
// the code spectrum drawn over it with its site.
struct scelte_spettro : scelta_norma {
    std::vector<double> smorzamenti{0.05};
    double periodo_massimo = 4.0;
    // Peaks at the record's samples only, to show what short periods lose.
    bool solo_campioni = false;
};

// Why the spectrum's period axis cannot end at `periodo_massimo` s; empty when it can.
std::string errore_periodo_massimo(double periodo_massimo);

// The constant-ductility spectrum: its target ductilities and the behaviour factor q
// drawn beside it (0: none).
struct scelte_duttilita {
    std::vector<double> duttilita{1.5, 2.0, 4.0, 6.0};
    double q = 0.0;
    bool operator==(const scelte_duttilita&) const = default;
};

// What the settings choose beside the oscillator's m, k and c: one value for the window's
// "Impostazioni" and a session file, so that a field added here reaches both.
struct scelte_calcolo {
    schema_integrazione schema = schema_integrazione::eulero_semi_implicito;
    double y0_mm = 0.0;  // initial displacement, mm as it is typed
    double v0 = 0.0;     // initial velocity, m/s
    scelta_moto_libero libero;
    scelte_spettro spettro;
    scelte_elaborazione elaborazione;
    scelta_legame legame;
    scelte_duttilita duttilita;
};

// The oscillator p (its m, k and c) with the scheme and the initial state of `scelte`.
parametri con_impostazioni(parametri p, const scelte_calcolo& scelte);

class sessione {
public:
    // The record as read, with the options it was read with, processed as chosen (or as
    // `elaborazione` says, which becomes the choice); the computed part goes. Throws
    // errore_elaborazione (Italian text) when that processing cannot be done on it: then
    // nothing changes.
    void carica(registrazione r, const opzioni_lettura& opzioni = {},
                const std::optional<scelte_elaborazione>& elaborazione = {});
    // What is done to every record before it is used (a free vibration is used as it is);
    // the record held is processed again and the computed part goes. Throws
    // errore_elaborazione when the record cannot be processed so: then nothing changes.
    void imposta_elaborazione(const scelte_elaborazione& e);
    // The free vibration of `scelta` as the record. Throws std::invalid_argument
    // (Italian text) for a duration or step it does not take: then nothing changes.
    void scegli_moto_libero(const scelta_moto_libero& scelta);
    // The oscillator, its initial state and scheme; the computed part goes when they change.
    void imposta_parametri(const parametri& p);
    // The spring; the computed part goes when it changes.
    void imposta_legame(const scelta_legame& l);
    // The constant-ductility spectrum's choices; that spectrum goes when its targets change.
    void imposta_duttilita(const scelte_duttilita& d);
    // The spectrum's choices; a spectrum computed before goes when its dampings
    // or periods change.
    void imposta_spettro(const scelte_spettro& s);
    // The code spectrum of the spectrum's choices, as the face computed it with
    // the national grid; none: not drawn.
    void imposta_norma(std::optional<norma_disegnata> norma) { norma_ = std::move(norma); }

    bool ha_registrazione() const { return registrazione_.has_value(); }
    // The record as processed, the one everything uses; call only when ha_registrazione().
    const registrazione& dati() const { return *registrazione_; }
    // The record as read, before processing; call only when ha_registrazione().
    const registrazione& dati_letti() const { return *letta_; }
    const scelte_elaborazione& elaborazione() const { return elaborazione_; }
    const opzioni_lettura& opzioni() const { return opzioni_; }
    const std::optional<scelta_moto_libero>& moto_libero_scelto() const { return moto_libero_; }
    // With a response, its spring is the one the chosen law gave on the record (F_y known);
    // without one, the elastic spring.
    const parametri& oscillatore() const { return parametri_; }
    const scelta_legame& legame_scelto() const { return legame_; }
    const scelte_duttilita& duttilita_scelta() const { return duttilita_; }
    const scelte_spettro& spettro_scelto() const { return spettro_; }
    const std::optional<norma_disegnata>& norma() const { return norma_; }

    // The response of the oscillator to the record, kept until an input changes.
    // Throws std::logic_error without a record, std::invalid_argument (Italian text) for
    // a spring whose strength cannot be had (risolvi_legame) or that the scheme refuses.
    // `avanzamento` hears the part done (see ::calcola); given up, no response is kept.
    const risposta& calcola(const ascolto_avanzamento& avanzamento = {});
    // The same for the oscillator p with the spring l, which become the session's once the
    // response is computed. `avanzamento` hears the part done; given up (lavoro_annullato)
    // or refused, the session stays as it was, its response and spectra included.
    // `prima_di_tenerla` sees the response and its oscillator (the spring resolved) before
    // they replace the session's (or, when nothing changed, the session's own): what it
    // throws leaves the session as it was too.
    const risposta& calcola(const parametri& p, const scelta_legame& l, const ascolto_avanzamento& avanzamento = {},
                            const std::function<void(const risposta&, const parametri&)>& prima_di_tenerla = {});
    const std::optional<risposta>& risposta_calcolata() const { return risposta_; }
    // Whether the graphs have something to show: a response, of the free
    // vibration or with work done by the seismic force (the program's own rule:
    // no work, no computation).
    bool grafici_possibili() const;

    // The response spectrum of the record at the chosen dampings and the
    // oscillator's own, over 0 ... periodo_massimo; kept until an input
    // changes. Throws errore_parametri for a record whose step is not uniform,
    // std::logic_error without a response. `avanzamento` as calcola_spettro
    // (core/spettro.h) hears it: given up, it leaves no spectrum computed.
    const spettro& calcola_spettro(const std::function<bool(double)>& avanzamento = {});
    const std::optional<spettro>& spettro_calcolato() const { return spettro_calcolato_; }

    // The shear frame, if one was typed; a frame computed before goes when it changes.
    void imposta_telaio(const scelte_telaio& t);
    const std::optional<scelte_telaio>& telaio_scelto() const { return telaio_; }
    // The frame under the record, if there is one; kept until the frame or the
    // record changes. Throws errore_parametri for what calcola_telaio refuses
    // (then nothing changes), std::logic_error without a frame.
    const calcolo_telaio& calcola_telaio();
    const std::optional<calcolo_telaio>& telaio_calcolato() const { return telaio_calcolato_; }

    // The constant-ductility spectrum of the record at the spectrum's first damping, over
    // 100 periods from 0.05 s to periodo_massimo, for the chosen law (elastoplastico
    // for the elastic spring) and hardening; kept until an input changes. Throws
    // errore_parametri as calcola_spettro_duttilita, std::logic_error without a response.
    // `avanzamento` as for calcola_spettro: given up, it leaves no spectrum computed.
    const spettro_duttilita& calcola_spettro_duttilita(const std::function<bool(double)>& avanzamento = {});
    const std::optional<spettro_duttilita>& spettro_duttilita_calcolato() const { return duttilita_calcolata_; }

    // The same oscillator stepped exactly, and the energy balance of the response: every
    // page of graphs 6 and 7 draws from the whole record, so they are computed at the first
    // page asked and kept until the response changes. They throw as calcola and
    // calcola_energia do (nothing kept), std::logic_error without a response; `avanzamento`
    // as for calcola.
    const risposta& risposta_esatta(const ascolto_avanzamento& avanzamento = {}) const;
    const energia& energia_della_risposta(const ascolto_avanzamento& avanzamento = {}) const;

private:
    void dimentica_calcolo();
    // p with its spring resolved on the record, and its response into x.
    parametri calcola_in(parametri p, const scelta_legame& l, risposta& x, const ascolto_avanzamento& avanzamento) const;

    std::optional<registrazione> letta_;
    scelte_elaborazione elaborazione_;
    std::optional<registrazione> registrazione_;
    opzioni_lettura opzioni_;
    std::optional<scelta_moto_libero> moto_libero_;
    parametri parametri_;
    scelte_spettro spettro_;
    std::optional<norma_disegnata> norma_;
    scelta_legame legame_;
    scelte_duttilita duttilita_;

    std::optional<risposta> risposta_;
    // The storage of the last response dropped, refilled by the next
    // computation: a slider moved again and again touches no fresh memory.
    risposta riserva_;
    std::optional<spettro> spettro_calcolato_;

    std::optional<scelte_telaio> telaio_;
    std::optional<calcolo_telaio> telaio_calcolato_;
    std::optional<spettro_duttilita> duttilita_calcolata_;
    mutable std::optional<risposta> esatta_;
    mutable std::optional<energia> energia_;
};

// The damping ratio of the oscillator p, when the spectrum can have a curve
// for it: a stiffness and less than critical damping.
std::optional<double> smorzamento_proprio(const parametri& p);

// The dampings of the spectrum's curves: those chosen, then the oscillator's
// own when it is not among them.
std::vector<double> smorzamenti_spettro(const scelte_spettro& s, const parametri& p);

// The stability of the scheme for the oscillator p at the record's longest
// step: what the captions, the tables and the warnings show of ω·Δt.
verdetto verdetto_di(const registrazione& r, const parametri& p, schema_integrazione schema);
