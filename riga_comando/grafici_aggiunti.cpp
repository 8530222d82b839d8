/*
 * Builds the drawing functions for the grafico command. Graph numbers within the window's own
 * routines reuse those routines, and the five numbers after them map in order onto
 * disegni_aggiunti. Each builder computes what its graph needs once (a spectrum, the exact
 * response, the energy) and keeps it in a shared_ptr captured by the returned function, so every
 * page reuses it. The record and the response are captured by reference.
 */
#include "riga_comando/grafici_aggiunti.h"

#include "core/energia.h"
#include "core/schemi.h"
#include "core/spettro.h"
#include "grafici/grafico_schemi.h"
#include "grafici/grafico_snervamento.h"
#include "grafici/grafico_spettro.h"
#include "riga_comando/comune.h"

#include <filesystem>
#include <memory>

namespace {

using disegno = std::function<void(std::size_t)>;

// The curve the oscillator's mark belongs on: its own damping, when the
// spectrum has one for it.
disegno disegno_spettro(const registrazione& dati, const risposta& x, const parametri& p)
{
    auto d = std::make_shared<dati_grafico_spettro>();
    d->oscillatore = oscillatore_da(p, x);
    const double xi = d->oscillatore->smorzamento;
    // Without stiffness, or at or beyond critical damping, the curve is taken at 5 %; with k > 0
    // and ξ = 0.02 it is taken at 0.02.
    const double smorzamento = p.costante_elastica > 0.0 && xi < 1.0 ? xi : 0.05;
    d->s = calcola_spettro(dati, periodi_finestra(), std::vector<double>{smorzamento});
    d->titolo = std::filesystem::path(dati.origine.file).filename().string();
    return [d](std::size_t pagina) { grafico_spettro(*d, pagina); };
}

disegno disegno_confronto(const registrazione& dati, const risposta& x, const parametri& p)
{
    parametri esatto = p;
    esatto.schema = schema_integrazione::esatto;
    // The exact response is computed once here, and every page drawn later uses it.
    auto esatta = std::make_shared<const risposta>(calcola(dati, esatto));
    const double omega_dt = verdetto_di(dati, p, p.schema).omega_dt;
    return [&dati, &x, esatta, nome = nome_schema(p.schema), omega_dt](std::size_t pagina) {
        grafico_confronto(dati, x, *esatta, nome, omega_dt, pagina);
    };
}

disegno disegno_energia(const registrazione& dati, const risposta& x, const parametri& p)
{
    auto e = std::make_shared<const energia>(calcola_energia(dati, x, p));
    return [&dati, e](std::size_t pagina) { grafico_energia(dati, *e, pagina); };
}

void richiedi_snervamento(const risposta& x)
{
    if (!x.snervamento)
        throw errore_comando("questo grafico vale per un legame che snerva: --legame elastoplastico, bilineare o "
                             "clough");
}

disegno disegno_ciclo(const registrazione&, const risposta& x, const parametri& p)
{
    richiedi_snervamento(x);
    return [&x, p](std::size_t) { grafico_ciclo_isteretico(x, p); };
}

disegno disegno_spostamento_snervamento(const registrazione& dati, const risposta& x, const parametri&)
{
    richiedi_snervamento(x);
    return [&dati, &x](std::size_t pagina) { grafico_spostamento_snervamento(dati, x, pagina); };
}

constexpr std::array<disegno (*)(const registrazione&, const risposta&, const parametri&), 5> disegni_aggiunti = {
    disegno_spettro, disegno_confronto, disegno_energia, disegno_ciclo, disegno_spostamento_snervamento};
// Keeps the builders and their labels the same length, so each label has a builder.
static_assert(disegni_aggiunti.size() == voci_grafici_aggiunti.size());

} // namespace

std::size_t pagine_grafico(int n, const registrazione& dati)
{
    // The spectrum has a fixed number of pages and the hysteresis loop has one; every other graph
    // is paged by its number of samples.
    return n == grafico_spettro_di_risposta ? pagine_spettro
           : n == grafico_ciclo_isteretico_n ? 1
                                             : pagine_per(dati.num_punti());
}

std::function<void(std::size_t)> disegno_grafico(int n, const registrazione& dati, const risposta& x,
                                                 const parametri& p)
{
    // n counts from 1. For n = 0 the unsigned index wraps to a huge value and at() throws
    // std::out_of_range, as it does for any n past numero_grafici.
    const auto i = static_cast<std::size_t>(n - 1);
    if (i < routine_grafici.size())
        return [&dati, &x, routine = routine_grafici[i]](std::size_t pagina) { routine(dati, x, pagina); };
    return disegni_aggiunti.at(i - routine_grafici.size())(dati, x, p);
}
