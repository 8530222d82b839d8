#pragma once
#include "plot/errori.h"

#include <array>
#include <cstdint>
#include <string>

// Options of the devices: nothing in the application sets them.
struct opzioni_dispositivo {
    std::uint8_t monocromatico = 0;          // every colour code becomes 1
    std::uint8_t testo_colore_corrente = 1;  // 0: texts without "#" turn olive
    std::uint8_t cancella = 0;               // segments in the desktop colour
    std::uint8_t foglio_quadrato = 0;        // square printer page
    // Pens for the colour codes 15, 2, 3, 4, 5, 12, 7 and 14, in this order.
    std::array<std::uint8_t, 8> penne_plotter{};
    std::uint8_t parcheggio_penna = 0;
    std::int32_t velocita_penna = 10;
};

// Device layer state: page geometry, world mapping, pen state, device options.
struct stato_Wgraf1g : opzioni_dispositivo {
    std::uint16_t larghezza_pagina = 0, altezza_pagina = 0;   // device units
    double cella_x = 0.0, cella_y = 0.0;                      // character cell
    double margine_x = 0.0, margine_y = 0.0;
    double origine_x = 0.0, origine_y = 0.0;                  // plot area's lower left
    double ampiezza_x = 0.0, ampiezza_y = 0.0;
    double mondo_xmin = 0.0, mondo_xmax = 0.0, mondo_ymin = 0.0, mondo_ymax = 0.0;
    double scala_x = 0.0, scala_y = 0.0;                      // device units per world unit
    std::uint8_t mappa_attiva = 0;
    std::uint8_t mappa_salvata = 0;
    double pos_x = 0.0, pos_y = 0.0;                          // device units, unrounded
    std::uint16_t colore = 1;
    std::uint64_t contatore = 0;                              // file devices' entities

    std::uint8_t porta_plotter = 0;      // 0, 1 serial line (not built), 3 ".plo" file
    std::string nome_file;               // up to 130 characters
    std::int32_t ultima_penna = 0;
};

extern stato_Wgraf1g Wgraf1g;

// Device set-up, page frame and world window. fissa_scala throws errore_pagina
// on equal bounds; every primitive throws it before a coordinate that is not
// finite reaches a canvas, a plotter command or a file.
void imposta_uscita();
void cornice();
void fissa_scala(double xmin, double xmax, double ymin, double ymax);
double mappa_x(double x);
double mappa_y(double y);

// Trunc of a device coordinate for a canvas or a plotter command. Values far
// off the page are held at +-1e9; throws errore_pagina when v is not finite.
int tronca(double v);

// Drawing primitives; points are world coordinates when mappa_attiva is not 0,
// device units otherwise. testo is UTF-8.
void sposta(double x, double y);
void traccia(double x, double y);
void segmento(double x1, double y1, double x2, double y2);
void scrivi(const std::string& testo, double x, double y);
void scegli_colore(int codice);
void fissa_posizione(double x, double y);

// Codes of the colours used by the graphs and by the automatic text colour.
inline constexpr int colore_nero = 0;
inline constexpr int colore_blu = 1;
inline constexpr int colore_verde = 2;
inline constexpr int colore_rosso = 4;
inline constexpr int colore_oliva = 14;
