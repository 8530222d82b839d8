#pragma once
#include "core/avanzamento_lavoro.h"
#include "core/valori_calcolo.h"
#include "core/valori_registrazione.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The scheme's name as the command line and the files write it ("newmark-media").
std::string_view nome_schema(schema_integrazione s);
// The scheme in a sentence for the user ("Newmark accelerazione media").
std::string_view descrizione_schema(schema_integrazione s);
// The scheme as people read it, the command-line name beside it:
// "Newmark, accelerazione media (newmark-media)".
std::string schema_in_parole(schema_integrazione s);
// The scheme of that name; none for any other text.
std::optional<schema_integrazione> schema_da_nome(std::string_view nome);

// The response of the oscillator p to the record r by p.schema, any scheme but the
// program's own. Entry i holds the state at the time of sample i, entry 0 the initial
// state (y0, v0); the forces are those of that state, fin from the acceleration the
// equation of motion gives, so residuo is 0 up to rounding. The step is the record's
// passo when it states one, else the difference of successive times; a sample whose
// time is not after the last reached one is skipped (calcolato 0). The scheme stops
// only at a value that is no longer finite: then the response is instabile, esaminati
// counts up to that sample and motivo_arresto says when and why. The central difference
// starts from y−1 = y0 − Δt·v0 + Δt²·a0/2 and takes the velocity at the last sample from
// one more step of the same length.
// Throws std::invalid_argument (Italian text) for m <= 0, k < 0, c < 0, a value that
// is not finite, or the program's own scheme.
risposta integra_schema(const registrazione& r, const parametri& p);
// The same into ris, whose series' storage is reused, telling `avanzamento` the part done
// (see calcola).
void integra_schema(const registrazione& r, const parametri& p, risposta& ris,
                    const ascolto_avanzamento& avanzamento = {});

// The samples the schemes step to: the first, and each whose time is after the last one kept.
std::vector<std::size_t> campioni_raggiunti(const registrazione& r);

// The step from sample i to a later sample j as the schemes take it: the record's passo
// times j − i when it states one, else the difference of the times.
double passo_tra(const registrazione& r, std::size_t i, std::size_t j);

// Largest ω·Δt at which the scheme stays stable (spectral radius of its amplification
// matrix at most 1) for the damping ratio ξ; infinity when stable at every step.
double limite_stabilita(schema_integrazione s, double xi);

// T̄/T − 1: the damped period of the scheme's free vibration against the true damped
// period, at this ω·Δt and ξ < 1. NaN where either does not oscillate.
double allungamento_periodo(schema_integrazione s, double omega_dt, double xi);

// ξ̄ − ξ: the damping ratio of the scheme's free vibration less the true one; negative
// where the scheme adds energy. NaN where either does not oscillate.
double smorzamento_numerico(schema_integrazione s, double omega_dt, double xi);

struct verdetto {
    bool stabile = true;
    double omega_dt = 0.0;  // ω·Δt (0 when k = 0)
    double limite = 0.0;    // largest stable ω·Δt for this ξ; infinity: any
    double passo_massimo = 0.0;  // s, largest stable Δt for these k/m and c/m; infinity: any
    // 1/s², largest stable k/m for this c/m and Δt (k = m times it); none when no k is.
    std::optional<double> k_m_massimo;
};

// Whether the scheme steps k_m = k/m, c_m = c/m stably at Δt = dt, and how far from the
// limit. For k_m = 0, where ω·Δt is 0, it rests on c_m·Δt alone.
verdetto verdetto_stabilita(schema_integrazione s, double k_m, double c_m, double dt);

// What is told before computing by a scheme other than the program's own (which stops
// by itself) when the record's step, passo_registrazione, is beyond the scheme's limit:
// "Attenzione: il passo di … s è oltre il limite di stabilità dello schema … (… s):
// ω·Δt = …, limite …. I valori cresceranno senza limite." Empty when there is nothing to tell.
std::string avviso_stabilita(const registrazione& r, const parametri& p);

// Free vibration: a record without ground motion, samples at i·passo for
// i = 0 .. round(durata/passo). Throws std::invalid_argument (Italian text) for a
// duration or step not positive and finite, or too many samples.
registrazione moto_libero(double durata, double passo);
