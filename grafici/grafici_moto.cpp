#include "grafici/grafici_moto.h"

#include "core/formato.h"
#include "grafici/grafici.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace {

constexpr double bin_per_decade = 500.0;
constexpr double decadi_sotto_il_picco = 6.0;
constexpr std::size_t punti_husid = 4000;
constexpr std::size_t caratteri_riga = 90;

struct intervallo_asse {
    double minimo = 0.0, massimo = 0.0;
};

// A range the axes can divide: a flat series gets ±1 around it.
intervallo_asse estremi_di(const std::vector<double>& y, double scala = 1.0)
{
    intervallo_asse e;
    if (!y.empty()) {
        const auto [lo, hi] = std::ranges::minmax_element(y);
        e = {*lo * scala, *hi * scala};
    }
    if (!(e.massimo > e.minimo))
        e = {e.minimo - 1.0, e.massimo + 1.0};
    return e;
}

std::string riga_elaborazione(const std::string& elaborazione)
{
    std::string riga = elaborazione.empty() ? "registrazione com'è letta, senza correzioni" : elaborazione;
    if (riga.size() > caratteri_riga) {
        riga.resize(caratteri_riga - 3);
        while (!riga.empty() && (riga.back() & 0xC0) == 0x80)  // not inside a letter
            riga.pop_back();
        if (!riga.empty() && (riga.back() & 0x80))
            riga.pop_back();
        riga += "...";
    }
    return riga;
}

std::string nome_file(const registrazione& r) { return std::filesystem::path(r.origine.file).filename().string(); }

std::string decimali(double v, int d) { return formato_fisso(v, 0, d); }

// The largest amplitude in each bin of 1/500 of a decade, in decades.
polilinea inviluppo(const spettro_fourier& s, double minimo)
{
    std::map<long, double> bin;
    for (std::size_t k = 1; k < s.frequenze.size(); ++k) {
        const auto b = static_cast<long>(std::floor(bin_per_decade * std::log10(s.frequenze[k])));
        auto& v = bin[b];
        v = std::max(v, s.ampiezze[k]);
    }
    polilinea c;
    for (const auto& [b, v] : bin) {
        c.x.push_back((static_cast<double>(b) + 0.5) / bin_per_decade);
        c.y.push_back(std::max(minimo, std::log10(std::max(v, 1e-300))));
    }
    return c;
}

polilinea in_decadi(const ampiezze_lisce& l, double minimo)
{
    polilinea c;
    for (std::size_t k = 0; k < l.frequenze.size(); ++k) {
        c.x.push_back(std::log10(l.frequenze[k]));
        c.y.push_back(std::max(minimo, std::log10(std::max(l.ampiezze[k], 1e-300))));
    }
    return c;
}

void linea(double x1, double y1, double x2, double y2, int colore)
{
    scegli_colore(colore);
    Wgraf1g.mappa_attiva = 1;
    segmento(x1, y1, x2, y2);
    Wgraf1g.mappa_attiva = 0;
}

} // namespace

void grafico_velocita_spostamento(const registrazione& r, const moto_suolo& m, std::size_t pagina)
{
    const std::vector<std::string> righe{"blu: velocità del suolo [m/s]   rosso: spostamento del suolo [mm]   " +
                                             nome_file(r),
                                         riga_elaborazione(r.origine.elaborazione)};
    Wgraf2g.spazio_assi_y = 2;
    Wgraf2g.spazio_righe = spazio_didascalia(righe.size());
    const fetta_pagina f = fetta(r.tempo, pagina);
    const vettore_curva tempi = curva_pagina(r.tempo, f);
    const intervallo_asse v = estremi_di(m.velocita), d = estremi_di(m.spostamento, 1000.0);
    apri_grafico("t", "v[m/s]", colore_blu, f.x_inizio, v.minimo, f.x_fine, v.massimo);
    traccia_curva(f.n, tempi, curva_pagina(m.velocita, f), colore_blu);
    secondo_asse_y(2, "d[mm]", colore_rosso, d.minimo, d.massimo);
    traccia_curva(f.n, tempi, curva_pagina(m.spostamento, f, 1000.0), colore_rosso);
    scrivi_didascalia(righe);
}

void grafico_fourier(const dati_grafico_fourier& d)
{
    const std::vector<std::string> righe{
        "spettro di Fourier |A(f)| [m/s], assi in decadi: lg 0.1 = -1, lg 1 = 0, lg 10 = 1",
        "grigio: dalla FFT;  blu: lisciato Konno-Ohmachi, b = " + decimali(d.banda, 0) + "   " + d.titolo,
        riga_elaborazione(d.elaborazione)};
    Wgraf2g.spazio_assi_y = 1;
    Wgraf2g.spazio_righe = spazio_didascalia(righe.size());
    double picco = 0.0;
    for (std::size_t k = 1; k < d.s.ampiezze.size(); ++k)
        picco = std::max(picco, d.s.ampiezze[k]);
    const double alto = picco > 0.0 ? std::log10(picco) : 0.0, basso = alto - decadi_sotto_il_picco;
    const polilinea grezza = inviluppo(d.s, basso), liscia = in_decadi(d.lisce, basso);
    const double da = grezza.x.empty() ? -1.0 : grezza.x.front(), a = grezza.x.empty() ? 1.0 : grezza.x.back();
    apri_grafico("lg f[Hz]", "lg A[m/s]", colore_nero, da, basso, a > da ? a : da + 1.0, alto);
    traccia_polilinea(grezza, colore_grigio);
    traccia_polilinea(liscia, colore_blu);
    scrivi_didascalia(righe);
}

void grafico_arias(const registrazione& r, const std::vector<double>& husid, const durate_arias& p)
{
    const double t5 = p.t5;
    const std::vector<std::string> righe{
        "curva di Husid: ∫a²dt dall'inizio, in % del totale;  Ia = " + decimali(p.arias, 3) + " m/s   " +
            nome_file(r),
        "rosso: D5-75 = " + decimali(p.d5_75, 2) + " s (da " + decimali(t5, 2) + " a " + decimali(t5 + p.d5_75, 2) +
            " s);  verde: D5-95 = " + decimali(p.d5_95, 2) + " s (a " + decimali(t5 + p.d5_95, 2) + " s)",
        riga_elaborazione(r.origine.elaborazione)};
    Wgraf2g.spazio_assi_y = 1;
    Wgraf2g.spazio_righe = spazio_didascalia(righe.size());
    const double inizio = r.tempo.empty() ? 0.0 : r.tempo.front();
    const double fine = r.tempo.size() < 2 ? inizio + 1.0 : r.tempo.back();
    polilinea c;
    const std::size_t salto = std::max<std::size_t>(1, husid.size() / punti_husid);
    for (std::size_t i = 0; i < husid.size(); i += salto) {
        c.x.push_back(r.tempo[i]);
        c.y.push_back(100.0 * husid[i]);
    }
    if (!husid.empty() && (husid.size() - 1) % salto != 0) {
        c.x.push_back(r.tempo.back());
        c.y.push_back(100.0 * husid.back());
    }
    apri_grafico("t", "H[%]", colore_nero, inizio, 0.0, fine, 100.0);
    for (const auto& [quota, colore] : {std::pair{5.0, colore_grigio}, {75.0, colore_rosso}, {95.0, colore_verde}})
        linea(inizio, quota, fine, quota, colore);
    for (const auto& [t, colore] : {std::pair{t5, colore_nero}, {t5 + p.d5_75, colore_rosso},
                                    {t5 + p.d5_95, colore_verde}})
        linea(t, 0.0, t, 100.0, colore);
    traccia_polilinea(c, colore_blu);
    scrivi_didascalia(righe);
}
