#pragma once
#include "plot/tela.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QPolygon>

class QPainter;

// The library's canvas over a QPainter that is already painting on a QImage
// (the graph window's page) or on a QPrinter (the printed page). Font sizes
// are points, so the printer page scales them with its resolution.
class tela_qpainter : public tela {
public:
    explicit tela_qpainter(QPainter& pittore);
    ~tela_qpainter() override;
    tela_qpainter(const tela_qpainter&) = delete;
    tela_qpainter& operator=(const tela_qpainter&) = delete;

    void muovi_a(int x, int y) override;
    void linea_a(int x, int y) override;
    void rettangolo(int x1, int y1, int x2, int y2) override;
    void scrivi_testo(int x, int y, const std::string& utf8) override;
    void colore_penna(colore_rgb colore) override;
    void spessore_penna(int pixel) override;
    void modo_penna(::modo_penna modo) override;
    void nome_font(const std::string& nome) override;
    void dimensione_font(int punti) override;
    void colore_font(colore_rgb colore) override;
    colore_rgb colore_sfondo_desktop() const override;
    void ritaglia(int x1, int y1, int x2, int y2) override;
    void togli_ritaglio() override;

private:
    void disegna_tratto();

    QPainter& pittore_;
    QPolygon tratto_;  // line-tos not yet stroked
    QPoint posizione_;
    QPen penna_;
    QFont font_;
    QColor colore_font_{Qt::black};
};
