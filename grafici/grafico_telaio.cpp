#include "grafici/grafico_telaio.h"

#include "core/formato.h"
#include "grafici/grafici.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Floor heights 0 (the ground) to n against the floors' values, the ground at 0.
void traccia_piani(const std::vector<double>& valori, std::uint16_t colore)
{
    vettore_curva x, y;
    x[1] = 0.0;
    y[1] = 0.0;
    for (std::size_t i = 0; i < valori.size(); ++i) {
        x[static_cast<int>(i) + 2] = valori[i];
        y[static_cast<int>(i) + 2] = static_cast<double>(i + 1);
    }
    traccia_curva(static_cast<std::int32_t>(valori.size() + 1), x, y, colore);
}

// Each storey's value as a step: constant over the storey's height.
void traccia_gradini(const std::vector<double>& valori, std::uint16_t colore)
{
    vettore_curva x, y;
    int k = 0;
    for (std::size_t i = 0; i < valori.size(); ++i)
        for (const double quota : {static_cast<double>(i), static_cast<double>(i + 1)}) {
            ++k;
            x[k] = valori[i];
            y[k] = quota;
        }
    traccia_curva(k, x, y, colore);
}

double massimo_di(const std::vector<double>& a, const std::vector<double>& b)
{
    double m = 0.0;
    for (const double v : a)
        m = std::max(m, std::fabs(v));
    for (const double v : b)
        m = std::max(m, std::fabs(v));
    return m;
}

std::vector<double> in_mm(const std::vector<double>& m)
{
    std::vector<double> mm;
    for (const double v : m)
        mm.push_back(1000.0 * v);
    return mm;
}

} // namespace

void grafico_modo(const modi_telaio& m, std::size_t pagina)
{
    const std::size_t r = std::clamp<std::size_t>(pagina, 1, m.modi.size()) - 1;
    const modo_telaio& modo = m.modi[r];
    const double ampiezza = massimo_di(modo.forma, {});
    const double piani = static_cast<double>(modo.forma.size());
    Wgraf2g.spazio_assi_y = 1;
    Wgraf2g.spazio_righe = spazio_didascalia(2);
    apri_grafico("phi", "piano", colore_nero, -1.2 * ampiezza, 0.0, 1.2 * ampiezza, piani);
    traccia_piani(std::vector<double>(modo.forma.size(), 0.0), colore_grigio);
    traccia_piani(modo.forma, colore_blu);
    // The floors as rigid beams, a tenth of the width either side.
    scegli_colore(colore_rosso);
    for (std::size_t i = 0; i < modo.forma.size(); ++i)
        segmento(modo.forma[i] - 0.1 * ampiezza, static_cast<double>(i + 1), modo.forma[i] + 0.1 * ampiezza,
                 static_cast<double>(i + 1));
    scrivi_didascalia({"MODO " + std::to_string(r + 1) + " di " + std::to_string(m.modi.size()) + ":  T = " +
                           formato_fisso(modo.periodo, 0, 4) + " s,  f = " + formato_fisso(modo.frequenza, 0, 3) +
                           " Hz,  smorzamento " + formato_fisso(100.0 * modo.smorzamento, 0, 2) + " %",
                       "massa efficace " + formato_fisso(100.0 * modo.massa_efficace / m.massa_totale, 0, 2) +
                           " % (cumulata " + formato_fisso(massa_cumulata_percento(m, r + 1), 0, 2) +
                           " %);  Gamma = " + formato_fisso(modo.gamma, 0, 4) + ";  forma con 1 in cima"});
}

inviluppi_telaio inviluppi_di(const storia_telaio& s)
{
    inviluppi_telaio d;
    for (std::size_t i = 0; i < s.piani; ++i) {
        d.spostamenti_storia.push_back(s.picchi_spostamento[i].valore);
        d.drift_storia.push_back(s.picchi_drift[i].valore);
    }
    return d;
}

inviluppi_telaio inviluppi_di(const calcolo_telaio& c)
{
    inviluppi_telaio d = c.storia ? inviluppi_di(*c.storia) : inviluppi_telaio{};
    if (c.spettrale) {
        d.spostamenti_spettro = c.spettrale->spostamenti;
        d.drift_spettro = c.spettrale->drift;
    }
    return d;
}

void grafico_inviluppi(const inviluppi_telaio& d, std::size_t pagina)
{
    const bool drift = pagina >= 2;
    const std::vector<double> storia = in_mm(drift ? d.drift_storia : d.spostamenti_storia);
    const std::vector<double> spettro = in_mm(drift ? d.drift_spettro : d.spostamenti_spettro);
    const std::size_t piani = std::max(storia.size(), spettro.size());
    Wgraf2g.spazio_assi_y = 1;
    Wgraf2g.spazio_righe = spazio_didascalia(2);
    apri_grafico(drift ? "d[mm]" : "u[mm]", "piano", colore_nero, 0.0, 0.0, 1.1 * massimo_di(storia, spettro),
                 static_cast<double>(piani));
    const auto traccia = drift ? traccia_gradini : traccia_piani;
    std::string colori, in_cima;
    if (!storia.empty()) {
        traccia(storia, colore_blu);
        colori = "blu storia nel tempo";
        in_cima = "storia " + formato_fisso(storia.back(), 0, 3) + " mm";
    }
    if (!spettro.empty()) {
        traccia(spettro, colore_rosso);
        colori += std::string(colori.empty() ? "" : ", ") + "rosso analisi con lo spettro";
        in_cima += std::string(in_cima.empty() ? "" : ", ") + "spettro " + formato_fisso(spettro.back(), 0, 3) + " mm";
    }
    scrivi_didascalia({std::string(drift ? "DRIFT DI PIANO massimo [mm]: " : "SPOSTAMENTO DEI PIANI massimo [mm]: ") +
                           colori,
                       (drift ? "all'ultimo piano: " : "in cima: ") + in_cima});
}

void grafico_taglio_base(const storia_telaio& s, std::size_t pagina)
{
    std::vector<double> taglio(s.tempo.size());
    for (std::size_t k = 0; k < taglio.size(); ++k)
        taglio[k] = s.taglio_base(k) / 1000.0;
    const double picco = s.picchi_taglio.front().valore / 1000.0;
    Wgraf2g.spazio_assi_y = 1;
    Wgraf2g.spazio_righe = spazio_didascalia(1);
    const fetta_pagina f = fetta(s.tempo, pagina);
    apri_grafico("t", "V[kN]", colore_nero, f.x_inizio, -picco, f.x_fine, picco);
    traccia_curva(f.n, curva_pagina(s.tempo, f), curva_pagina(taglio, f), colore_blu);
    scrivi_didascalia({"TAGLIO ALLA BASE V[kN]: massimo " + formato_fisso(picco, 0, 2) + " kN a t = " +
                       formato_fisso(s.picchi_taglio.front().tempo, 0, 3) + " s"});
}
