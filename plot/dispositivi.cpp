#include "plot/dispositivo.h"

#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/colori.h"
#include "plot/dispositivi_file.h"

#include <array>

tela& tela_finestra()
{
    if (WGEN.tela_finestra == nullptr)
        throw errore_pagina("La finestra del grafico non ha una superficie di disegno");
    return *WGEN.tela_finestra;
}

namespace {

tela& tela_stampante()
{
    if (WGEN.tela_stampante == nullptr)
        throw errore_pagina("Nessuna stampa in corso");
    return *WGEN.tela_stampante;
}

void ritaglia_pagina(tela& t, bool attivo)
{
    if (attivo)
        t.ritaglia(0, 0, Wgraf1g.larghezza_pagina, Wgraf1g.altezza_pagina);
    else
        t.togli_ritaglio();
}

void colora(tela& t, int codice)
{
    if (const auto rgb = colore_tela(codice)) {
        t.colore_penna(*rgb);
        t.colore_font(*rgb);
    }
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

// The graph window's page, y growing downward.
class schermo : public dispositivo {
public:
    void prepara_pagina() const override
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
    void ritaglio_curve(bool attivo) const override { ritaglia_pagina(tela_finestra(), attivo); }
    double y_dispositivo(double y) const override { return Wgraf1g.altezza_pagina - y; }
    void muovi(double x, double y) const override { tela_finestra().muovi_a(tronca(x), tronca(y)); }
    void linea(double, double, double x, double y) const override { tela_finestra().linea_a(tronca(x), tronca(y)); }
    void testo(const std::string& riga, double x, double y) const override
    {
        const int px = tronca(mappa_x(x));
        const int py = tronca(mappa_y(y));
        tela& finestra = tela_finestra();
        finestra.nome_font("times new roman");
        finestra.dimensione_font(12);
        finestra.scrivi_testo(px, py, riga);
    }
    void colore(int) const override { colora(tela_finestra(), Wgraf1g.colore); }
};

// The printer's page: 90 % of its printable part, y measured from the bottom.
class stampante : public dispositivo {
public:
    void prepara_pagina() const override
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
    void ritaglio_curve(bool attivo) const override { ritaglia_pagina(tela_stampante(), attivo); }
    void cornice_pagina() const override
    {
        tela_stampante().rettangolo(1, 1, Wgraf1g.larghezza_pagina - 1, Wgraf1g.altezza_pagina);
    }
    void muovi(double x, double y) const override
    {
        tela_stampante().muovi_a(tronca(x), tronca(Wgraf1g.altezza_pagina - y));
    }
    void linea(double, double, double x, double y) const override
    {
        tela_stampante().linea_a(tronca(x), Wgraf1g.altezza_pagina - tronca(y));
    }
    void testo(const std::string& riga, double x, double y) const override
    {
        const int px = tronca(mappa_x(x));
        const int py = tronca(mappa_y(y));
        tela& carta = tela_stampante();
        carta.nome_font("times new roman");
        carta.scrivi_testo(px, Wgraf1g.altezza_pagina - py, riga);
    }
    void colore(int) const override { colora(tela_stampante(), Wgraf1g.colore); }
};

// The pen plotter, in plotter units from its lower left scaling point.
class plotter : public dispositivo {
public:
    void prepara_pagina() const override
    {
        auto& g = Wgraf1g;
        const bool formato_noto = WGEN.formato_foglio <= 1;
        const bool grande = WGEN.formato_foglio == 1;
        if (formato_noto) {
            g.cella_x = grande ? 175 : 115;
            g.cella_y = grande ? 228 : 162;
        }
        avvia_plotter();
        if (formato_noto) {
            g.larghezza_pagina = grande ? 15552 : 10000;
            g.altezza_pagina = grande ? 9648 : 7200;
        }
    }
    double x_dispositivo(double x) const override { return x + offset_x(); }
    double y_non_mappata(double y) const override { return y + offset_y(); }
    void muovi(double x, double y) const override
    {
        invia_plotter("pa");
        comando_punto("PU", x, y);
    }
    void linea(double, double, double x, double y) const override
    {
        invia_plotter("pd");
        comando_punto("PA", x, y);
    }
    void testo(const std::string& riga, double, double) const override
    {
        invia_plotter("LB" + a_byte_singolo(riga));
        invia_plotter(std::string(1, '\x03'));
    }
    void colore(int codice) const override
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

private:
    // The plotter's lower left scaling point, by paper code.
    static double offset_x()
    {
        switch (WGEN.formato_foglio) {
        case 0: return 603;
        case 1: return 170;
        default: return 0;
        }
    }
    static double offset_y()
    {
        switch (WGEN.formato_foglio) {
        case 0: return 521;
        case 1: return 602;
        default: return 0;
        }
    }
};

// DXF file and line list: one record per line or text, numbered in order.
class file_di_entita : public dispositivo {
public:
    void muovi(double, double) const override {}
    void linea(double x0, double y0, double x, double y) const override
    {
        auto& g = Wgraf1g;
        ++g.contatore;
        linea_file(g.contatore, g.colore, x0, y0, x, y);
    }
    void testo(const std::string& riga, double x, double y) const override
    {
        auto& g = Wgraf1g;
        if (!(WGEN.altezza_testo >= 1 && WGEN.altezza_testo <= 12))
            WGEN.altezza_testo = 8;
        richiedi_finiti({x, y});
        ++g.contatore;
        testo_file(a_byte_singolo(riga).substr(0, 130), g.contatore, g.colore, x, y, WGEN.altezza_testo, 0.0);
    }
    void colore(int) const override {}
};

class file_dxf : public file_di_entita {
public:
    void prepara_pagina() const override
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
};

class file_lista : public file_di_entita {
public:
    void prepara_pagina() const override
    {
        auto& g = Wgraf1g;
        g.larghezza_pagina = 9;
        g.altezza_pagina = 9;
        g.cella_x = 9.0 / 50;
        g.cella_y = 9.0 / 50;
        apri_lista();
    }
};

// Codes with no device: nothing reaches a page.
class nessuno : public dispositivo {
public:
    void prepara_pagina() const override {}
    void muovi(double, double) const override {}
    void linea(double, double, double, double) const override {}
    void testo(const std::string&, double, double) const override {}
    void colore(int) const override {}
};

} // namespace

const dispositivo& dispositivo_di(std::uint8_t uscita)
{
    static const schermo d_schermo;
    static const stampante d_stampante;
    static const plotter d_plotter;
    static const file_dxf d_dxf;
    static const file_lista d_lista;
    static const nessuno d_nessuno;
    static const std::array<const dispositivo*, 7> tabella = {
        &d_schermo, &d_stampante, &d_nessuno, &d_plotter, &d_nessuno, &d_dxf, &d_lista};
    return uscita < tabella.size() ? *tabella[uscita] : d_nessuno;
}
