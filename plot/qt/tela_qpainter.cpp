#include "plot/qt/tela_qpainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>

namespace {

QColor a_qcolor(colore_rgb c)
{
    return QColor(c.r, c.g, c.b);
}

// Qt's SVG writer does not clip; asked to, it only writes empty groups.
bool ritaglio_possibile(const QPainter& pittore)
{
    return pittore.paintEngine() && pittore.paintEngine()->type() != QPaintEngine::SVG;
}

} // namespace

tela_qpainter::tela_qpainter(QPainter& pittore)
    : pittore_(pittore), penna_(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
      font_(pittore.font())
{
    pittore_.setRenderHint(QPainter::Antialiasing, false);
    pittore_.setPen(penna_);
    pittore_.setBrush(Qt::white);
}

tela_qpainter::~tela_qpainter()
{
    disegna_tratto();
}

// A curve arrives as move-to and line-to pairs that meet end to end; they are
// stroked as one polyline, which is far quicker than a line per segment.
void tela_qpainter::disegna_tratto()
{
    if (tratto_.size() > 1)
        pittore_.drawPolyline(tratto_);
    tratto_.clear();
}

void tela_qpainter::muovi_a(int x, int y)
{
    const QPoint punto(x, y);
    if (punto != posizione_)
        disegna_tratto();
    posizione_ = punto;
}

void tela_qpainter::linea_a(int x, int y)
{
    if (tratto_.isEmpty())
        tratto_ << posizione_;
    posizione_ = QPoint(x, y);
    tratto_ << posizione_;
}

void tela_qpainter::rettangolo(int x1, int y1, int x2, int y2)
{
    disegna_tratto();
    // Like a GDI rectangle: the outline's right and bottom edges lie one
    // pixel inside x2 and y2.
    pittore_.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

void tela_qpainter::ritaglia(int x1, int y1, int x2, int y2)
{
    if (!ritaglio_possibile(pittore_))
        return;
    disegna_tratto();
    pittore_.setClipRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

void tela_qpainter::togli_ritaglio()
{
    if (!ritaglio_possibile(pittore_))
        return;
    disegna_tratto();
    pittore_.setClipping(false);
}

void tela_qpainter::scrivi_testo(int x, int y, const std::string& utf8)
{
    disegna_tratto();
    const QString testo = QString::fromStdString(utf8);
    pittore_.setFont(font_);
    const QFontMetrics metrica = pittore_.fontMetrics();
    pittore_.fillRect(QRect(x, y, metrica.horizontalAdvance(testo), metrica.height()),
                      pittore_.brush());
    pittore_.setPen(colore_font_);
    pittore_.drawText(x, y + metrica.ascent(), testo);
    pittore_.setPen(penna_);
}

void tela_qpainter::colore_penna(colore_rgb colore)
{
    disegna_tratto();
    penna_.setColor(a_qcolor(colore));
    pittore_.setPen(penna_);
}

void tela_qpainter::spessore_penna(int pixel)
{
    disegna_tratto();
    penna_.setWidth(pixel);
    pittore_.setPen(penna_);
}

void tela_qpainter::modo_penna(::modo_penna)
{
    disegna_tratto();
    pittore_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void tela_qpainter::nome_font(const std::string& nome)
{
    font_.setFamily(QString::fromStdString(nome));
}

void tela_qpainter::dimensione_font(int punti)
{
    font_.setPointSize(punti);
}

void tela_qpainter::colore_font(colore_rgb colore)
{
    colore_font_ = a_qcolor(colore);
}

colore_rgb tela_qpainter::colore_sfondo_desktop() const
{
    // Qt knows no desktop colour; the system palette's window colour stands in.
    const QColor c = QGuiApplication::palette().color(QPalette::Window);
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}
