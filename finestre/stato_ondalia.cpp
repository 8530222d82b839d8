#include "finestre/stato_ondalia.h"

#include "finestre/stato_grafaria.h"

#include <utility>

stato_unit_ondalia unit_ondalia;

namespace {

// The series of unit_ondalia that the response fills, with their sources.
void copia_serie(stato_unit_ondalia& u, const risposta& x)
{
    for (serie* s : {&u.spostamento, &u.forza_inerzia, &u.forza_elastica, &u.forza_viscosa, &u.forza_sismica})
        s->almeno(x.esaminati);
    for (std::size_t i = 0; i < x.esaminati; ++i) {
        if (!x.calcolato[i])
            continue;
        u.spostamento[i + 1] = x.spostamento[i];
        u.forza_inerzia[i + 1] = x.forza_inerzia[i];
        u.forza_elastica[i + 1] = x.forza_elastica[i];
        u.forza_viscosa[i + 1] = x.forza_viscosa[i];
        u.forza_sismica[i + 1] = x.forza_sismica[i];
    }
}

// An extreme that never left 0 keeps the time it had: the unit's times are
// not cleared between computations.
void copia_estremi(const estremi& e, double& massimo, double& t_massimo, double& minimo, double& t_minimo)
{
    massimo = e.massimo;
    minimo = e.minimo;
    if (e.massimo != 0.0)
        t_massimo = e.t_massimo;
    if (e.minimo != 0.0)
        t_minimo = e.t_minimo;
}

void copia_risultati(stato_unit_ondalia& u, const risposta& x)
{
    copia_serie(u, x);
    copia_estremi(x.acc, u.acc_max, u.t_acc_max, u.acc_min, u.t_acc_min);
    copia_estremi(x.fel, u.fel_max, u.t_fel_max, u.fel_min, u.t_fel_min);
    copia_estremi(x.fin, u.fin_max, u.t_fin_max, u.fin_min, u.t_fin_min);
    copia_estremi(x.fvis, u.fvis_max, u.t_fvis_max, u.fvis_min, u.t_fvis_min);
    copia_estremi(x.spost, u.y_max, u.t_y_max, u.y_min, u.t_y_min);
    copia_estremi(x.vel, u.vel_max, u.t_vel_max, u.vel_min, u.t_vel_min);
    u.tempo_max = x.tempo_max;
    u.passo = x.passo;
    u.lavoro = x.lavoro;
    u.lavoro_piu = x.lavoro_piu;
    u.lavoro_meno = x.lavoro_meno;
    u.forza_max = x.forza_max;
    u.forza_min = x.forza_min;
    u.instabile = x.instabile;
    u.esaminati = x.esaminati;
}

} // namespace

void metti_registrazione(const registrazione& r)
{
    auto& u = unit_ondalia;
    const std::size_t n = r.num_punti();
    u.tempo.almeno(n);
    u.acc_suolo.almeno(n);
    for (std::size_t i = 0; i < n; ++i) {
        u.tempo[i + 1] = r.tempo[i];
        u.acc_suolo[i + 1] = r.acc_suolo[i];
    }
    u.num_punti = n;
    u.num_pagine = pagine_per(n);
    u.origine = r.origine;
    u.file_accelerogramma = r.origine.file;
    u.lavoro = 0.0;
}

void carica_registrazione(sessione& s, registrazione r, const opzioni_lettura& opzioni,
                          const std::optional<scelte_elaborazione>& elaborazione)
{
    s.carica(std::move(r), opzioni, elaborazione);
    metti_registrazione(s.dati());
}

std::string leggi_accelerogramma(sessione& s, const std::string& percorso, const opzioni_lettura& opzioni,
                                 const std::optional<scelte_elaborazione>& elaborazione)
{
    registrazione r = leggi_registrazione(percorso, opzioni);
    std::string avviso = r.avviso;
    carica_registrazione(s, std::move(r), opzioni, elaborazione);
    return avviso;
}

void carica_moto_libero(sessione& s, const scelta_moto_libero& scelta)
{
    s.scegli_moto_libero(scelta);
    metti_registrazione(s.dati());
}

std::optional<esito_calcolo> calcola_moto(sessione& s, const parametri& p)
{
    return calcola_moto(s, p, s.legame_scelto());
}

std::optional<esito_calcolo> calcola_moto(sessione& s, const parametri& p, const scelta_legame& l,
                                          const ascolto_avanzamento& avanzamento)
{
    if (!s.ha_registrazione())
        return std::nullopt;
    // The table of a long record takes longer than its response, and "Annulla" during it
    // must leave the session's response as it was too: it is written before the response is kept.
    esito_calcolo esito;
    const risposta& x = s.calcola(p, l, parte_di(avanzamento, 0.0, 0.25), [&](const risposta& nuova, const parametri& q) {
        esito.tabella = tabella_moto(s.dati(), nuova, parte_di(avanzamento, 0.25, 1.0));
        esito.riepilogo = righe_riepilogo(s.dati(), nuova);
        const std::vector<std::string> snervamento = righe_snervamento(s.dati(), nuova, q);
        esito.riepilogo.insert(esito.riepilogo.end(), snervamento.begin(), snervamento.end());
        esito.instabile = nuova.instabile;
    });
    auto& u = unit_ondalia;
    u.massa = p.massa;
    u.costante_elastica = p.costante_elastica;
    u.costante_viscosa = p.costante_viscosa;
    copia_risultati(u, x);
    Grafaria.pagina = 1;
    return esito;
}
