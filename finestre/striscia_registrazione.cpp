/*
 * Draws a whole record as a strip of per-column acceleration extremes, shades the range on view,
 * and converts between pixel columns and times. imposta stores the record and segna stores the
 * range; each triggers a repaint, and paintEvent places both samples and range through colonna_di.
 * A left click turns its x into a time through tempo_a and emits scelto with it.
 */
#include "finestre/striscia_registrazione.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

striscia_registrazione::striscia_registrazione(QWidget* padre) : QWidget(padre)
{
    setMinimumWidth(120);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Tutta la registrazione: il riquadro è la parte sullo schermo; un clic va a quel tempo"));
}

void striscia_registrazione::imposta(std::vector<double> tempo, std::vector<double> accelerazione)
{
    tempo_ = std::move(tempo);
    accelerazione_ = std::move(accelerazione);
    // Pads with zeros or drops extras so that paintEvent can index both vectors by the same i.
    accelerazione_.resize(tempo_.size());
    update();
}

void striscia_registrazione::segna(double da, double a)
{
    da_ = da;
    a_ = a;
    update();
}

double striscia_registrazione::tempo_a(int x) const
{
    // With fewer than two times, or a strip under two pixels wide, there is no span to
    // interpolate: the first time is returned, or 0 for an empty record.
    if (tempo_.size() < 2 || width() < 2)
        return tempo_.empty() ? 0.0 : tempo_.front();
    // Example: on a 201-pixel strip over 0–40 s, x = 100 gives 0.5 and so 20 s; an x outside the
    // strip is clamped to an end.
    const double frazione = std::clamp(static_cast<double>(x) / (width() - 1), 0.0, 1.0);
    return tempo_.front() + frazione * (tempo_.back() - tempo_.front());
}

double striscia_registrazione::colonna_di(double t) const
{
    // A flat, decreasing or non-finite time span fails this test and gives column 0.
    if (tempo_.size() < 2 || !(tempo_.back() > tempo_.front()))
        return 0.0;
    return (t - tempo_.front()) / (tempo_.back() - tempo_.front()) * (width() - 1);
}

void striscia_registrazione::paintEvent(QPaintEvent*)
{
    QPainter pittore(this);
    pittore.fillRect(rect(), Qt::white);
    pittore.setPen(Qt::gray);
    pittore.drawRect(rect().adjusted(0, 0, -1, -1));
    if (tempo_.size() < 2)
        return;
    double picco = 0.0;
    for (double a : accelerazione_)
        if (std::isfinite(a))
            picco = std::max(picco, std::fabs(a));
    // The largest finite |a| lands 2 pixels inside the top and bottom edges; an all-zero record
    // gets scale 0 and draws a flat line at mid-height.
    const double mezzo = height() / 2.0, ampiezza = picco > 0.0 ? (height() / 2.0 - 2.0) / picco : 0.0;
    // One vertical stroke per column, from the least to the greatest sample it holds.
    std::vector<double> minimi(static_cast<std::size_t>(width()), 0.0), massimi(minimi.size(), 0.0);
    // Extremes start at 0, so each stroke reaches the midline; a column with no samples collapses
    // to a point there.
    for (std::size_t i = 0; i < tempo_.size(); ++i) {
        const double a = accelerazione_[i];
        const double colonna = colonna_di(tempo_[i]);
        // Skips non-finite samples and samples whose column is outside the strip, NaN columns
        // included.
        if (!std::isfinite(a) || !(colonna >= 0.0) || colonna >= static_cast<double>(minimi.size()))
            continue;
        const auto c = static_cast<std::size_t>(colonna);
        minimi[c] = std::min(minimi[c], a);
        massimi[c] = std::max(massimi[c], a);
    }
    pittore.setPen(QColor(0, 0, 200));
    for (std::size_t c = 0; c < minimi.size(); ++c)
        pittore.drawLine(QPointF(static_cast<double>(c), mezzo - massimi[c] * ampiezza),
                         QPointF(static_cast<double>(c), mezzo - minimi[c] * ampiezza));
    const double sinistra = colonna_di(da_), destra = colonna_di(a_);
    // At least 2 pixels wide, so a range narrower than one column stays visible.
    const QRectF vista(sinistra, 0.0, std::max(2.0, destra - sinistra), height() - 1.0);
    pittore.fillRect(vista, QColor(255, 140, 0, 70));
    pittore.setPen(QPen(QColor(220, 90, 0), 2));
    pittore.drawRect(vista);
}

void striscia_registrazione::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && tempo_.size() >= 2)
        emit scelto(tempo_a(qRound(evento->position().x())));
}
