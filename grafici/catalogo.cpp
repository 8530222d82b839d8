/*
 * The catalogue of graphs: a fixed table of entries, each with its number, its name, what it is
 * drawn from, its page count for a session, and the functions that draw one page alone or with a
 * kept run in grey. catalogo_grafici hands out the table and grafico_numero finds one entry in it.
 * perche_no says why an entry cannot be drawn for a session. prepara_grafico computes, with
 * progress, what an entry's pages later read from the session. The drawing functions dereference
 * the session's computed response, spectra and frame without checking, so those results must
 * already be in place when a page is drawn.
 */
#include "grafici/catalogo.h"

#include "core/energia.h"
#include "core/errore_lettura.h"
#include "core/fourier.h"
#include "core/spettri_norma.h"
#include "grafici/grafici.h"
#include "grafici/grafici_moto.h"
#include "grafici/grafico_schemi.h"
#include "grafici/grafico_snervamento.h"
#include "grafici/grafico_spettro.h"
#include "grafici/grafico_telaio.h"
#include "plot/errori.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

namespace {

// A time graph's page count comes from the record's number of points through pagine_per; the
// spectrum always has the fixed count pagine_spettro.
std::size_t pagine_registrazione(const sessione& s) { return pagine_per(s.dati().num_punti()); }
std::size_t pagine_dello_spettro(const sessione&) { return pagine_spettro; }

// Adapts a time-graph routine, which takes the record and the response, to the catalogue's
// signature, which takes the session.
template <routine_grafico routine>
void nel_tempo(const sessione& s, std::size_t pagina)
{
    routine(s.dati(), *s.risposta_calcolata(), pagina);
}

// The record file's name without its folder, then the station and the event, each after two spaces
// and only when not empty; file "dati/a.txt" with station "X" and no event gives "FILE:a.txt  X".
std::string titolo_spettro(const registrazione& r)
{
    std::string titolo = "FILE:" + std::filesystem::path(r.origine.file).filename().string();
    if (!r.origine.stazione.empty())
        titolo += "  " + r.origine.stazione;
    if (!r.origine.evento.empty())
        titolo += "  " + r.origine.evento;
    return titolo;
}

template <routine_con_fissata routine>
void nel_tempo_con_fissata(const sessione& s, const risposta_fissata& fissata, std::size_t pagina)
{
    routine(s.dati(), *s.risposta_calcolata(), fissata, pagina);
}

// The spectrum comes from s.spettro_calcolato(), which prepara_grafico fills when usa_spettro is
// set. The session's oscillator is marked with its computed response, and the code spectrum is
// added only when the session has one.
dati_grafico_spettro dati_spettro(const sessione& s)
{
    dati_grafico_spettro d;
    d.s = *s.spettro_calcolato();
    d.titolo = titolo_spettro(s.dati());
    d.oscillatore = oscillatore_da(s.oscillatore(), *s.risposta_calcolata());
    d.periodo_massimo = s.spettro_scelto().periodo_massimo;
    if (s.norma()) {
        d.norma = s.norma()->valori;
        d.nome_norma = s.norma()->nome;
    }
    return d;
}

void spettro_di_risposta(const sessione& s, std::size_t pagina) { grafico_spettro(dati_spettro(s), pagina); }

// The same page, with the kept run's oscillator marked as well.
void spettro_con_fissata(const sessione& s, const risposta_fissata& fissata, std::size_t pagina)
{
    dati_grafico_spettro d = dati_spettro(s);
    d.fissato = oscillatore_da(fissata.p, fissata.x);
    grafico_spettro(d, pagina);
}

// What a page cannot compute for its record (steps not uniform, accelerations out of
// scale) or for its oscillator (what a scheme refuses) is said as a page that cannot be drawn.
template <typename Calcolo>
decltype(auto) per_la_pagina(Calcolo calcolo)
{
    // Only these three exception types become errore_pagina; any other passes through unchanged.
    // decltype(auto) returns a reference when calcolo does, as the exact-response lambdas do.
    try {
        return calcolo();
    } catch (const errore_lettura& e) {
        throw errore_pagina(e.what());
    } catch (const errore_parametri& e) {
        throw errore_pagina(e.what());
    } catch (const std::invalid_argument& e) {
        throw errore_pagina(e.what());
    }
}

void confronto_con_esatta(const sessione& s, std::size_t pagina, const risposta_fissata* fissata)
{
    // The exact response can be refused for the record or the scheme; that refusal becomes a page
    // that cannot be drawn. The omega_dt shown is the verdict for the oscillator's own scheme.
    const risposta& esatta = per_la_pagina([&]() -> const risposta& { return s.risposta_esatta(); });
    const parametri& p = s.oscillatore();
    grafico_confronto(s.dati(), *s.risposta_calcolata(), esatta, nome_schema(p.schema),
                      verdetto_di(s.dati(), p, p.schema).omega_dt, pagina, fissata);
}

// Runs as the entry's prepara_pagine, so the exact response is computed under the progress
// listener before any page asks for it without one.
void esatta_in_anticipo(const sessione& s, const ascolto_avanzamento& avanzamento)
{
    // What cannot be computed is left for the first page to say, as a page that cannot be drawn.
    try {
        per_la_pagina([&]() -> const risposta& { return s.risposta_esatta(avanzamento); });
    } catch (const errore_pagina&) {
    }
}

// Nothing is caught here, so a failure of the energy computation reaches the caller of
// prepara_grafico.
void energia_in_anticipo(const sessione& s, const ascolto_avanzamento& avanzamento)
{
    s.energia_della_risposta(avanzamento);
}

// Reads the energy without a listener; the page relies on energia_in_anticipo having run first
// through prepara_pagine.
void energia_nel_tempo(const sessione& s, std::size_t pagina, const risposta_fissata* fissata)
{
    const risposta& x = *s.risposta_calcolata();
    grafico_energia(s.dati(), x, s.energia_della_risposta(), pagina, fissata);
}

void spostamento_e_snervamento(const sessione& s, std::size_t pagina, const risposta_fissata* fissata)
{
    grafico_spostamento_snervamento(s.dati(), *s.risposta_calcolata(), pagina, fissata);
}

// A graph drawn by `routine`, alone or with a kept run in grey.
template <void (*routine)(const sessione&, std::size_t, const risposta_fissata*)>
void da_sola(const sessione& s, std::size_t pagina)
{
    routine(s, pagina, nullptr);
}

template <void (*routine)(const sessione&, std::size_t, const risposta_fissata*)>
void con_la_fissata(const sessione& s, const risposta_fissata& fissata, std::size_t pagina)
{
    // A null kept run is how da_sola asks the same routine to draw the page alone.
    routine(s, pagina, &fissata);
}

void moto_del_suolo(const sessione& s, std::size_t pagina)
{
    // Velocity and displacement are integrated from the record on each drawing, removing the drift
    // only when the record's processing asks for it.
    grafico_velocita_spostamento(s.dati(), integra_moto(s.dati(), s.elaborazione().togli_deriva), pagina);
}

std::size_t una_pagina(const sessione&) { return 1; }

// A single page holding the whole cycle, so the page index is ignored.
void ciclo_isteretico(const sessione& s, std::size_t) { grafico_ciclo_isteretico(*s.risposta_calcolata()); }

std::size_t pagine_della_duttilita(const sessione&) { return pagine_duttilita; }

// Like the response spectrum page, but without an oscillator and with the q of the chosen
// ductility; it needs spettro_duttilita_calcolato, filled by prepara_grafico when usa_duttilita is
// set.
void spettro_a_duttilita_costante(const sessione& s, std::size_t pagina)
{
    dati_grafico_duttilita d;
    d.s = *s.spettro_duttilita_calcolato();
    d.titolo = titolo_spettro(s.dati());
    if (s.norma()) {
        d.norma = s.norma()->valori;
        d.nome_norma = s.norma()->nome;
    }
    d.q = s.duttilita_scelta().q;
    grafico_duttilita(d, pagina);
}

// Computed at drawing time rather than in prepara_grafico; the smoothing uses the band already set
// in d, and the title is the file name only.
void spettro_di_fourier(const sessione& s, std::size_t)
{
    dati_grafico_fourier d;
    d.s = per_la_pagina([&] { return calcola_fourier(s.dati()); });
    d.lisce = liscia_konno_ohmachi(d.s, d.banda);
    d.titolo = std::filesystem::path(s.dati().origine.file).filename().string();
    d.elaborazione = s.dati().origine.elaborazione;
    grafico_fourier(d);
}

void intensita_di_arias(const sessione& s, std::size_t)
{
    // The Husid curve is computed once and reused for the durations; each step turns a refusal
    // into a page that cannot be drawn.
    const curva_di_husid husid = per_la_pagina([&] { return curva_husid(s.dati()); });
    grafico_arias(s.dati(), husid.frazioni, per_la_pagina([&] { return calcola_durate_arias(s.dati(), husid); }));
}

// Frame entries need a computed frame, since it is dereferenced unchecked.
const calcolo_telaio& telaio_di(const sessione& s) { return *s.telaio_calcolato(); }

std::size_t pagine_modi_telaio(const sessione& s) { return pagine_modi(telaio_di(s).modi); }
void modi_del_telaio(const sessione& s, std::size_t pagina) { grafico_modo(telaio_di(s).modi, pagina); }

// One page when there is a time-history or spectral analysis, none otherwise.
std::size_t pagine_inviluppo(const sessione& s)
{
    const calcolo_telaio& c = telaio_di(s);
    return c.storia || c.spettrale ? 1 : 0;
}
// The two envelope pages draw the same envelopes, told apart only by the second argument.
void inviluppo_spostamenti(const sessione& s, std::size_t) { grafico_inviluppi(inviluppi_di(telaio_di(s)), 1); }
void inviluppo_drift(const sessione& s, std::size_t) { grafico_inviluppi(inviluppi_di(telaio_di(s)), 2); }

// The base shear exists only with a time history, and its pages follow the number of its time
// points.
std::size_t pagine_taglio_base(const sessione& s)
{
    const calcolo_telaio& c = telaio_di(s);
    return c.storia ? pagine_per(c.storia->tempo.size()) : 0;
}
void taglio_base(const sessione& s, std::size_t pagina) { grafico_taglio_base(*telaio_di(s).storia, pagina); }

// Numbers skip 11, so an entry's position is not its number; look entries up with grafico_numero.
// Entries 8, 10 and 12 to 18 have no disegna_con_fissata and so cannot draw a kept run.
// usa_spettro, usa_duttilita and prepara_pagine drive prepara_grafico, and usa_snervamento drives
// perche_no.
constexpr std::array<voce_grafico, 17> catalogo{{
    {.numero = 1, .nome = "accelerazione sismica", .di_cosa = di_registrazione,
     .pagine = pagine_registrazione, .disegna = nel_tempo<grafico_accelerazione>,
     .disegna_con_fissata = nel_tempo_con_fissata<grafico_accelerazione>},
    {.numero = 2, .nome = "forza elastica ed accelerazione sismica", .di_cosa = di_registrazione,
     .pagine = pagine_registrazione, .disegna = nel_tempo<grafico_elastica>,
     .disegna_con_fissata = nel_tempo_con_fissata<grafico_elastica>},
    {.numero = 3, .nome = "tutte le forze", .di_cosa = di_registrazione,
     .pagine = pagine_registrazione, .disegna = nel_tempo<grafico_forze>,
     .disegna_con_fissata = nel_tempo_con_fissata<grafico_forze>},
    {.numero = 4, .nome = "accelerazione spostamento", .di_cosa = di_registrazione,
     .pagine = pagine_registrazione, .disegna = nel_tempo<grafico_spostamento>,
     .disegna_con_fissata = nel_tempo_con_fissata<grafico_spostamento>},
    {.numero = 5, .nome = "spettro di risposta", .di_cosa = "lo spettro", .usa_spettro = true,
     .pagine = pagine_dello_spettro, .disegna = spettro_di_risposta, .disegna_con_fissata = spettro_con_fissata},
    {.numero = 6, .nome = "schema contro soluzione esatta", .di_cosa = di_registrazione,
     .pagine = pagine_registrazione, .disegna = da_sola<confronto_con_esatta>,
     .disegna_con_fissata = con_la_fissata<confronto_con_esatta>, .prepara_pagine = esatta_in_anticipo},
    {.numero = 7, .nome = "bilancio energetico", .di_cosa = di_registrazione,
     .pagine = pagine_registrazione, .disegna = da_sola<energia_nel_tempo>,
     .disegna_con_fissata = con_la_fissata<energia_nel_tempo>, .prepara_pagine = energia_in_anticipo},
    {.numero = 8, .nome = "ciclo isteretico", .di_cosa = "il ciclo",
     .pagine = una_pagina, .disegna = ciclo_isteretico, .usa_snervamento = true},
    {.numero = 9, .nome = "spostamento e snervamento", .di_cosa = di_registrazione,
     .pagine = pagine_registrazione, .disegna = da_sola<spostamento_e_snervamento>, .usa_snervamento = true,
     .disegna_con_fissata = con_la_fissata<spostamento_e_snervamento>},
    {.numero = 10, .nome = "spettro a duttilità costante", .di_cosa = "lo spettro a duttilità costante",
     .pagine = pagine_della_duttilita, .disegna = spettro_a_duttilita_costante, .usa_duttilita = true},
    {.numero = 12, .nome = "velocità e spostamento del suolo", .di_cosa = di_registrazione,
     .pagine = pagine_registrazione, .disegna = moto_del_suolo, .senza_oscillatore = true},
    {.numero = 13, .nome = "spettro di Fourier", .di_cosa = "lo spettro di Fourier",
     .pagine = una_pagina, .disegna = spettro_di_fourier, .senza_oscillatore = true},
    {.numero = 14, .nome = "intensità di Arias", .di_cosa = "la curva di Husid",
     .pagine = una_pagina, .disegna = intensita_di_arias, .senza_oscillatore = true},
    {.numero = 15, .nome = "telaio: forme modali", .di_cosa = "il telaio",
     .pagine = pagine_modi_telaio, .disegna = modi_del_telaio, .del_telaio = true},
    {.numero = 16, .nome = "telaio: spostamenti massimi dei piani", .di_cosa = "l'inviluppo",
     .pagine = pagine_inviluppo, .disegna = inviluppo_spostamenti, .del_telaio = true},
    {.numero = 17, .nome = "telaio: drift massimi di piano", .di_cosa = "l'inviluppo",
     .pagine = pagine_inviluppo, .disegna = inviluppo_drift, .del_telaio = true},
    {.numero = 18, .nome = "telaio: taglio alla base nel tempo", .di_cosa = di_registrazione,
     .pagine = pagine_taglio_base, .disegna = taglio_base, .del_telaio = true},
}};

} // namespace

std::span<const voce_grafico> catalogo_grafici() { return catalogo; }

// Only usa_snervamento is checked. The entry is refused when there is no computed response or the
// response has no yielding; "" means it can be drawn.
std::string perche_no(const voce_grafico& v, const sessione& s)
{
    if (v.usa_snervamento && !(s.risposta_calcolata() && s.risposta_calcolata()->snervamento))
        return "il grafico " + std::to_string(v.numero) + " (" + std::string(v.nome) +
               ") vale per un legame che snerva: elastoplastico, bilineare o clough";
    return {};
}

// The spectra come first, then the entry's own preparation. Each step reports to the same
// listener, and its failure stops the steps after it.
void prepara_grafico(sessione& s, const voce_grafico& v, const ascolto_avanzamento& avanzamento)
{
    if (v.usa_spettro)
        s.calcola_spettro(avanzamento);
    if (v.usa_duttilita)
        s.calcola_spettro_duttilita(avanzamento);
    if (v.prepara_pagine)
        v.prepara_pagine(s, avanzamento);
}

// Searches by the number field; a number that is not in the table, such as 11, gives nullptr.
const voce_grafico* grafico_numero(int n)
{
    const auto voce = std::ranges::find(catalogo, n, &voce_grafico::numero);
    return voce == catalogo.end() ? nullptr : &*voce;
}
