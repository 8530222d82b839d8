#pragma once
// How strong, how long, at which periods: the ground-motion parameters of a record.
#include "core/registrazione.h"

#include <string>
#include <vector>

// g = 9.81 m/s²; integrals by the trapezoidal rule over the samples.
struct parametri_moto {
    double pga = 0.0;               // g, max |a|
    double t_pga = 0.0;             // s, its first time
    double pgv = 0.0;               // m/s, max |v|, v = ∫a dt from rest
    double pgd = 0.0;               // m, max |d|, d = ∫v dt
    double arias = 0.0;             // m/s, I_a = π/(2g)·∫a² dt
    double d5_75 = 0.0;             // s, between 5 % and 75 % of I_a
    double d5_95 = 0.0;             // s, between 5 % and 95 % of I_a
    double durata_limitata = 0.0;   // s, first to last |a| >= the threshold; 0 if never
    double cav = 0.0;               // m/s, ∫|a| dt
    double housner = 0.0;           // m, ∫PSV(T, 5 %) dT over 0.1-2.5 s
    double tp = 0.0;                // s, the period of the largest Sa at 5 % over 0.02-4 s
    double tm = 0.0;                // s, Σ C²/f / Σ C² over the Fourier amplitudes C in 0.25-20 Hz
    double arms = 0.0;              // g, √(∫a² dt / D5-95) over D5-95, i.e. √(0.9·∫a²dt / D5-95)
};

inline constexpr double soglia_durata_limitata = 0.05;  // g

// The Husid curve: ∫a² dt from the first sample to each one, over its value at the last
// (0 throughout for a record at rest), and that last value. Throws errore_parametri when
// ∫a² dt is not finite (accelerations out of scale).
struct curva_di_husid {
    std::vector<double> frazioni;
    double integrale = 0.0;  // ∫a² dt over the whole record, g²·s
};
curva_di_husid curva_husid(const registrazione& r);

// The time at which the Husid curve h of r reaches `frazione` (0-1), linear between samples.
double tempo_husid(const registrazione& r, const std::vector<double>& h, double frazione);

// The Arias intensity [m/s] and the significant durations [s] of a record from its Husid
// curve h, and the time t5 [s] at which h reaches 5 %.
struct durate_arias {
    double arias = 0.0, t5 = 0.0, d5_75 = 0.0, d5_95 = 0.0;
};
// Throws errore_parametri for values that are not finite (accelerations or times out of scale).
durate_arias calcola_durate_arias(const registrazione& r, const curva_di_husid& h);

// The parameters of the record as it is (processed or not). The spectral ones need a
// uniform step (0 otherwise), as does T_m. togli_deriva as for integra_moto. Throws
// errore_parametri as curva_husid does.
parametri_moto calcola_parametri_moto(const registrazione& r, double soglia_g = soglia_durata_limitata,
                                      bool togli_deriva = false);

// The parameters as `ondalia parametri` prints them and the window's panel shows them: the
// record's name, what was done to it, then one aligned line per parameter with its unit.
std::string tabella_parametri_moto(const std::string& nome, const registrazione& dati, const parametri_moto& p,
                                   double soglia_g = soglia_durata_limitata);
