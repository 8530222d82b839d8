#include "core/testi.h"

#include "core/energia.h"
#include "core/formato.h"

namespace {

void aggiungi_riga(std::string& testo, std::string_view riga)
{
    testo += '\n';
    testo += riga;
}

void aggiungi_riga_tabella(std::string& testo, const registrazione& r, const risposta& x, std::size_t i)
{
    testo += '\n';
    aggiungi_fisso(testo, r.tempo[i], 9, 3);
    aggiungi_fisso(testo, r.acc_suolo[i], 9, 3);
    aggiungi_fisso(testo, x.y[i] * 1000, 9, 3);
    aggiungi_fisso(testo, x.v[i], 9, 3);
    aggiungi_fisso(testo, x.forza_inerzia[i], 9, 0);
    aggiungi_fisso(testo, x.forza_elastica[i], 9, 0);
    aggiungi_fisso(testo, x.forza_viscosa[i], 9, 0);
    aggiungi_fisso(testo, x.forza_sismica[i], 9, 0);
    aggiungi_fisso(testo, x.residuo[i], 9, 1);
}

std::string riga_estremo(std::string_view etichetta, double t, double valore, int decimali)
{
    return std::string(etichetta) + formato_fisso(t, 9, 3) + "]=" + formato_fisso(valore, 9, decimali);
}

std::string riga_massimo(std::string_view etichetta, const estremi& e, double scala, int decimali)
{
    return riga_estremo(etichetta, e.t_massimo, e.massimo * scala, decimali);
}

std::string riga_minimo(std::string_view etichetta, const estremi& e, double scala, int decimali)
{
    return riga_estremo(etichetta, e.t_minimo, e.minimo * scala, decimali);
}

} // namespace

std::string tabella_moto(const registrazione& r, const risposta& x, const ascolto_avanzamento& avanzamento)
{
    constexpr std::size_t larghezza_riga = 9 * 9 + 1;
    const std::size_t righe = 2 + x.esaminati + x.esaminati / 36;
    std::string tabella;
    tabella.reserve(r.origine.file.size() + righe * larghezza_riga);
    tabella += "file:";
    tabella += r.origine.file;
    aggiungi_riga(tabella, intestazione_colonne);
    tappe_avanzamento tappe(avanzamento, x.esaminati);
    for (std::size_t i = 0, tappa = tappe.prima(); i < x.esaminati; ++i) {
        if (i == tappa)
            tappa = tappe.chiedi(i);
        if ((i + 1) % 36 == 0)
            aggiungi_riga(tabella, intestazione_colonne);
        if (x.calcolato[i])
            aggiungi_riga_tabella(tabella, r, x, i);
    }
    return tabella;
}

std::vector<std::string> righe_riepilogo(const registrazione& r, const risposta& x)
{
    return {
        "numero punti:" + formato_intero(static_cast<long long>(r.num_punti()), 5) + " tempo max:" +
            formato_fisso(x.tempo_max, 9, 3),
        riga_massimo("max accelerazione [t=", x.acc, 1, 4),
        riga_minimo("min accelerazione [t=", x.acc, 1, 4),
        riga_massimo("max forza elastica[t=", x.fel, 1, 0),
        riga_minimo("min forza elastica[t=", x.fel, 1, 0),
        riga_massimo("max forza inerzia [t=", x.fin, 1, 0),
        riga_minimo("min forza inerzia [t=", x.fin, 1, 0),
        riga_massimo("max forza viscosa [t=", x.fvis, 1, 0),
        riga_minimo("min forza viscosa [t=", x.fvis, 1, 0),
        riga_massimo("max spostamento[mm][t=", x.spost, 1000, 1),
        riga_minimo("min spostamento[mm][t=", x.spost, 1000, 1),
        riga_massimo("max velocità       [t=", x.vel, 1, 3),
        riga_minimo("min velocità       [t=", x.vel, 1, 3),
        "lavoro  =" + formato_fisso(x.lavoro, 9, 3),
        "lavoro +=" + formato_fisso(x.lavoro_piu, 9, 3),
        "lavoro -=" + formato_fisso(x.lavoro_meno, 9, 3),
    };
}

std::vector<std::string> righe_snervamento(const registrazione& r, const risposta& x, const parametri& p)
{
    if (!x.snervamento)
        return {};
    const esito_snervamento& s = *x.snervamento;
    const energia e = calcola_energia(r, x, p);
    std::vector<std::string> righe{
        "legame " + std::string(nome_legame(p.molla.tipo)) + ": Fy = " + formato_fisso(s.forza_snervamento, 0, 1) +
            " N, uy = " + formato_fisso(s.spostamento_snervamento * 1000, 0, 3) + " mm, alfa = " +
            formato_fisso(p.molla.incrudimento, 0, 3)};
    if (s.forza_elastica > 0.0)
        righe.push_back("F0 elastica = " + formato_fisso(s.forza_elastica, 0, 1) + " N, R = F0/Fy = " +
                        formato_fisso(s.forza_elastica / s.forza_snervamento, 0, 3));
    righe.push_back("duttilità mu      =" + formato_fisso(s.duttilita, 9, 3));
    righe.push_back("escursioni plast. =" + formato_intero(static_cast<long long>(s.escursioni), 9));
    righe.push_back("spost. residuo[mm]=" + formato_fisso(s.spostamento_residuo * 1000, 9, 3));
    righe.push_back("energia Ey [J]    =" + formato_fisso(e.isteretica.empty() ? 0.0 : e.isteretica.back(), 9, 3));
    righe.push_back("energia Ei [J]    =" + formato_fisso(e.ingresso.empty() ? 0.0 : e.ingresso.back(), 9, 3));
    return righe;
}
