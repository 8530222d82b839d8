#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "core/sessione.h"
#include "core/testi.h"
#include "grafici/grafici.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Capacity of every series when created: the program's own records hold no more.
inline constexpr int capacita_serie = 5000;

// One series buffer, samples numbered from 1. Access outside the buffer
// throws std::out_of_range instead of touching foreign memory.
class serie {
public:
    // The buffer exists only after crea(); its entries start at 0.
    void crea() { valori_.assign(capacita_serie, 0.0); }
    bool creata() const { return !valori_.empty(); }
    // Grows the buffer, never shrinks it: a longer record needs more room.
    void almeno(std::size_t n)
    {
        if (valori_.size() < n)
            valori_.resize(n, 0.0);
    }

    double& operator[](std::size_t i) { return valori_.at(i - 1); }
    double operator[](std::size_t i) const { return valori_.at(i - 1); }

private:
    std::vector<double> valori_;
};

// State of the unit unit_ondalia: the series buffers, the loaded record, the
// parameters and the results of the last computation, as the windows show
// them. One instance lives for the program's life; a test resets it by
// assigning a fresh struct.
struct stato_unit_ondalia {
    // Series buffers, filled by the reader (tempo, acc_suolo) and by the computation.
    serie tempo;             // s
    serie acc_suolo;         // g
    serie spostamento;       // m
    serie forza_inerzia;     // N
    serie forza_elastica;    // N
    serie forza_viscosa;     // N
    serie forza_sismica;     // N

    std::size_t num_punti = 0;
    std::size_t num_pagine = 0;
    std::string file_accelerogramma;
    // What the loaded record's file says of itself.
    origine_registrazione origine;

    // Parameters, read from the grid at every computation.
    double massa = 0.0;              // kg
    double costante_elastica = 0.0;  // N/m
    double costante_viscosa = 0.0;   // N s/m
    double passo = 0.0;              // s

    // Extremes with the times at which they were reached.
    double acc_max = 0.0, t_acc_max = 0.0, acc_min = 0.0, t_acc_min = 0.0;
    double fel_max = 0.0, t_fel_max = 0.0, fel_min = 0.0, t_fel_min = 0.0;
    double fin_max = 0.0, t_fin_max = 0.0, fin_min = 0.0, t_fin_min = 0.0;
    double fvis_max = 0.0, t_fvis_max = 0.0, fvis_min = 0.0, t_fvis_min = 0.0;
    double y_max = 0.0, t_y_max = 0.0, y_min = 0.0, t_y_min = 0.0;
    double vel_max = 0.0, t_vel_max = 0.0, vel_min = 0.0, t_vel_min = 0.0;
    double tempo_max = 0.0;

    // Work of the seismic force (units of 9.81 J); a positive lavoro means a computation ran.
    double lavoro = 0.0, lavoro_piu = 0.0, lavoro_meno = 0.0;

    // Force range of the graph of all forces.
    double forza_max = 0.0, forza_min = 0.0;

    // Where a run that was not stable stopped: the samples looked at, that one included.
    bool instabile = false;
    std::size_t esaminati = 0;

    void crea_serie()
    {
        for (serie* s : {&tempo, &acc_suolo, &spostamento, &forza_inerzia, &forza_elastica,
                         &forza_viscosa, &forza_sismica})
            s->crea();
    }
};

extern stato_unit_ondalia unit_ondalia;


// Writes r into unit_ondalia as its loaded record: tempo and acc_suolo (grown
// when longer), num_punti, num_pagine, origine, and file_accelerogramma from
// r.origine.file. The last computation belonged to the record before, so
// lavoro goes back to 0.
void metti_registrazione(const registrazione& r);

// Makes r the record of the session s (its computed part goes) and writes it,
// processed as the session's choice says (or as `elaborazione`, which becomes the
// choice), into unit_ondalia. Throws errore_elaborazione when it cannot be processed
// so: then nothing changes.
void carica_registrazione(sessione& s, registrazione r, const opzioni_lettura& opzioni = {},
                          const std::optional<scelte_elaborazione>& elaborazione = {});

// Reads the record at `percorso` and loads it as carica_registrazione does;
// returns the reader's warning (empty: none). Throws errore_lettura when the
// file cannot be read: then nothing changes.
std::string leggi_accelerogramma(sessione& s, const std::string& percorso, const opzioni_lettura& opzioni = {},
                                 const std::optional<scelte_elaborazione>& elaborazione = {});

// The free vibration of `scelta` as the record, as carica_registrazione does.
// Throws std::invalid_argument (Italian text) for values it does not take:
// then nothing changes.
void carica_moto_libero(sessione& s, const scelta_moto_libero& scelta);

struct esito_calcolo {
    // The time-table pane, "file:" line first, lines joined by '\n'.
    std::string tabella;
    // The summary pane: the sixteen lines, then for a spring that yields the lines of
    // righe_snervamento, as the command line writes them.
    std::vector<std::string> riepilogo;
    // The loop stopped at a sample whose displacement went past 1 m or was not a number.
    bool instabile = false;
};

// Computes the record of the session s with the parameters p and copies the
// response into unit_ondalia: massa, costante_elastica and costante_viscosa,
// the series, extremes, work sums and force range; sets Grafaria.pagina to 1.
// No value when the session holds no record: then nothing changes. Throws
// std::invalid_argument (Italian text) for a spring the session cannot have: then nothing
// changes in unit_ondalia.
std::optional<esito_calcolo> calcola_moto(sessione& s, const parametri& p);
// The same with the spring l, `avanzamento` hearing the part done; given up
// (lavoro_annullato), it leaves the session and unit_ondalia as they were.
std::optional<esito_calcolo> calcola_moto(sessione& s, const parametri& p, const scelta_legame& l,
                                          const ascolto_avanzamento& avanzamento = {});
