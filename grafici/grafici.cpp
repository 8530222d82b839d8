#include "grafici/grafici.h"

#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double celle_per_riga = 3.0;
constexpr double celle_prima_riga = 4.5;  // from the x axis, below its labels
constexpr double celle_sotto = 2.0;

void imposta_spazi(std::uint8_t assi_y)
{
    Wgraf2g.spazio_assi_y = assi_y;
    Wgraf2g.spazio_righe = 0;
}

} // namespace

vettore_curva curva_pagina(const std::vector<double>& s, const fetta_pagina& f, double scala)
{
    vettore_curva v;
    for (int j = 1; j <= f.n; ++j)
        v[j] = s.at(static_cast<std::size_t>(f.primo + j - 1)) * scala;
    return v;
}

std::uint8_t spazio_didascalia(std::size_t righe)
{
    const double celle = celle_prima_riga + celle_per_riga * (static_cast<double>(righe) - 1) + celle_sotto;
    return static_cast<std::uint8_t>(std::max(0.0, std::ceil(celle - Wgraf2g.righe_asse_x)));
}

void scrivi_didascalia(const std::vector<std::string>& righe)
{
    auto& s = Wgraf1g;
    scegli_colore(colore_nero);
    s.mappa_attiva = 0;
    for (std::size_t k = 0; k < righe.size(); ++k)
        scrivi(righe[k], std::trunc(s.margine_x),
               std::trunc(s.origine_y - (celle_prima_riga + celle_per_riga * static_cast<double>(k)) * s.cella_y));
}

fetta_pagina fetta(const std::vector<double>& tempo, std::size_t pagina)
{
    const auto t = [&](long long i) { return tempo.at(static_cast<std::size_t>(i - 1)); };
    const long long N = static_cast<long long>(tempo.size());
    const long long primo = (static_cast<long long>(pagina) - 1) * campioni_per_pagina + 1;
    fetta_pagina f;
    f.primo = static_cast<int>(primo);
    if (primo + campioni_per_pagina <= N) {
        f.n = campioni_per_pagina;
        f.x_inizio = t(primo);
        f.x_fine = t(primo + campioni_per_pagina);
        return f;
    }
    f.n = static_cast<int>(N - primo);
    if (f.n > 0) {
        f.x_inizio = t(primo);
        f.x_fine = t(N);
    } else if (N >= 2) {
        f.x_inizio = t(N - 1);
        f.x_fine = t(N);
    }
    return f;
}

void grafico_accelerazione(const registrazione& r, const risposta& x, std::size_t pagina)
{
    imposta_spazi(1);
    const fetta_pagina f = fetta(r.tempo, pagina);
    apri_grafico("t", "a", colore_blu, f.x_inizio, x.acc.minimo, f.x_fine, x.acc.massimo);
    traccia_curva(f.n, curva_pagina(r.tempo, f), curva_pagina(r.acc_suolo, f), colore_blu);
}

void grafico_elastica(const registrazione& r, const risposta& x, std::size_t pagina)
{
    imposta_spazi(2);
    const fetta_pagina f = fetta(r.tempo, pagina);
    const vettore_curva tempi = curva_pagina(r.tempo, f);
    const vettore_curva elastiche = curva_pagina(x.forza_elastica, f);
    const vettore_curva accelerazioni = curva_pagina(r.acc_suolo, f);
    apri_grafico("t", "a", colore_blu, f.x_inizio, x.acc.minimo, f.x_fine, x.acc.massimo);
    traccia_curva(f.n, tempi, accelerazioni, colore_blu);
    secondo_asse_y(2, "N", colore_rosso, x.fel.minimo, x.fel.massimo);
    traccia_curva(f.n, tempi, elastiche, colore_rosso);
}

void grafico_forze(const registrazione& r, const risposta& x, std::size_t pagina)
{
    imposta_spazi(1);
    const fetta_pagina f = fetta(r.tempo, pagina);
    apri_grafico("t", "F[N]", colore_blu, f.x_inizio, x.forza_min, f.x_fine, x.forza_max);
    const vettore_curva tempi = curva_pagina(r.tempo, f);
    traccia_curva(f.n, tempi, curva_pagina(x.forza_inerzia, f), colore_blu);
    traccia_curva(f.n, tempi, curva_pagina(x.forza_elastica, f), colore_rosso);
    traccia_curva(f.n, tempi, curva_pagina(x.forza_viscosa, f), colore_verde);
    traccia_curva(f.n, tempi, curva_pagina(x.forza_sismica, f), colore_nero);
    didascalia("FORZE:blu=inerzia rosso=elastica,verde=viscosa,nero=sismica");
}

void grafico_spostamento(const registrazione& r, const risposta& x, std::size_t pagina)
{
    imposta_spazi(2);
    const fetta_pagina f = fetta(r.tempo, pagina);
    const vettore_curva tempi = curva_pagina(r.tempo, f);
    const vettore_curva spostamenti = curva_pagina(x.spostamento, f, 1000.0);
    const vettore_curva accelerazioni = curva_pagina(r.acc_suolo, f);
    apri_grafico("t", "a", colore_blu, f.x_inizio, x.acc.minimo, f.x_fine, x.acc.massimo);
    traccia_curva(f.n, tempi, accelerazioni, colore_blu);
    secondo_asse_y(2, "s[mm]", colore_rosso, x.spost.minimo * 1000.0, x.spost.massimo * 1000.0);
    traccia_curva(f.n, tempi, spostamenti, colore_rosso);
    didascalia("     FILE:" + r.origine.file);
}

void traccia_polilinea(const polilinea& c, int colore)
{
    const std::size_t n = c.x.size();
    for (std::size_t inizio = 0; inizio < n; inizio += capacita_curva - 1) {
        const std::size_t fine = std::min(n, inizio + capacita_curva);
        vettore_curva xs, ys;
        for (std::size_t i = inizio; i < fine; ++i) {
            xs[static_cast<int>(i - inizio) + 1] = c.x[i];
            ys[static_cast<int>(i - inizio) + 1] = c.y[i];
        }
        traccia_curva(static_cast<std::int32_t>(fine - inizio), xs, ys, static_cast<std::uint16_t>(colore));
        if (fine == n)
            break;
    }
}
