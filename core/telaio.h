#pragma once
#include "core/spettri_norma.h"

#include <cstddef>
#include <optional>
#include <vector>

// A shear-type frame: rigid floors, each a lumped mass, joined by storeys that
// only shear. Storey 1 stands on the ground; floor i sits on top of storey i.
// Under a record the program's equation holds at every floor:
// M·u'' + C·u' + K·u = 9.81·M·1·a_g, u relative to the ground.

inline constexpr std::size_t piani_al_piu = 10;

// Rayleigh damping C = a0·M + a1·K with the same ratio on two modes (from 1).
struct smorzamento_rayleigh {
    std::size_t modo_i = 1, modo_j = 2;
    double rapporto = 0.05;
};

struct telaio {
    std::vector<double> masse;      // kg, floor 1 first
    std::vector<double> rigidezze;  // N/m, storey 1 first
    double smorzamento = 0.05;      // ratio of every mode, 0.05 = 5 %
    std::optional<smorzamento_rayleigh> rayleigh;  // instead of the modal ratio
};

// The storey stiffness of `numero` columns fixed at both ends, each 12·E·I/h³
// (E in N/m², I in m⁴, h in m).
double rigidezza_colonne(double numero, double modulo_elastico, double momento_inerzia, double altezza);

// One mode: K·φ = ω²·M·φ with φ at 1 on the top floor.
struct modo_telaio {
    double omega_quadro = 0.0;   // φᵀ·K·φ / φᵀ·M·φ, 1/s²
    double omega = 0.0;          // rad/s
    double periodo = 0.0;        // s
    double frequenza = 0.0;      // Hz
    double smorzamento = 0.0;    // ratio
    double gamma = 0.0;          // participation factor φᵀ·M·1 / φᵀ·M·φ
    double massa_modale = 0.0;   // φᵀ·M·φ, kg
    double massa_efficace = 0.0; // Γ²·φᵀ·M·φ, kg
    std::vector<double> forma;   // floor 1 first
};

struct modi_telaio {
    std::vector<modo_telaio> modi;  // by period, longest first
    double massa_totale = 0.0;      // kg
    // NTC 2018 §7.3.3.1: the fewest modes, taken by period, whose effective
    // masses reach 85 % of the total.
    std::size_t modi_per_85 = 0;
    double rayleigh_a0 = 0.0, rayleigh_a1 = 0.0;  // 1/s and s; 0 under a modal ratio
};

// Refuses (errore_parametri of spettri_norma.h, one Italian line) no storeys or more than
// piani_al_piu, lists of different lengths, a mass or a stiffness not positive
// and finite, a ratio outside [0, 1), Rayleigh modes not two different ones
// of the frame.
void controlla_telaio(const telaio& t);

// The modes of a frame that controlla_telaio accepts (it is called first).
modi_telaio calcola_modi(const telaio& t);

// Cumulative effective mass of the first n modes over the total, in per cent.
double massa_cumulata_percento(const modi_telaio& m, std::size_t n);
