#pragma once
#include "core/avanzamento_lavoro.h"
#include "core/registrazione.h"
#include "core/spettri_norma.h"
#include "core/versioni_processore.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

// The peaks of one oscillator (unit mass, period T, damping ξ) over the
// samples of a record, starting from rest at the first sample.
struct valori_spettro {
    double sd = 0.0;   // relative displacement, m
    double sv = 0.0;   // relative velocity, m/s
    double sa = 0.0;   // absolute acceleration, g
    double psv = 0.0;  // ω·Sd, m/s
    double psa = 0.0;  // ω²·Sd, g
};

struct spettro {
    std::vector<double> periodi;      // s
    std::vector<double> smorzamenti;  // ratios, 0.05 = 5 %
    // Damping by damping: the values of smorzamenti[d] at periodi[p] are valori[d·periodi.size() + p].
    std::vector<valori_spettro> valori;

    const valori_spettro& valore(std::size_t smorzamento, std::size_t periodo) const
    {
        return valori[smorzamento * periodi.size() + periodo];
    }
};

// Where an oscillator's peaks are looked for.
enum class picchi_spettro : std::uint8_t {
    tra_i_campioni,  // at the samples and, where T < 10·Δt, at the sub-steps of sottopassi_spettro
    solo_campioni,   // at the samples only: short periods come out low
};

// Equal sub-steps of each interval at which a period's peaks are looked for:
// n = ⌈10·Δt/T⌉ where T < 10·Δt, so that a period spans at least ten of them;
// 1 elsewhere. The ground acceleration is linear between samples, as the exact
// step assumes, so the response at the sub-steps is exact too.
std::size_t sottopassi_spettro(double periodo, double passo, picchi_spettro picchi = picchi_spettro::tra_i_campioni);

// The response spectrum of a record with a uniform step (its passo, or the
// first interval when it states none): each oscillator is stepped exactly for
// a ground acceleration linear between samples (Nigam-Jennings). At T = 0,
// Sa = PSa = the peak ground acceleration and the rest is 0. Periods must be
// 0 or from 0.001 s on, dampings in [0, 1). The periods are shared among `fili` threads
// (0: one per core), the oscillators stepped with the vectors of `insieme`;
// the numbers depend on neither. `avanzamento` hears the part done, 0 to 1
// (0 before any work), on the calling thread, and answers whether to go on: when it says no, the
// threads stop and spettro_annullato is thrown. Bad input, or a set this
// processor does not run, throws errore_parametri.
spettro calcola_spettro(const registrazione& r, std::span<const double> periodi,
                        std::span<const double> smorzamenti, unsigned fili = 0,
                        picchi_spettro picchi = picchi_spettro::tra_i_campioni,
                        istruzioni insieme = istruzioni_migliori(),
                        const std::function<bool(double)>& avanzamento = {});

// Throws errore_parametri when this processor does not run the set `insieme`.
void richiedi_istruzioni(istruzioni insieme);

// A spectrum given up half way, as its progress's listener asked.
class spettro_annullato : public lavoro_annullato {
public:
    spettro_annullato() : lavoro_annullato("calcolo dello spettro annullato") {}
};

// n periods from `da` to `a` (0 < da < a, n >= 2), evenly spaced in logarithm, ends included.
std::vector<double> periodi_log(double da, double a, std::size_t n);

// The periods of the graph window: 0, then 300 from 0.02 s to 4 s evenly in logarithm.
std::vector<double> periodi_finestra();

// The mean of spectra of several records over the same periods and dampings,
// value by value in the order given.
spettro spettro_medio(std::span<const spettro> spettri);

// NTC 2018 §3.2.3.6: the mean PSa of a set of records may nowhere fall more
// than 10 % below the code spectrum, over a period range the structure sets
// (for the ultimate limit states the wider of 0.15-2 s and 0.15 s-2T).
struct verifica_insieme {
    bool ok = false;
    double periodo_peggiore = 0.0;  // s, where PSa/Se is least
    double rapporto_peggiore = 0.0;  // that PSa/Se
};

// Checked at the periods of `medio` from `da` to `a` s, at damping smorzamenti[smorzamento].
verifica_insieme verifica_media(const spettro& medio, std::size_t smorzamento, const spettro_norma& norma,
                                double da, double a);
