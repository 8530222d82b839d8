// CSMIP / DMG corrected records (.V2): one block a channel, each closed by a line
// starting with "/&": text, integer and real headers, then acceleration, velocity and
// displacement, each after a line such as
//   7500 points of accel data equally spaced at  .010 sec, in cm/sec2. (8f10.6)
#include "core/formati.h"
#include "core/lettura_testo.h"

#include <algorithm>
#include <limits>

namespace {

struct canale {
    righe_testo righe;  // the lines of the block
    std::string_view componente;
};

// "Corrected accelerogram   58667-L2866-14236.52       Chan  1:  H1         from"
std::string_view componente_di(std::string_view titolo)
{
    return fino_a_due_spazi(dopo(dopo(titolo, "Chan"), ":"));
}

bool verticale(std::string_view componente)
{
    return inizia_con(componente, "up") || inizia_con(componente, "down") || inizia_con(componente, "vert");
}

bool chiude_canale(std::string_view riga) { return inizia_con(riga, "/&"); }

std::vector<canale> canali_di(std::string_view contenuto)
{
    std::vector<canale> canali;
    righe_testo righe(contenuto);
    do {
        const righe_testo blocco = righe.fino_a(chiude_canale);
        righe_testo titolo = blocco;
        if (const auto riga = titolo.prossima(); riga && !senza_spazi(*riga).empty())
            canali.push_back({blocco, componente_di(*riga)});
    } while (righe.prossima());
    return canali;
}

// The channel asked for (1-based), or with 0 the first horizontal one.
const canale& scelto(const std::string& percorso, const std::vector<canale>& canali, int richiesto)
{
    if (canali.empty())
        rifiuta(percorso, "non contiene canali.");
    if (richiesto == 0) {
        const auto orizzontale = std::ranges::find_if(canali, [](const canale& c) { return !verticale(c.componente); });
        return orizzontale == canali.end() ? canali.front() : *orizzontale;
    }
    if (richiesto < 0 || static_cast<std::size_t>(richiesto) > canali.size())
        rifiuta(percorso, (canali.size() == 1 ? std::string("ha un solo canale")
                                               : "ha " + std::to_string(canali.size()) + " canali") +
                              ": il canale " + std::to_string(richiesto) + " non c'è.");
    return canali[static_cast<std::size_t>(richiesto) - 1];
}

// The first of the lines that starts with `inizio`, blanks aside; righe moves past it.
std::optional<std::string_view> riga_che_inizia(righe_testo& righe, std::string_view inizio)
{
    while (const auto riga = righe.prossima())
        if (inizia_con(senza_spazi(*riga), inizio))
            return riga;
    return std::nullopt;
}

bool dice_punti_di(std::string_view riga) { return contiene(riga, "points of"); }
bool dice_accelerazioni(std::string_view riga) { return contiene(riga, "points of accel data"); }

void leggi_origine(const canale& c, origine_registrazione& origine)
{
    origine.componente = c.componente;
    righe_testo righe = c.righe;
    if (const auto data = riga_che_inizia(righe, "Rcrd of"))
        origine.data = fino_a_due_spazi(dopo(*data, "Rcrd of"));
    // The line after the station's number and coordinates holds its name.
    righe = c.righe;
    if (riga_che_inizia(righe, "Station"))
        if (const auto nome = righe.prossima())
            origine.stazione = fino_a_due_spazi(*nome);
    righe = c.righe;
    if (const auto picco = riga_che_inizia(righe, "Peak acceleration"))
        origine.pga_dichiarata =
            numero_in_testa(dopo(*picco, "=")).value_or(std::numeric_limits<double>::quiet_NaN());
}

bool riconosce(std::string_view contenuto)
{
    const auto righe = righe_di(contenuto, 2);
    if (righe.empty() || contiene(righe[0], "(Format v"))
        return false;
    return inizia_con(righe[0], "Corrected accelerogram") ||
           (righe.size() == 2 && inizia_con(righe[0], "Response") && inizia_con(righe[1], "Corrected accelerogram"));
}

registrazione leggi(const std::string& percorso, std::string_view contenuto, const opzioni_lettura& opzioni)
{
    const auto testa = righe_di(contenuto, 1);
    if (!testa.empty() && inizia_con(testa[0], "Response"))
        rifiuta_spettro(percorso);
    const auto canali = canali_di(contenuto);
    const canale& c = scelto(percorso, canali, opzioni.canale);

    righe_testo righe = c.righe;
    righe.fino_a(dice_accelerazioni);
    const auto dati = righe.prossima();
    if (!dati)
        rifiuta(percorso, "non contiene accelerazioni nel canale " + citazione(c.componente) + ".");
    const auto dichiarati = conteggio(numero_in_testa(*dati));
    const auto campi = formato_fortran(*dati);
    const std::string_view unita = prima_parola(dopo(*dati, ", in "));
    if (!dichiarati || !campi)
        rifiuta_riga(percorso, righe.numero(), "manca il numero o il formato delle accelerazioni.");
    const double divisore = divisore_o_rifiuta(percorso, unita);

    auto valori = numeri_a_campi(percorso, righe.fino_a(dice_punti_di), *campi, *dichiarati, esponente::e_o_d);
    const double passo = numero_in_testa(dopo(*dati, "spaced at")).value_or(0.0);
    registrazione r = registrazione_da(percorso, std::move(valori), passo, divisore);
    leggi_origine(c, r.origine);
    r.origine.unita = unita;
    return r;
}

} // namespace

std::vector<std::string> componenti_csmip(std::string_view contenuto)
{
    std::vector<std::string> componenti;
    for (const canale& c : canali_di(contenuto))
        componenti.emplace_back(c.componente);
    return componenti;
}

const formato_registrazione formato_csmip{"CSMIP V2", &riconosce, &leggi};
