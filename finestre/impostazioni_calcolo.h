#pragma once
#include "core/calcolo.h"
#include "core/elaborazione.h"
#include "core/sessione.h"
#include "finestre/impostazioni_spettro.h"

// What "Impostazioni" chooses: how "Calcola" steps and from which state it
// starts, the free-vibration record it can load, what the spectrum shows,
// what is done to a record before it is used, the spring and the
// constant-ductility spectrum's targets and q.
struct impostazioni_calcolo {
    schema_integrazione schema = schema_integrazione::eulero_semi_implicito;
    double y0_mm = 0.0;  // initial displacement, mm as the dialog writes it
    double v0 = 0.0;     // initial velocity, m/s
    double durata_moto_libero = 10.0;  // s
    double passo_moto_libero = 0.01;   // s
    impostazioni_spettro spettro;
    scelte_elaborazione elaborazione;
    scelta_legame legame;
    scelte_duttilita duttilita;
};

// The grid's m, k, c of `p` with the scheme and the initial state of `scelte`.
parametri con_impostazioni(parametri p, const impostazioni_calcolo& scelte);
