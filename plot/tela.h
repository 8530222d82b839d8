#pragma once
#include <cstdint>
#include <string>

struct colore_rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const colore_rgb&) const = default;
};

enum class modo_penna { copia };

// A 2-D drawing surface in device pixels, origin at the top left, y downward.
// The library draws every page of the screen and of the printer through it.
class tela {
public:
    virtual ~tela();

    // Pen-up move of the canvas's own pen position.
    virtual void muovi_a(int x, int y) = 0;
    // Line from the canvas's pen position to (x, y), which becomes the pen position.
    virtual void linea_a(int x, int y) = 0;
    // Outlined with the pen, filled with the brush (solid white, never changed).
    virtual void rettangolo(int x1, int y1, int x2, int y2) = 0;
    // Text with its top left corner at (x, y), on an opaque background of the brush.
    virtual void scrivi_testo(int x, int y, const std::string& utf8) = 0;

    virtual void colore_penna(colore_rgb colore) = 0;
    virtual void spessore_penna(int pixel) = 0;
    virtual void modo_penna(::modo_penna modo) = 0;
    virtual void nome_font(const std::string& nome) = 0;
    virtual void dimensione_font(int punti) = 0;
    virtual void colore_font(colore_rgb colore) = 0;
    virtual colore_rgb colore_sfondo_desktop() const = 0;
    // Until togli_ritaglio nothing is drawn outside the rectangle; a canvas
    // that cannot clip ignores both.
    virtual void ritaglia(int x1, int y1, int x2, int y2);
    virtual void togli_ritaglio();
};

// The printable part of the printer's page, in printer dots.
class pagina_stampante {
public:
    virtual ~pagina_stampante();
    virtual int larghezza_punti() const = 0;
    virtual int altezza_punti() const = 0;
};
