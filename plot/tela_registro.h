#pragma once
#include "plot/tela.h"

#include <string>
#include <vector>

// A canvas that writes each call as one line of text, in device pixels, so
// that a whole page can be compared as text.
class tela_registro : public tela {
public:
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
    colore_rgb colore_sfondo_desktop() const override { return sfondo_desktop; }

    std::vector<std::string> righe;
    colore_rgb sfondo_desktop{0, 128, 128};
};
