#include "plot/Wgraf1g.h"

#include "plot/WGEN.h"
#include "plot/dispositivi_file.h"
#include "plot/dispositivo.h"

#include <algorithm>
#include <cmath>

stato_Wgraf1g Wgraf1g;

namespace {

// Far beyond any page, and still far inside int after a page height is added.
constexpr double limite_coordinata = 1e9;

const dispositivo& corrente() { return dispositivo_di(WGEN.uscita); }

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
    corrente().prepara_pagina();
}

void cornice()
{
    auto& g = Wgraf1g;
    g.mappa_attiva = 0;
    tela& finestra = tela_finestra();
    finestra.colore_penna({0, 0, 255});
    finestra.rettangolo(1, 1, WGEN.larghezza_finestra - 10, WGEN.altezza_finestra - 110);
    corrente().cornice_pagina();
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
    const double r = g.mappa_attiva != 0 ? (x - g.mondo_xmin) * g.scala_x + g.origine_x : x;
    return corrente().x_dispositivo(r);
}

double mappa_y(double y)
{
    const auto& g = Wgraf1g;
    const double r = g.mappa_attiva != 0 ? (y - g.mondo_ymin) * g.scala_y + g.origine_y
                                         : corrente().y_non_mappata(y);
    return corrente().y_dispositivo(r);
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
    corrente().muovi(xd, yd);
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
    corrente().linea(x0, y0, xd, yd);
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
    corrente().testo(riga, x, y);
}

void scegli_colore(int codice)
{
    auto& g = Wgraf1g;
    g.colore = static_cast<std::uint16_t>(codice);
    if (g.monocromatico != 0)
        g.colore = 1;
    corrente().colore(codice);
}
