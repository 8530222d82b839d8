#pragma once
#include <QImage>

inline constexpr int larghezza_oscillatore = 1357;
inline constexpr int altezza_oscillatore = 601;

// The oscillator on a white ground: a hatched wall at the left, a red zigzag
// spring and a grey damper (piston in a cylinder) to the mass M, the force F pointing right, the displacement Y along
// the bottom. The same picture goes into the file beside the program and into
// the main window.
QImage disegna_oscillatore();
