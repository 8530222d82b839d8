#pragma once
#include "core/calcolo.h"
#include "core/spettri_norma.h"
#include "core/spettro.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The oscillator of the grid as "Calcola" stepped it, for its mark on the spectrum.
struct punto_oscillatore {
    double periodo = 0.0;      // s, 2π√(m/k); infinity when k = 0
    double smorzamento = 0.0;  // ξ = c / (2√(k·m)), a ratio; 0 when k = 0
    valori_spettro picchi;     // its peaks, in the units of valori_spettro
    schema_integrazione schema = schema_integrazione::eulero_semi_implicito;
    bool da_fermo = true;      // y0 = v0 = 0, as every oscillator of the spectrum starts
};

// The peaks of the response x of the oscillator p over its computed samples:
// Sd = max|y|, Sv = max|v|, Sa = max|k·y + c·v| / (9.81·m) (the absolute
// acceleration), PSv = ω·Sd, PSa = ω²·Sd / 9.81.
punto_oscillatore oscillatore_da(const parametri& p, const risposta& x);

// What the spectrum pages show.
struct dati_grafico_spettro {
    spettro s;                                // one curve per damping
    std::string titolo;                       // the record, or "media di N registrazioni"
    std::optional<spettro_norma> norma;       // drawn on the PSa and Sa pages
    std::string nome_norma;                   // "NTC 2018 orizzontale, suolo B, T1"
    std::optional<punto_oscillatore> oscillatore;
    // The oscillator of a kept run, marked in grey to compare with.
    std::optional<punto_oscillatore> fissato;
    std::optional<std::pair<double, double>> fascia;  // 0.9·Se drawn over [da, a] s
    double periodo_massimo = 4.0;             // x axis from 0, linear
};

// Pages: 1 PSa [g], 2 Sa [g], 3 Sd [mm], 4 Sv [m/s].
inline constexpr std::size_t pagine_spettro = 4;

// The page's quantity as its caption names it ("PSa [g] pseudo-accelerazione").
std::string_view grandezza_spettro(std::size_t pagina);

// One page of the spectrum through the plotting library on the device already
// prepared; a page past pagine_spettro draws the last one.
void grafico_spettro(const dati_grafico_spettro& d, std::size_t pagina);
