#include "finestre/grafici_aggiunti.h"

#include "core/energia.h"
#include "core/registrazione.h"
#include "core/schemi.h"
#include "core/spettro.h"
#include "finestre/stato_grafaria.h"
#include "finestre/stato_ondalia.h"
#include "grafici/grafico_schemi.h"
#include "grafici/grafico_spettro.h"

#include <cmath>
#include <memory>

namespace {

// Periods 0 and 300 from 0.02 s to the longest, evenly in logarithm.
std::vector<double> periodi_fino_a(double periodo_massimo)
{
    if (periodo_massimo == 4.0)
        return periodi_finestra();
    std::vector<double> periodi = periodi_log(0.02, periodo_massimo, 300);
    periodi.insert(periodi.begin(), 0.0);
    return periodi;
}

std::string titolo_di(const registrazione& r)
{
    std::string titolo = "FILE:" + std::filesystem::path(r.origine.file).filename().string();
    if (!r.origine.stazione.empty())
        titolo += "  " + r.origine.stazione;
    if (!r.origine.evento.empty())
        titolo += "  " + r.origine.evento;
    return titolo;
}

} // namespace

grafico_scelto scegli_spettro(const ultimo_calcolo& c, const impostazioni_spettro& s,
                              const std::filesystem::path& cartella_reticolo)
{
    auto d = std::make_shared<dati_grafico_spettro>();
    d->s = calcola_spettro(c.r, periodi_fino_a(s.periodo_massimo), s.smorzamenti);
    d->titolo = titolo_di(c.r);
    d->oscillatore = oscillatore_da(c.p, c.x);
    d->periodo_massimo = s.periodo_massimo;
    grafico_scelto g;
    try {
        if (const std::optional<norma_scelta> n = norma_di(s, cartella_reticolo)) {
            d->norma = n->norma;
            d->nome_norma = n->nome;
        }
    } catch (const errore_parametri& e) {
        g.avviso = std::string("Spettro di norma non disegnato: ") + e.what();
    } catch (const errore_lettura& e) {
        g.avviso = std::string("Spettro di norma non disegnato: ") + e.what();
    }
    g.disegno = [d] { grafico_spettro(*d, Grafaria.pagina); };
    g.pagine = pagine_spettro;
    return g;
}

grafico_scelto scegli_confronto(const ultimo_calcolo& c)
{
    parametri esatto = c.p;
    esatto.schema = schema_integrazione::esatto;
    auto esatta = std::make_shared<risposta>(calcola(c.r, esatto));
    auto dati = std::make_shared<ultimo_calcolo>(c);
    const double omega_dt = std::sqrt(c.p.costante_elastica / c.p.massa) * passo_registrazione(c.r);
    grafico_scelto g;
    g.disegno = [dati, esatta, omega_dt] {
        grafico_confronto(dati->r, dati->x, *esatta, nome_schema(dati->p.schema), omega_dt, Grafaria.pagina);
    };
    g.pagine = pagine_per(c.r.num_punti());
    return g;
}

grafico_scelto scegli_energia(const ultimo_calcolo& c)
{
    auto r = std::make_shared<registrazione>(c.r);
    auto e = std::make_shared<energia>(calcola_energia(c.r, c.x, c.p));
    grafico_scelto g;
    g.disegno = [r, e] { grafico_energia(*r, *e, Grafaria.pagina); };
    g.pagine = pagine_per(c.r.num_punti());
    return g;
}
