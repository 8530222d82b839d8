#include "grafici.h"

#include "Wgraf1g.h"
#include "Wgraf2g.h"
#include "stato_grafaria.h"
#include "stato_ondalia.h"

#include <string>

namespace {

constexpr int campioni_per_pagina = 1000;

fetta_pagina fetta_corrente() { return fetta(Grafaria.pagina, unit_ondalia.num_punti); }

// Entries 1 to n of a curve: sample primo + j of the series, times scala.
vettore_curva copia(const serie& s, const fetta_pagina& f, double scala = 1.0)
{
    vettore_curva v;
    for (int j = 1; j <= f.n; ++j)
        v[j] = s[f.primo + j] * scala;
    return v;
}

void imposta_spazi(std::uint8_t assi_y)
{
    Wgraf2g.spazio_assi_y = assi_y;
    Wgraf2g.spazio_righe = 0;
}

} // namespace

fetta_pagina fetta(std::uint16_t pagina, std::uint16_t num_punti)
{
    const auto& tempo = unit_ondalia.tempo;
    const int N = num_punti;
    fetta_pagina f;
    f.primo = (pagina - 1) * campioni_per_pagina + 1;
    if (f.primo + campioni_per_pagina <= N) {
        f.n = campioni_per_pagina;
        f.x_inizio = tempo[f.primo];
        f.x_fine = tempo[f.primo + campioni_per_pagina];
        return f;
    }
    f.n = N - f.primo;
    if (f.n > 0) {
        f.x_inizio = tempo[f.primo];
        f.x_fine = tempo[N];
    } else if (N >= 2) {
        f.x_inizio = tempo[N - 1];
        f.x_fine = tempo[N];
    }
    return f;
}

void grafico_accelerazione()
{
    const auto& u = unit_ondalia;
    imposta_spazi(1);
    const fetta_pagina f = fetta_corrente();
    apri_grafico("t", "a", colore_blu, f.x_inizio, u.acc_min, f.x_fine, u.acc_max);
    traccia_curva(f.n, copia(u.tempo, f), copia(u.acc_suolo, f), colore_blu);
}

void grafico_elastica()
{
    const auto& u = unit_ondalia;
    imposta_spazi(2);
    const fetta_pagina f = fetta_corrente();
    const vettore_curva tempi = copia(u.tempo, f);
    const vettore_curva elastiche = copia(u.forza_elastica, f);
    const vettore_curva accelerazioni = copia(u.acc_suolo, f);
    apri_grafico("t", "a", colore_blu, f.x_inizio, u.acc_min, f.x_fine, u.acc_max);
    traccia_curva(f.n, tempi, accelerazioni, colore_blu);
    secondo_asse_y(2, "N", colore_rosso, u.fel_min, u.fel_max);
    traccia_curva(f.n, tempi, elastiche, colore_rosso);
}

void grafico_forze()
{
    const auto& u = unit_ondalia;
    imposta_spazi(1);
    const fetta_pagina f = fetta_corrente();
    apri_grafico("t", "F[N]", colore_blu, f.x_inizio, u.forza_min, f.x_fine, u.forza_max);
    const vettore_curva tempi = copia(u.tempo, f);
    traccia_curva(f.n, tempi, copia(u.forza_inerzia, f), colore_blu);
    traccia_curva(f.n, tempi, copia(u.forza_elastica, f), colore_rosso);
    traccia_curva(f.n, tempi, copia(u.forza_viscosa, f), colore_verde);
    traccia_curva(f.n, tempi, copia(u.forza_sismica, f), colore_nero);
    didascalia("FORZE:blu=inerzia rosso=elastica,verde=viscosa,nero=sismica");
}

void grafico_spostamento()
{
    const auto& u = unit_ondalia;
    imposta_spazi(2);
    const fetta_pagina f = fetta_corrente();
    const vettore_curva tempi = copia(u.tempo, f);
    const vettore_curva spostamenti = copia(u.spostamento, f, 1000.0);
    const vettore_curva accelerazioni = copia(u.acc_suolo, f);
    apri_grafico("t", "a", colore_blu, f.x_inizio, u.acc_min, f.x_fine, u.acc_max);
    traccia_curva(f.n, tempi, accelerazioni, colore_blu);
    secondo_asse_y(2, "s[mm]", colore_rosso, u.y_min * 1000.0, u.y_max * 1000.0);
    traccia_curva(f.n, tempi, spostamenti, colore_rosso);
    didascalia("     FILE:" + u.file_accelerogramma);
}
