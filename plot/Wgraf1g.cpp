#include "Wgraf1g.h"

#include "WGEN.h"
#include "colori.h"
#include "dispositivi_file.h"

#include <algorithm>
#include <cmath>

stato_Wgraf1g Wgraf1g;

namespace {

// Far beyond any page, and still far inside int after a page height is added.
constexpr double limite_coordinata = 1e9;

tela& tela_finestra()
{
    if (WGEN.tela_finestra == nullptr)
        throw errore_pagina("La finestra del grafico non ha una superficie di disegno");
    return *WGEN.tela_finestra;
}

tela& tela_stampante()
{
    if (WGEN.tela_stampante == nullptr)
        throw errore_pagina("Nessuna stampa in corso");
    return *WGEN.tela_stampante;
}

void pagina_schermo()
{
    auto& g = Wgraf1g;
    g.larghezza_pagina = static_cast<std::uint16_t>(WGEN.larghezza_finestra - 10);
    g.altezza_pagina = static_cast<std::uint16_t>(WGEN.altezza_finestra - 110);
    g.cella_x = 6;
    g.cella_y = 6;
    g.margine_x = 0;
    g.margine_y = 10;
    tela_finestra().dimensione_font(8);
}

void pagina_stampa()
{
    if (WGEN.stampante == nullptr)
        throw errore_pagina("Nessuna stampante disponibile");
    auto& g = Wgraf1g;
    const int w = static_cast<int>(0.9 * WGEN.stampante->larghezza_punti());
    int h = static_cast<int>(0.9 * WGEN.stampante->altezza_punti());
    if (g.foglio_quadrato != 0)
        h = w;
    g.larghezza_pagina = static_cast<std::uint16_t>(w);
    g.altezza_pagina = static_cast<std::uint16_t>(h);
    g.cella_x = w / 100.0;
    g.cella_y = h / 80.0;
    g.margine_x = 0.1 * w;
    g.margine_y = 0.1 * w;
    tela_stampante().dimensione_font(10);
}

void pagina_plotter()
{
    auto& g = Wgraf1g;
    const bool formato_noto = WGEN.formato_foglio <= 1;
    if (formato_noto) {
        const bool grande = WGEN.formato_foglio == 1;
        g.cella_x = grande ? 175 : 115;
        g.cella_y = grande ? 228 : 162;
    }
    avvia_plotter();
    if (formato_noto) {
        const bool grande = WGEN.formato_foglio == 1;
        g.larghezza_pagina = grande ? 15552 : 10000;
        g.altezza_pagina = grande ? 9648 : 7200;
    }
}

void pagina_dxf()
{
    auto& g = Wgraf1g;
    g.larghezza_pagina = 500;
    g.altezza_pagina = 300;
    g.cella_x = 8;
    g.cella_y = 8;
    g.margine_x = 0;
    g.margine_y = 0;
    apri_dxf();
}

void pagina_lista()
{
    auto& g = Wgraf1g;
    g.larghezza_pagina = 9;
    g.altezza_pagina = 9;
    g.cella_x = 9.0 / 50;
    g.cella_y = 9.0 / 50;
    apri_lista();
}

// The plotter's lower left scaling point, by paper code.
double offset_plotter_x()
{
    switch (WGEN.formato_foglio) {
    case 0: return 603;
    case 1: return 170;
    default: return 0;
    }
}

double offset_plotter_y()
{
    switch (WGEN.formato_foglio) {
    case 0: return 521;
    case 1: return 602;
    default: return 0;
    }
}

void colora(tela& t, int codice)
{
    if (const auto rgb = colore_tela(codice)) {
        t.colore_penna(*rgb);
        t.colore_font(*rgb);
    }
}

void scegli_penna_plotter(int codice)
{
    auto& g = Wgraf1g;
    const int penna = penna_plotter(codice, g.colore, g.penne_plotter);
    if (codice == g.ultima_penna)
        return;
    g.ultima_penna = codice;
    if (g.parcheggio_penna != 0) {
        invia_plotter("sp 0");
        invia_plotter("pu 10000,5000");
    }
    comando_valore("SP", penna);
}

// Texts for the plotter and the files: one byte per character, Latin-1,
// a '?' for every character beyond it and every broken UTF-8 sequence.
std::string a_byte_singolo(const std::string& utf8)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const auto continua = [&](std::size_t i) { return i < utf8.size() && (byte(i) & 0xC0) == 0x80; };
    std::string risultato;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned c = byte(i);
        if (c < 0x80) {
            risultato += static_cast<char>(c);
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && continua(i + 1)) {
            // U+0080 to U+00FF: two bytes, the lead carrying the top two bits.
            risultato += static_cast<char>(((c & 0x03u) << 6) | (byte(i + 1) & 0x3Fu));
            i += 2;
        } else {
            risultato += '?';
            ++i;
            while (continua(i))
                ++i;
        }
    }
    return risultato;
}

} // namespace

int tronca(double v)
{
    richiedi_finiti({v});
    return static_cast<int>(std::clamp(v, -limite_coordinata, limite_coordinata));
}

void imposta_uscita()
{
    chiudi_file_uscita();
    Wgraf1g.mappa_attiva = 0;
    switch (WGEN.uscita) {
    case uscita_schermo: pagina_schermo(); break;
    case uscita_stampante: pagina_stampa(); break;
    case uscita_plotter: pagina_plotter(); break;
    case uscita_dxf: pagina_dxf(); break;
    case uscita_lista: pagina_lista(); break;
    default: break;
    }
}

void cornice()
{
    auto& g = Wgraf1g;
    g.mappa_attiva = 0;
    tela& finestra = tela_finestra();
    finestra.colore_penna({0, 0, 255});
    finestra.rettangolo(1, 1, WGEN.larghezza_finestra - 10, WGEN.altezza_finestra - 110);
    if (WGEN.uscita == uscita_stampante)
        tela_stampante().rettangolo(1, 1, g.larghezza_pagina - 1, g.altezza_pagina);
}

void fissa_scala(double xmin, double xmax, double ymin, double ymax)
{
    auto& g = Wgraf1g;
    g.ampiezza_x = g.larghezza_pagina - g.origine_x;
    g.ampiezza_y = g.altezza_pagina - g.origine_y;
    g.mondo_xmin = xmin;
    g.mondo_xmax = xmax;
    g.mondo_ymin = ymin;
    g.mondo_ymax = ymax;
    const double scala_x = g.ampiezza_x / (xmax - xmin);
    const double scala_y = g.ampiezza_y / (ymax - ymin);
    if (xmax == xmin || ymax == ymin || !std::isfinite(scala_x) || !std::isfinite(scala_y))
        throw errore_pagina("Scala impossibile: estremi uguali o non finiti");
    g.scala_x = scala_x;
    g.scala_y = scala_y;
}

double mappa_x(double x)
{
    const auto& g = Wgraf1g;
    double r = g.mappa_attiva != 0 ? (x - g.mondo_xmin) * g.scala_x + g.origine_x : x;
    if (WGEN.uscita == uscita_plotter)
        r = r + offset_plotter_x();
    return r;
}

double mappa_y(double y)
{
    const auto& g = Wgraf1g;
    double r = y;
    if (g.mappa_attiva != 0)
        r = (y - g.mondo_ymin) * g.scala_y + g.origine_y;
    else if (WGEN.uscita == uscita_plotter)
        r = r + offset_plotter_y();
    if (WGEN.uscita == uscita_schermo)
        r = g.altezza_pagina - r;
    return r;
}

void fissa_posizione(double x, double y)
{
    Wgraf1g.pos_x = x;
    Wgraf1g.pos_y = y;
}

void sposta(double x, double y)
{
    const double xd = mappa_x(x);
    const double yd = mappa_y(y);
    richiedi_finiti({xd, yd});
    fissa_posizione(xd, yd);
    switch (WGEN.uscita) {
    case uscita_schermo: tela_finestra().muovi_a(tronca(xd), tronca(yd)); break;
    case uscita_stampante:
        tela_stampante().muovi_a(tronca(xd), tronca(Wgraf1g.altezza_pagina - yd));
        break;
    case uscita_plotter:
        invia_plotter("pa");
        comando_punto("PU", xd, yd);
        break;
    default: break;
    }
}

void traccia(double x, double y)
{
    auto& g = Wgraf1g;
    const double x0 = g.pos_x;
    const double y0 = g.pos_y;
    const double xd = mappa_x(x);
    const double yd = mappa_y(y);
    richiedi_finiti({xd, yd});
    fissa_posizione(xd, yd);
    switch (WGEN.uscita) {
    case uscita_schermo: tela_finestra().linea_a(tronca(xd), tronca(yd)); break;
    case uscita_stampante:
        tela_stampante().linea_a(tronca(xd), g.altezza_pagina - tronca(yd));
        break;
    case uscita_plotter:
        invia_plotter("pd");
        comando_punto("PA", xd, yd);
        break;
    case uscita_dxf:
    case uscita_lista:
        ++g.contatore;
        linea_file(g.contatore, g.colore, x0, y0, xd, yd);
        break;
    default: break;
    }
}

void segmento(double x1, double y1, double x2, double y2)
{
    if (Wgraf1g.cancella != 0) {
        tela& finestra = tela_finestra();
        finestra.colore_penna(finestra.colore_sfondo_desktop());
    }
    sposta(x1, y1);
    traccia(x2, y2);
}

void scrivi(const std::string& testo, double x, double y)
{
    auto& g = Wgraf1g;
    const bool senza_colore_automatico = !testo.empty() && testo.front() == '#';
    const std::string riga = std::string(" ").append(testo, senza_colore_automatico ? 1 : 0);
    if (g.testo_colore_corrente == 0 && !senza_colore_automatico)
        scegli_colore(colore_oliva);
    switch (WGEN.uscita) {
    case uscita_schermo: {
        const int px = tronca(mappa_x(x));
        const int py = tronca(mappa_y(y));
        tela& finestra = tela_finestra();
        finestra.nome_font("times new roman");
        finestra.dimensione_font(12);
        finestra.scrivi_testo(px, py, riga);
        break;
    }
    case uscita_stampante: {
        const int px = tronca(mappa_x(x));
        const int py = tronca(mappa_y(y));
        tela& carta = tela_stampante();
        carta.nome_font("times new roman");
        carta.scrivi_testo(px, g.altezza_pagina - py, riga);
        break;
    }
    case uscita_plotter:
        invia_plotter("LB" + a_byte_singolo(riga));
        invia_plotter(std::string(1, '\x03'));
        break;
    case uscita_dxf:
    case uscita_lista:
        if (!(WGEN.altezza_testo >= 1 && WGEN.altezza_testo <= 12))
            WGEN.altezza_testo = 8;
        richiedi_finiti({x, y});
        ++g.contatore;
        testo_file(a_byte_singolo(riga).substr(0, 130), g.contatore, g.colore, x, y,
                   WGEN.altezza_testo, 0.0);
        break;
    default: break;
    }
}

void scegli_colore(int codice)
{
    auto& g = Wgraf1g;
    g.colore = static_cast<std::uint16_t>(codice);
    if (g.monocromatico != 0)
        g.colore = 1;
    switch (WGEN.uscita) {
    case uscita_schermo: colora(tela_finestra(), g.colore); break;
    case uscita_stampante: colora(tela_stampante(), g.colore); break;
    case uscita_plotter: scegli_penna_plotter(codice); break;
    default: break;
    }
}
