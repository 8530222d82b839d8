#pragma once
// The frame as a session holds it: what was typed and chosen, and what was
// computed from it under the session's record.
#include "core/registrazione.h"
#include "core/spettri_norma.h"
#include "core/telaio.h"
#include "core/telaio_spettro.h"
#include "core/telaio_storia.h"

#include <optional>
#include <string>
#include <vector>

// A code spectrum for the response-spectrum analysis instead of the record's:
// elastic at the modes' dampings, or the design spectrum of q.
struct spettro_telaio {
    spettro_norma elastico;  // at 5 %
    std::optional<double> q;
    regola_progetto regola = regola_progetto::ntc2018;
    std::string nome;  // for the captions
};

struct scelte_telaio {
    telaio struttura;
    combinazione_modale combinazione = combinazione_modale::srss;
    std::optional<spettro_telaio> norma;
};

struct calcolo_telaio {
    modi_telaio modi;
    std::optional<storia_telaio> storia;          // under the record, when there is one
    std::optional<risposta_spettrale> spettrale;  // from the code spectrum, else from the record's
};

// The spectral displacement of each mode from the code spectrum.
std::vector<double> sd_dello_spettro(const modi_telaio& m, const spettro_telaio& s);

// The modes; with a record the time history by modal superposition; the
// response-spectrum analysis from the code spectrum when chosen, else from the
// record's. Throws errore_parametri (one Italian line) for a frame that
// controlla_telaio refuses, a record it cannot step or a q below 1.
calcolo_telaio calcola_telaio(const scelte_telaio& s, const registrazione* dati);
