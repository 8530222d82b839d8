#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "core/telaio.h"

#include <cstddef>
#include <vector>

// The largest |value| of a series and the time it is first reached.
struct picco {
    double valore = 0.0;
    double tempo = 0.0;
};

// The frame's response at every sample of a record, from rest. Entry
// campione·piani + i of spostamenti is floor i + 1; drifts and shears follow
// from them, sample by sample.
struct storia_telaio {
    std::size_t piani = 0;
    std::vector<double> tempo;        // s
    std::vector<double> spostamenti;  // m, floors relative to the ground
    std::vector<double> rigidezze;    // N/m, the storeys'
    // By floor or storey, floor 1 first.
    std::vector<picco> picchi_spostamento, picchi_drift, picchi_taglio;

    double spostamento(std::size_t campione, std::size_t piano) const { return spostamenti[campione * piani + piano]; }
    // m, the floor less the floor below (the ground under the first).
    double drift(std::size_t campione, std::size_t piano) const
    {
        return spostamento(campione, piano) - (piano == 0 ? 0.0 : spostamento(campione, piano - 1));
    }
    // N, the storey's stiffness times its drift.
    double taglio(std::size_t campione, std::size_t piano) const { return rigidezze[piano] * drift(campione, piano); }
    double taglio_base(std::size_t campione) const { return taglio(campione, 0); }
};

// Modal superposition of the first `numero_modi` modes (0: all), each stepped
// exactly for a ground acceleration linear between samples, as the spectrum
// steps its oscillators. The record must have a uniform step (its passo, or
// evenly spaced times) and finite samples: errore_parametri otherwise.
storia_telaio storia_modale(const telaio& t, const modi_telaio& m, const registrazione& r,
                            std::size_t numero_modi = 0);

// The whole system stepped at once, by Newmark's average acceleration or by the
// exact step of its first-order form (the matrix exponential); the check of the
// modal superposition. Any other scheme throws errore_parametri.
storia_telaio storia_diretta(const telaio& t, const modi_telaio& m, const registrazione& r,
                             schema_integrazione schema);
