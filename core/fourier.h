#pragma once
// The frequencies in a record: its Fourier amplitude spectrum and power spectral density.
#include "core/registrazione.h"

#include <vector>

// At the frequencies k/(N·Δt), k = 0 .. N/2, of a record of N samples at a uniform step Δt:
// the amplitude |A(f)| = Δt·|Σ a_i e^(-2πi·k·i/N)| in m/s (a in m/s², 9.81 to the g), and
// the one-sided power spectral density G(f) = 2·|A(f)|²/(N·Δt) in (m/s²)²/Hz (not doubled
// at 0 and at Nyquist), so that Σ G·Δf is the mean square of the acceleration.
struct spettro_fourier {
    std::vector<double> frequenze;  // Hz
    std::vector<double> ampiezze;   // m/s
    std::vector<double> densita;    // (m/s²)²/Hz
};

// Throws errore_lettura for a record without a uniform step or without samples.
spettro_fourier calcola_fourier(const registrazione& r);

// Amplitudes smoothed by the Konno-Ohmachi window of bandwidth b,
// W = [sin(b·log10(f/f_c)) / (b·log10(f/f_c))]^4, at 100 frequencies f_c a decade up to the
// last of s, from where the window's main lobe spans two FFT frequencies (the window's
// weighted mean of the amplitudes there, its sum cut at the third zero, where the weights
// are under 1.3e-4 of the peak).
struct ampiezze_lisce {
    std::vector<double> frequenze;  // Hz
    std::vector<double> ampiezze;   // m/s
};
ampiezze_lisce liscia_konno_ohmachi(const spettro_fourier& s, double b = 40.0);
