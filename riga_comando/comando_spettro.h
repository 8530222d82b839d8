#pragma once
#include "core/registrazione.h"
#include "core/sessione.h"
#include "core/spettro.h"
#include "riga_comando/argomenti.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct intervallo {
    double da = 0.0, a = 0.0;
};

// What ondalia spettro computed, ready to be written.
struct spettri_calcolati {
    std::vector<double> percento;    // the dampings, as --xi gave them
    std::vector<std::string> nomi;   // of the records, in the order given
    std::vector<spettro> spettri;    // one a record
    std::string file_primo;          // the first record's file
    std::optional<norma_disegnata> norma;
    std::optional<spettro> medio;    // with --media
    intervallo verifica;
    std::optional<verifica_insieme> esito;  // with --media and a code spectrum
};

// How the spectra reach their output: as CSV, or as graph pages. The elastic ones
// computed; for the inelastic ones (--duttilita, --riduzione) the records read, at
// these periods, with the names, dampings and code spectrum of c.
struct scrittura_spettri {
    void (*elastici)(const richiesta& r, const spettri_calcolati& c);
    void (*anelastici)(const richiesta& r, const spettri_calcolati& c, const std::vector<registrazione>& dati,
                       const std::vector<double>& periodi);
};

// ondalia spettro: the response spectra of the records asked for, with a code
// spectrum, their mean and its check when asked, handed to `scrivi`; the check's
// line follows on standard error. Returns the exit status.
int esegui_spettro(const richiesta& r, scrittura_spettri scrivi);

// The spectra as CSV, on standard output or in the file of -o.
void scrivi_csv_spettri(const richiesta& r, const spettri_calcolati& s);

// The spectrum's choices of r (--xi, --periodo-max and the code spectrum) into
// the session, as the window's settings put them there. Throws errore_comando
// for options it does not take, errore_parametri for a site off the grid.
void scegli_spettro(const richiesta& r, sessione& s);

// The numbers between the separators of `testo`; an empty one is refused.
std::vector<double> numeri_di(std::string_view testo, char separatore, std::string_view di_cosa);

// The code spectrum of --norma, --sito, --ag and the rest at 5 %; none when
// none is asked for.
std::optional<norma_disegnata> norma_di(const richiesta& r);
