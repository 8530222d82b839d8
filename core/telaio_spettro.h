#pragma once
#include "core/registrazione.h"
#include "core/spettri_norma.h"
#include "core/telaio.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

enum class combinazione_modale : std::uint8_t { srss, cqc };

// Der Kiureghian's correlation of two modes (ω in rad/s, ξ ratios) for the CQC:
// 8·√(ξi·ξj)·(ξi + r·ξj)·r^1.5 / ((1 − r²)² + 4·ξi·ξj·r·(1 + r²) + 4·(ξi² + ξj²)·r²), r = ωj/ωi.
double correlazione_cqc(double omega_i, double xi_i, double omega_j, double xi_j);

// The peaks of a response-spectrum analysis, each quantity combined over the
// modes by itself; floor or storey 1 first.
struct risposta_spettrale {
    std::vector<double> spostamenti;  // m
    std::vector<double> drift;        // m
    std::vector<double> tagli;        // N
    std::vector<double> forze;        // N, the floors' equivalent static forces
};

// Mode r contributes u = Γ·φ·sd[r], forces ω²·M·u and the shears they add up to.
risposta_spettrale analisi_spettrale(const modi_telaio& m, const telaio& t, std::span<const double> sd,
                                     combinazione_modale combinazione);

// The spectral displacement of each mode from the record's elastic spectrum at
// the mode's period and damping.
std::vector<double> sd_della_registrazione(const modi_telaio& m, const registrazione& r);

// The spectral displacement of each mode, Se·g/ω², from an acceleration
// spectrum in g given as se_g(period, damping ratio).
std::vector<double> sd_della_norma(const modi_telaio& m, const std::function<double(double, double)>& se_g);
