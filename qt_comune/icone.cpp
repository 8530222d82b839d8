#include "qt_comune/icone.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace {

QIcon disegna(const std::function<void(QPainter&)>& disegno)
{
    QPixmap immagine(16, 16);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    disegno(p);
    return QIcon(immagine);
}

} // namespace

QIcon icona_calcolatrice()
{
    return disegna([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(2, 0, 11, 15);
        p.setBrush(QColor(0, 128, 0));
        p.drawRect(4, 2, 7, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (int riga = 0; riga < 3; ++riga)
            for (int colonna = 0; colonna < 3; ++colonna)
                p.drawRect(4 + colonna * 3, 7 + riga * 3, 2, 2);
    });
}

QIcon icona_foglio()
{
    return disegna([](QPainter& p) {
        p.setPen(QColor(255, 200, 0));
        p.drawLine(1, 1, 4, 4);
        p.drawLine(0, 7, 3, 7);
        p.drawLine(7, 0, 7, 3);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(5, 4, 9, 11);
        p.setPen(QColor(0, 0, 128));
        for (int y = 7; y <= 12; y += 2)
            p.drawLine(7, y, 12, y);
    });
}

QIcon icona_grafico()
{
    return disegna([](QPainter& p) {
        p.setPen(Qt::black);
        p.drawLine(1, 0, 1, 14);
        p.drawLine(1, 14, 15, 14);
        p.setPen(QPen(Qt::red, 1.5));
        p.drawPolyline(QPolygon({QPoint(2, 11), QPoint(5, 5), QPoint(8, 9), QPoint(11, 3), QPoint(15, 6)}));
        p.setPen(QPen(Qt::blue, 1.5));
        p.drawPolyline(QPolygon({QPoint(2, 8), QPoint(6, 12), QPoint(9, 7), QPoint(12, 11), QPoint(15, 9)}));
    });
}

QIcon icona_stampante()
{
    return disegna([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(4, 0, 8, 6);
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(0, 6, 15, 6);
        p.setBrush(Qt::white);
        p.drawRect(3, 10, 10, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 200, 0));
        p.drawRect(12, 8, 2, 1);
    });
}
