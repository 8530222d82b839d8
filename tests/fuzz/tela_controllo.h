#pragma once
#include "plot/tela.h"

// A canvas that draws nothing and stops the fuzz run at the first coordinate
// that no finite, clamped value gives (a NaN made into an int is INT_MIN on
// x86) and at the first text that shows a value that is not a number.
class tela_controllo : public tela {
public:
    void muovi_a(int x, int y) override;
    void linea_a(int x, int y) override;
    void rettangolo(int x1, int y1, int x2, int y2) override;
    void scrivi_testo(int x, int y, const std::string& utf8) override;
    void colore_penna(colore_rgb) override {}
    void spessore_penna(int) override {}
    void modo_penna(::modo_penna) override {}
    void nome_font(const std::string&) override {}
    void dimensione_font(int) override {}
    void colore_font(colore_rgb) override {}
    colore_rgb colore_sfondo_desktop() const override { return {0, 128, 128}; }
};
