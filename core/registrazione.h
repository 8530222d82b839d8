#pragma once
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file that could not be opened, read or understood as a record; what() is
// the Italian text for the user, one line, naming the file.
class errore_lettura : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What is known of where a record comes from; empty texts are unknown.
struct origine_registrazione {
    std::string file;        // the path actually read
    std::string formato;     // name of the format it was read as
    std::string stazione;
    std::string evento;
    std::string data;        // as the file writes it
    std::string componente;
    std::string unita;       // unit of the accelerations as written in the file
    // Peak ground acceleration as the header states it, in the file's unit (NaN: not stated).
    double pga_dichiarata = std::numeric_limits<double>::quiet_NaN();
    // The corners of the filter of a processed file, Hz, as its header states them (NaN: not stated).
    double taglio_basso_dichiarato = std::numeric_limits<double>::quiet_NaN();
    double taglio_alto_dichiarato = std::numeric_limits<double>::quiet_NaN();
    // What ondalia did to the record after reading it; empty: nothing.
    std::string elaborazione;
};

// An accelerogram by value: sample i at tempo[i] seconds with ground
// acceleration acc_suolo[i] in g (9.81 m/s^2 = 1 g).
struct registrazione {
    std::vector<double> tempo;      // s
    std::vector<double> acc_suolo;  // g
    // The uniform step, or 0 when the file does not state one.
    double passo = 0.0;
    origine_registrazione origine;
    // A warning for the user about what was read (e.g. samples left out); empty: none.
    std::string avviso;

    std::size_t num_punti() const { return tempo.size(); }
};

// Choices that a format cannot read from the file itself.
struct opzioni_lettura {
    std::string formato;      // force this format by name; empty: recognise by content
    double passo = 0.0;       // one-column plain text: the step in seconds
    std::string unita = "g";  // plain text: the unit of the accelerations
    int canale = 0;           // multi-channel files: 1-based channel, 0 the default one
};

// One format of record files: its name, whether the start of a file looks like
// it, and its reader. `contenuto` is the whole file; the reader throws
// errore_lettura with a message naming `percorso`.
struct formato_registrazione {
    std::string_view nome;
    bool (*riconosce)(std::string_view contenuto);
    registrazione (*leggi)(const std::string& percorso, std::string_view contenuto,
                           const opzioni_lettura& opzioni);
};

// The formats read, in the order they are tried.
std::span<const formato_registrazione> formati_registrazione();

// The record in `contenuto`, read by the format that opzioni.formato names or,
// when none is named, by the first format that recognises it; origine.file is
// `percorso` and origine.formato the format's name. Throws errore_lettura.
registrazione leggi_contenuto(const std::string& percorso, std::string_view contenuto,
                              const opzioni_lettura& opzioni = {});

// The record in the file at `percorso`, as leggi_contenuto reads it.
registrazione leggi_registrazione(const std::string& percorso, const opzioni_lettura& opzioni = {});

// The step of times spaced evenly within a millionth of the step; 0 when they
// are not, or there are fewer than two.
double passo_uniforme(const std::vector<double>& tempo);
