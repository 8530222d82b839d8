#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

// The most samples a record may have; a file with more is refused.
inline constexpr std::size_t massimo_campioni = 2'000'000;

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
