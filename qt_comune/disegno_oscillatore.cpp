#include "qt_comune/disegno_oscillatore.h"

#include "qt_comune/colori_oscillatore.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

const QColor nero(0, 0, 0);
const QColor rosso = colori_oscillatore::molla;
const QColor blu = colori_oscillatore::frecce;
const QColor grigio = colori_oscillatore::smorzatore;

constexpr double x_parete = 170.0;
constexpr double parete_alto = 90.0;
constexpr double parete_basso = 450.0;
constexpr double asse = 270.0;  // height of the mass's centre and of the force
constexpr double asse_molla = asse - 60.0;
constexpr double asse_smorzatore = asse + 70.0;
constexpr double massa_sinistra = 640.0;
constexpr double lato_massa = 240.0;
constexpr double fine_frecce = 1240.0;
constexpr double y_spostamento = 530.0;

QPen penna(const QColor& colore, double spessore)
{
    return QPen(colore, spessore, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void parete(QPainter& p)
{
    p.setPen(penna(nero, 4.0));
    for (double y = parete_alto + 10.0; y <= parete_basso; y += 26.0)
        p.drawLine(QPointF(x_parete, y), QPointF(x_parete - 40.0, y + 40.0));
    p.setPen(penna(nero, 10.0));
    p.drawLine(QPointF(x_parete, parete_alto), QPointF(x_parete, parete_basso + 40.0));
}

void molla(QPainter& p)
{
    constexpr int spire = 12;
    constexpr double ampiezza = 45.0;
    constexpr double tratto_dritto = 45.0;
    const double inizio = x_parete + 5.0 + tratto_dritto;
    const double fine = massa_sinistra - tratto_dritto;
    const double passo = (fine - inizio) / spire;
    QPolygonF punti;
    punti << QPointF(x_parete + 5.0, asse_molla) << QPointF(inizio, asse_molla);
    for (int i = 0; i < spire; ++i) {
        const double segno = i % 2 == 0 ? -1.0 : 1.0;
        punti << QPointF(inizio + (i + 0.5) * passo, asse_molla + segno * ampiezza);
    }
    punti << QPointF(fine, asse_molla) << QPointF(massa_sinistra, asse_molla);
    QPen tratto = penna(rosso, 7.0);
    tratto.setJoinStyle(Qt::RoundJoin);
    p.setPen(tratto);
    p.drawPolyline(punti);
}

// A piston in an oil cylinder: the cylinder on the wall's rod, the piston on the mass's.
void smorzatore(QPainter& p)
{
    constexpr double mezza_altezza = 28.0;
    constexpr double cilindro_inizio = x_parete + 110.0;
    constexpr double cilindro_fine = massa_sinistra - 150.0;
    constexpr double pistone = cilindro_inizio + 150.0;
    const double sopra = asse_smorzatore - mezza_altezza, sotto = asse_smorzatore + mezza_altezza;
    p.setPen(penna(grigio, 7.0));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x_parete + 5.0, asse_smorzatore), QPointF(cilindro_inizio, asse_smorzatore));
    p.drawPolyline(QPolygonF({QPointF(cilindro_fine, sopra), QPointF(cilindro_inizio, sopra),
                              QPointF(cilindro_inizio, sotto), QPointF(cilindro_fine, sotto)}));
    p.drawLine(QPointF(pistone, sopra + 10.0), QPointF(pistone, sotto - 10.0));
    p.drawLine(QPointF(pistone, asse_smorzatore), QPointF(massa_sinistra, asse_smorzatore));
}

// Letters are drawn as strokes, so the picture needs no font and is the same everywhere.
void lettera(QPainter& p, char quale, QPointF alto_sinistra, double larghezza, double altezza)
{
    const double x0 = alto_sinistra.x(), y0 = alto_sinistra.y();
    const double x1 = x0 + larghezza, y1 = y0 + altezza;
    const double xm = x0 + larghezza / 2.0, ym = y0 + altezza / 2.0;
    QPainterPath percorso;
    switch (quale) {
    case 'M':
        percorso.moveTo(x0, y1);
        percorso.lineTo(x0, y0);
        percorso.lineTo(xm, y0 + altezza * 0.6);
        percorso.lineTo(x1, y0);
        percorso.lineTo(x1, y1);
        break;
    case 'F':
        percorso.moveTo(x0, y1);
        percorso.lineTo(x0, y0);
        percorso.lineTo(x1, y0);
        percorso.moveTo(x0, ym);
        percorso.lineTo(x0 + larghezza * 0.8, ym);
        break;
    case 'Y':
        percorso.moveTo(x0, y0);
        percorso.lineTo(xm, ym);
        percorso.lineTo(x1, y0);
        percorso.moveTo(xm, ym);
        percorso.lineTo(xm, y1);
        break;
    }
    p.setPen(penna(blu, 12.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(percorso);
}

void massa(QPainter& p)
{
    p.setPen(penna(nero, 10.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(massa_sinistra, asse - lato_massa / 2.0, lato_massa, lato_massa));
    lettera(p, 'M', QPointF(massa_sinistra + 65.0, asse - 60.0), 110.0, 120.0);
}

void freccia(QPainter& p, QPointF da, QPointF a)
{
    constexpr double punta = 55.0;
    constexpr double mezza_punta = 22.0;
    p.setPen(penna(blu, 8.0));
    p.drawLine(da, QPointF(a.x() - punta, a.y()));
    p.setPen(Qt::NoPen);
    p.setBrush(blu);
    p.drawPolygon(QPolygonF({a, QPointF(a.x() - punta, a.y() - mezza_punta),
                             QPointF(a.x() - punta, a.y() + mezza_punta)}));
}

} // namespace

QImage disegna_oscillatore()
{
    QImage immagine(larghezza_oscillatore, altezza_oscillatore, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);

    parete(p);
    molla(p);
    smorzatore(p);
    massa(p);

    freccia(p, QPointF(massa_sinistra + lato_massa + 5.0, asse), QPointF(fine_frecce, asse));
    lettera(p, 'F', QPointF(1080.0, asse - 120.0), 55.0, 85.0);

    p.setPen(penna(blu, 4.0));
    p.drawLine(QPointF(x_parete, y_spostamento - 25.0), QPointF(x_parete, y_spostamento + 25.0));
    freccia(p, QPointF(x_parete, y_spostamento), QPointF(fine_frecce, y_spostamento));
    lettera(p, 'Y', QPointF(1075.0, y_spostamento - 120.0), 70.0, 85.0);
    return immagine;
}
