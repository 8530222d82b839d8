#pragma once
#include <QColor>

// The oscillator's colours, the same in the picture of "Informazioni" and in the animation.
namespace colori_oscillatore {
inline const QColor molla(210, 20, 20);
inline const QColor frecce(20, 40, 200);
inline const QColor smorzatore(90, 90, 90);
} // namespace colori_oscillatore
