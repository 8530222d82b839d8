#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts that the main window shows around the computation.
inline constexpr std::string_view messaggio_manca_accelerogramma =
    "non hai caricato il file dell accelerogramma!";
inline constexpr std::string_view messaggio_manca_calcolo = "non hai eseguito il calcolo!";
inline constexpr std::string_view messaggio_instabile =
    "Il procedimento non è stabile!  il rapporto K/m<7000";
inline constexpr std::string_view titolo_calcolo = "Calcolo...........";
inline constexpr std::string_view intestazione_colonne =
    "....Tempo....acc/g....y[mm]....vel......Fin......Fel......Fvis.....Fest.....RES";

// m [kg], k [N/m], c [N s/m] as the grid gives them.
struct parametri {
    double massa = 0.0;
    double costante_elastica = 0.0;
    double costante_viscosa = 0.0;
};

// Either the three values or the one message that tells the user why not.
struct lettura_parametri {
    std::optional<parametri> valori;
    std::string messaggio;
};

// Reads the value cells of the grid rows 0, 1, 2. Blanks around a number are
// ignored and an empty cell is 0; a text that is not a number, m <= 0, k < 0
// and c < 0 are refused with a message naming the parameter.
lettura_parametri leggi_parametri(std::string_view cella_massa, std::string_view cella_elastica,
                                  std::string_view cella_viscosa);

struct esito_calcolo {
    // The time-table pane, "file:" line first, lines joined by '\n'.
    std::string tabella;
    // The sixteen lines of the summary pane.
    std::vector<std::string> riepilogo;
    // The loop stopped at a sample whose displacement went past 1 m or was not a number.
    bool instabile = false;
};

// Steps the loaded record of unit_ondalia with the parameters p, which become
// its massa, costante_elastica and costante_viscosa, and fills the response
// series, extremes, work sums and force range; sets Grafaria.pagina to 1.
// No value when no record is loaded: then nothing changes.
std::optional<esito_calcolo> calcola_moto(const parametri& p);
