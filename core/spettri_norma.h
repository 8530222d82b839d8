#pragma once
#include <cstdint>
#include <stdexcept>

// Values a computation cannot take (a period, a damping, a site, a record);
// what() is the Italian one-line message for the user.
class errore_parametri : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The seismic hazard of a site on rigid level ground: ag [g], F0, TC* [s].
struct parametri_sito {
    double ag = 0.0;
    double f0 = 0.0;
    double tc_stella = 0.0;
};

enum class categoria_sottosuolo : std::uint8_t { A, B, C, D, E };
enum class categoria_topografica : std::uint8_t { T1, T2, T3, T4 };
enum class tipo_spettro_ec8 : std::uint8_t { tipo_1, tipo_2 };

// An elastic acceleration spectrum of a code: a straight line from Se(0) to
// the plateau at TB, the plateau to TC, then falling as 1/T to TD and as 1/T²
// after it. Every code spectrum here has this shape.
struct spettro_norma {
    double se_0 = 0.0;     // Se(0), g
    double plateau = 0.0;  // Se between TB and TC, g
    double tb = 0.0, tc = 0.0, td = 0.0;  // s
    double s = 1.0;        // soil and topography factor
    double eta = 1.0;      // damping correction
};

// Se(T) in g for T >= 0 s. The codes stop at 4 s; past it the 1/T² branch goes on.
double ordinata(const spettro_norma& spettro, double periodo);

// The damping correction η = √(10/(5+100ξ)), not below 0.55; ξ is a ratio (0.05 = 5 %).
double fattore_eta(double smorzamento);

// NTC 2018 Tab. 3.2.IV: stratigraphic amplification S_S and the factor C_C of TC.
struct coefficienti_sottosuolo {
    double ss = 1.0;
    double cc = 1.0;
};
coefficienti_sottosuolo coefficienti_ntc(categoria_sottosuolo categoria, const parametri_sito& sito);

// NTC 2018 Tab. 3.2.V: S_T at the height z/H of the site on the slope or relief
// (1 at the crest, 0 at the base), falling linearly from the table's value to 1.
double coefficiente_topografico(categoria_topografica categoria, double quota_relativa);

// NTC 2018 §3.2.3.2.1, horizontal components.
spettro_norma spettro_ntc_orizzontale(const parametri_sito& sito, categoria_sottosuolo sottosuolo,
                                      categoria_topografica topografia, double quota_relativa,
                                      double smorzamento);

// NTC 2018 §3.2.3.2.2, vertical component (S_S = 1, TB 0.05 s, TC 0.15 s, TD 1 s).
spettro_norma spettro_ntc_verticale(const parametri_sito& sito, categoria_topografica topografia,
                                    double quota_relativa, double smorzamento);

// EN 1998-1 §3.2.2.2, horizontal components; ag is the design ground
// acceleration on ground type A, in g.
spettro_norma spettro_ec8(double ag, tipo_spettro_ec8 tipo, categoria_sottosuolo sottosuolo,
                          double smorzamento);

// The elastic spectrum at another damping ratio: only the plateau, through η, depends on it.
spettro_norma allo_smorzamento(const spettro_norma& elastico, double smorzamento);

// A design spectrum for the ultimate limit states: a code spectrum's shape and a floor.
struct spettro_progetto {
    spettro_norma forma;
    double minimo = 0.0;  // g
};

enum class regola_progetto : std::uint8_t { ntc2018, ec8 };

// From a horizontal elastic spectrum (ag = Se(0)/S) and the behaviour factor q >= 1.
// NTC 2018 §3.2.3.5: η replaced by 1/q in eq. [3.2.2], so Se(0) stays ag·S and the
// rest is the 5 % spectrum over q; never below 0.2·ag. EN 1998-1 §3.2.2.5:
// 2/3·ag·S at T = 0, the rest the 5 % spectrum over q; never below β·ag, β = 0.2.
spettro_progetto spettro_di_progetto(const spettro_norma& elastico, double q, regola_progetto regola);

// Sd(T) in g for T >= 0 s.
double ordinata(const spettro_progetto& spettro, double periodo);
