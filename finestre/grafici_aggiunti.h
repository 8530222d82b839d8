#pragma once
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "finestre/impostazioni_spettro.h"
#include "grafici/grafici.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The main window's choice of graphs: the four time graphs of the command line,
// then those the window adds.
inline constexpr std::array<std::string_view, 7> voci_scelta_grafici{
    voci_grafici[0],       voci_grafici[1],    voci_grafici[2],      voci_grafici[3],
    "spettro di risposta", "confronto schemi", "bilancio energetico"};
inline constexpr std::size_t voce_spettro = 4, voce_confronto = 5, voce_energia = 6;

// The last "Calcola": the record, the oscillator and its response.
struct ultimo_calcolo {
    registrazione r;
    parametri p;
    risposta x;
};

// A graph ready to show: the drawing of page Grafaria.pagina, its number of
// pages, and a warning for the user about what it leaves out (empty: none).
struct grafico_scelto {
    std::function<void()> disegno;
    std::size_t pagine = 1;
    std::string avviso;
};

// The response spectrum of the record over 0 ... the settings' longest period
// at their dampings, the oscillator's mark from its response, and the code
// spectrum when one is chosen (a site it cannot place leaves it out, with the
// reason in avviso). Throws errore_parametri when the record has no spectrum
// (a step that is not uniform).
grafico_scelto scegli_spettro(const ultimo_calcolo& c, const impostazioni_spettro& s,
                              const std::filesystem::path& cartella_reticolo);

// The response against the exact solution of the same oscillator and initial state.
grafico_scelto scegli_confronto(const ultimo_calcolo& c);

// The energy balance of the response.
grafico_scelto scegli_energia(const ultimo_calcolo& c);
