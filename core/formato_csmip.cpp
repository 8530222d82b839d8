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
    std::size_t prima = 0;  // first line of the block
    std::size_t fine = 0;   // first line after it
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

std::vector<canale> canali_di(const std::vector<std::string_view>& righe)
{
    std::vector<canale> canali;
    std::size_t prima = 0;
    for (std::size_t k = 0; k <= righe.size(); ++k) {
        if (k < righe.size() && !inizia_con(righe[k], "/&"))
            continue;
        if (k > prima && !senza_spazi(righe[prima]).empty())
            canali.push_back({prima, k, componente_di(righe[prima])});
        prima = k + 1;
    }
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
        rifiuta(percorso, "ha " + std::to_string(canali.size()) + " canali: il canale " + std::to_string(richiesto) +
                              " non c'è.");
    return canali[static_cast<std::size_t>(richiesto) - 1];
}

// The first line of the channel that starts with `inizio`, or the channel's end.
std::size_t riga_che_inizia(const std::vector<std::string_view>& righe, const canale& c, std::string_view inizio)
{
    for (std::size_t k = c.prima; k < c.fine; ++k)
        if (inizia_con(senza_spazi(righe[k]), inizio))
            return k;
    return c.fine;
}

std::size_t riga_che_contiene(const std::vector<std::string_view>& righe, std::size_t da, std::size_t fine,
                              std::string_view testo)
{
    for (std::size_t k = da; k < fine; ++k)
        if (contiene(righe[k], testo))
            return k;
    return fine;
}

void leggi_origine(const std::vector<std::string_view>& righe, const canale& c, origine_registrazione& origine)
{
    origine.componente = c.componente;
    const std::size_t data = riga_che_inizia(righe, c, "Rcrd of");
    if (data < c.fine)
        origine.data = fino_a_due_spazi(dopo(righe[data], "Rcrd of"));
    // The line after the station's number and coordinates holds its name.
    const std::size_t stazione = riga_che_inizia(righe, c, "Station");
    if (stazione + 1 < c.fine)
        origine.stazione = fino_a_due_spazi(righe[stazione + 1]);
    const std::size_t picco = riga_che_inizia(righe, c, "Peak acceleration");
    if (picco < c.fine)
        origine.pga_dichiarata =
            numero_in_testa(dopo(righe[picco], "=")).value_or(std::numeric_limits<double>::quiet_NaN());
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
    const auto righe = righe_di(contenuto);
    if (!righe.empty() && inizia_con(righe[0], "Response"))
        rifiuta_spettro(percorso);
    const auto canali = canali_di(righe);
    const canale& c = scelto(percorso, canali, opzioni.canale);

    const std::size_t k = riga_che_contiene(righe, c.prima, c.fine, "points of accel data");
    if (k == c.fine)
        rifiuta(percorso, "non contiene accelerazioni nel canale " + std::string(c.componente) + ".");
    const std::string_view dati = righe[k];
    const auto dichiarati = conteggio(numero_in_testa(dati));
    const auto campi = formato_fortran(dati);
    const std::string_view unita = prima_parola(dopo(dati, ", in "));
    if (!dichiarati || !campi)
        rifiuta_riga(percorso, k + 1, "manca il numero o il formato delle accelerazioni.");
    const double divisore = divisore_o_rifiuta(percorso, unita);

    const std::size_t fine = riga_che_contiene(righe, k + 1, c.fine, "points of");
    auto valori = numeri_a_campi(percorso, righe, k + 1, fine, *campi, *dichiarati);
    const double passo = numero_in_testa(dopo(dati, "spaced at")).value_or(0.0);
    registrazione r = registrazione_da(percorso, std::move(valori), passo, divisore);
    leggi_origine(righe, c, r.origine);
    r.origine.unita = unita;
    return r;
}

} // namespace

std::vector<std::string> componenti_csmip(std::string_view contenuto)
{
    std::vector<std::string> componenti;
    for (const canale& c : canali_di(righe_di(contenuto)))
        componenti.emplace_back(c.componente);
    return componenti;
}

const formato_registrazione formato_csmip{"CSMIP V2", &riconosce, &leggi};
