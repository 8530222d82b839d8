#pragma once
#include "core/calcolo.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the panel says of the chosen scheme at the loaded record's step.
enum class esito_stabilita : std::uint8_t { nessuno, stabile, instabile };

// The verdict's colours: green stable, red unstable.
inline constexpr std::string_view colore_stabile = "#1a7f37";
inline constexpr std::string_view colore_instabile = "#c62828";

// The two lines of the live panel under the summary.
struct stato_pannello {
    std::string oscillatore;  // T = 2π√(m/k), f, ξ = c/(2√(k·m)), Δt, ω·Δt
    std::string verdetto;     // of the chosen scheme at Δt
    esito_stabilita esito = esito_stabilita::nessuno;
};

// The panel for the grid's cells of m, k and c, the chosen scheme and the loaded
// record's step dt (0: no record). The verdict: "stabile (<scheme>): ω·Δt ≤ …, Δt ≤ … s"
// or "instabile (…): …, k ≤ … N/m", with the scheme's largest stable ω·Δt at this damping and its
// largest stable step (without a spring the step alone; "nessun limite"), and when
// unstable the largest stable k for this m and c. Cells that are not numbers are named on the first line,
// and a value that "Calcola" refuses gets its message there; the verdict is then empty.
stato_pannello stato_stabilita(std::string_view cella_massa, std::string_view cella_elastica,
                               std::string_view cella_viscosa, schema_integrazione schema, double dt);

// The two lines as plain text, parted by '\n'.
std::string testo_stabilita(const stato_pannello& s);

// The two lines as rich text for the window's label, the verdict in its colour.
std::string html_stabilita(const stato_pannello& s);

// The line under the instability message: ω·Δt and the largest stable ω·Δt of the
// scheme p.schema at p's damping ratio.
std::string riga_limite(const parametri& p, double dt);
