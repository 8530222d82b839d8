#include "riga_comando/grafici_aggiunti.h"

#include "core/energia.h"
#include "core/schemi.h"
#include "core/spettro.h"
#include "grafici/grafico_schemi.h"
#include "grafici/grafico_spettro.h"
#include "grafici/grafici_moto.h"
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
    const double smorzamento = p.costante_elastica > 0.0 && xi < 1.0 ? xi : 0.05;
    d->s = calcola_spettro(dati, periodi_finestra(), std::vector<double>{smorzamento});
    d->titolo = std::filesystem::path(dati.origine.file).filename().string();
    return [d](std::size_t pagina) { grafico_spettro(*d, pagina); };
}

disegno disegno_confronto(const registrazione& dati, const risposta& x, const parametri& p)
{
    parametri esatto = p;
    esatto.schema = schema_integrazione::esatto;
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

disegno disegno_moto_suolo(const registrazione& dati, const risposta&, const parametri&)
{
    auto m = std::make_shared<const moto_suolo>(integra_moto(dati));
    return [&dati, m](std::size_t pagina) { grafico_velocita_spostamento(dati, *m, pagina); };
}

disegno disegno_fourier(const registrazione& dati, const risposta&, const parametri&)
{
    auto d = std::make_shared<dati_grafico_fourier>();
    d->s = calcola_fourier(dati);
    d->lisce = liscia_konno_ohmachi(d->s, d->banda);
    d->titolo = std::filesystem::path(dati.origine.file).filename().string();
    d->elaborazione = dati.origine.elaborazione;
    return [d](std::size_t) { grafico_fourier(*d); };
}

disegno disegno_arias(const registrazione& dati, const risposta&, const parametri&)
{
    auto husid = std::make_shared<const std::vector<double>>(curva_husid(dati));
    auto p = std::make_shared<const parametri_moto>(calcola_parametri_moto(dati));
    return [&dati, husid, p](std::size_t) { grafico_arias(dati, *husid, *p); };
}

constexpr std::array<disegno (*)(const registrazione&, const risposta&, const parametri&), 6> disegni_aggiunti = {
    disegno_spettro, disegno_confronto, disegno_energia, disegno_moto_suolo, disegno_fourier, disegno_arias};
static_assert(disegni_aggiunti.size() == voci_grafici_aggiunti.size());

} // namespace

std::size_t pagine_grafico(int n, const registrazione& dati)
{
    if (n == grafico_spettro_di_risposta)
        return pagine_spettro;
    return n > grafico_moto_suolo ? 1 : pagine_per(dati.num_punti());
}

std::function<void(std::size_t)> disegno_grafico(int n, const registrazione& dati, const risposta& x,
                                                 const parametri& p)
{
    const auto i = static_cast<std::size_t>(n - 1);
    if (i < routine_grafici.size())
        return [&dati, &x, routine = routine_grafici[i]](std::size_t pagina) { routine(dati, x, pagina); };
    return disegni_aggiunti.at(i - routine_grafici.size())(dati, x, p);
}
