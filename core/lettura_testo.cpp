#include "core/lettura_testo.h"

#include "core/formato.h"
#include "core/numeri.h"
#include "core/unita.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

bool e_spazio(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool e_cifra(char c) { return c >= '0' && c <= '9'; }

char minuscola(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool uguali(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return minuscola(x) == minuscola(y); });
}

std::size_t salta_cifre(std::string_view t, std::size_t i)
{
    while (i < t.size() && e_cifra(t[i]))
        ++i;
    return i;
}

std::string citato(const std::string& percorso) { return "Il file \"" + percorso + "\""; }

} // namespace

std::vector<std::string_view> righe_di(std::string_view contenuto, std::size_t massimo)
{
    if (contenuto.starts_with(bom))
        contenuto.remove_prefix(bom.size());
    std::vector<std::string_view> righe;
    while (!contenuto.empty() && righe.size() < massimo) {
        const std::size_t fine = contenuto.find('\n');
        std::string_view riga = contenuto.substr(0, fine);
        if (riga.ends_with('\r'))
            riga.remove_suffix(1);
        righe.push_back(riga);
        contenuto.remove_prefix(fine == std::string_view::npos ? contenuto.size() : fine + 1);
    }
    return righe;
}

std::string_view senza_spazi(std::string_view testo)
{
    while (!testo.empty() && e_spazio(testo.front()))
        testo.remove_prefix(1);
    while (!testo.empty() && e_spazio(testo.back()))
        testo.remove_suffix(1);
    return testo;
}

bool inizia_con(std::string_view testo, std::string_view prefisso)
{
    return testo.size() >= prefisso.size() && uguali(testo.substr(0, prefisso.size()), prefisso);
}

std::size_t trova(std::string_view testo, std::string_view cercato)
{
    if (cercato.size() > testo.size())
        return std::string_view::npos;
    for (std::size_t i = 0; i + cercato.size() <= testo.size(); ++i)
        if (uguali(testo.substr(i, cercato.size()), cercato))
            return i;
    return std::string_view::npos;
}

bool contiene(std::string_view testo, std::string_view cercato)
{
    return trova(testo, cercato) != std::string_view::npos;
}

std::string_view dopo(std::string_view testo, std::string_view cercato)
{
    const std::size_t dove = trova(testo, cercato);
    if (dove == std::string_view::npos)
        return {};
    return senza_spazi(testo.substr(dove + cercato.size()));
}

std::vector<std::string_view> parole(std::string_view riga, std::string_view separatori)
{
    std::vector<std::string_view> risultato;
    for (std::size_t inizio = riga.find_first_not_of(separatori); inizio != std::string_view::npos;) {
        const std::size_t fine = std::min(riga.find_first_of(separatori, inizio), riga.size());
        risultato.push_back(riga.substr(inizio, fine - inizio));
        inizio = riga.find_first_not_of(separatori, fine);
    }
    return risultato;
}

std::string_view prima_parola(std::string_view testo)
{
    const auto pezzi = parole(testo);
    std::string_view parola = pezzi.empty() ? std::string_view{} : pezzi.front();
    while (!parola.empty() && (parola.back() == '.' || parola.back() == ','))
        parola.remove_suffix(1);
    return parola;
}

std::string_view fino_a_due_spazi(std::string_view testo)
{
    testo = senza_spazi(testo);
    return senza_spazi(testo.substr(0, testo.find("  ")));
}

std::optional<double> numero(std::string_view testo)
{
    testo = senza_spazi(testo);
    if (testo.empty())
        return std::nullopt;
    return converti_numero(testo);
}

std::optional<double> numero_in_testa(std::string_view testo)
{
    testo = senza_spazi(testo);
    const std::size_t lunghezza = lunghezza_numero(testo);
    if (lunghezza == 0)
        return std::nullopt;
    return converti_numero(testo.substr(0, lunghezza));
}

std::optional<std::size_t> conteggio(std::optional<double> valore)
{
    // Beyond 2^53 a double no longer counts one by one.
    if (!valore || *valore < 0.0 || *valore > 9007199254740992.0 || std::floor(*valore) != *valore)
        return std::nullopt;
    return static_cast<std::size_t>(*valore);
}

std::optional<campi_fortran> formato_fortran(std::string_view testo)
{
    const std::size_t aperta = testo.find('(');
    if (aperta == std::string_view::npos)
        return std::nullopt;
    std::string_view t = senza_spazi(testo.substr(aperta + 1));
    std::size_t i = salta_cifre(t, 0);
    const auto ripetizioni = i > 0 ? conteggio(converti_numero(t.substr(0, i))) : std::size_t{1};
    if (i >= t.size() || std::string_view("FEGIDfegid").find(t[i]) == std::string_view::npos)
        return std::nullopt;
    const std::size_t inizio = ++i;
    i = salta_cifre(t, i);
    const auto larghezza = i > inizio ? conteggio(converti_numero(t.substr(inizio, i - inizio))) : std::nullopt;
    if (!ripetizioni || !larghezza || *ripetizioni == 0 || *larghezza == 0)
        return std::nullopt;
    return campi_fortran{*ripetizioni, *larghezza};
}

void rifiuta(const std::string& percorso, std::string_view motivo)
{
    throw errore_lettura(citato(percorso) + " " + std::string(motivo));
}

void rifiuta_riga(const std::string& percorso, std::size_t riga, std::string_view motivo)
{
    throw errore_lettura(citato(percorso) + ", riga " + std::to_string(riga) + ": " + std::string(motivo));
}

void rifiuta_non_numero(const std::string& percorso, std::size_t riga, std::string_view pezzo)
{
    std::string motivo = "\"";
    motivo.append(pezzo).append("\" non è un numero.");
    rifiuta_riga(percorso, riga, motivo);
}

void controlla_conteggio(const std::string& percorso, std::size_t dichiarati, std::size_t letti)
{
    if (dichiarati != letti)
        rifiuta(percorso, "dichiara " + std::to_string(dichiarati) + " campioni ma ne contiene " +
                              std::to_string(letti) + ".");
}

void controlla_dichiarati(const std::string& percorso, std::size_t dichiarati)
{
    if (dichiarati > massimo_campioni)
        rifiuta(percorso, "dichiara " + std::to_string(dichiarati) + " campioni, più dei " +
                              std::to_string(massimo_campioni) + " che il programma legge.");
}

void rifiuta_troppi(const std::string& percorso)
{
    rifiuta(percorso, "ha più di " + std::to_string(massimo_campioni) +
                          " campioni, il massimo che il programma legge.");
}

void rifiuta_spettro(const std::string& percorso)
{
    rifiuta(percorso, "contiene uno spettro di risposta, non un accelerogramma.");
}

void rifiuta_non_accelerazione(const std::string& percorso, std::string_view grandezza)
{
    rifiuta(percorso, "contiene " + std::string(grandezza) + ", non accelerazioni del suolo.");
}

void controlla_accelerazione(const std::string& percorso, std::string_view descrizione)
{
    if (contiene(descrizione, "SPECTR"))
        rifiuta_spettro(percorso);
    if (contiene(descrizione, "VELOCITY"))
        rifiuta_non_accelerazione(percorso, "velocità");
    if (contiene(descrizione, "DISPLACEMENT"))
        rifiuta_non_accelerazione(percorso, "spostamenti");
}

double divisore_o_rifiuta(const std::string& percorso, std::string_view unita)
{
    const auto divisore = unita_per_g(unita);
    if (!divisore)
        rifiuta(percorso, "ha le accelerazioni in un'unità che il programma non conosce (\"" +
                              std::string(unita) + "\"; conosce " + nomi_unita_note() + ").");
    return *divisore;
}

std::vector<double> numeri_liberi(const std::string& percorso,
                                  const std::vector<std::string_view>& righe, std::size_t prima)
{
    std::vector<double> valori;
    for (std::size_t r = prima; r < righe.size(); ++r) {
        for (std::string_view pezzo : parole(righe[r])) {
            const auto valore = numero(pezzo);
            if (!valore)
                rifiuta_non_numero(percorso, r + 1, pezzo);
            if (valori.size() == massimo_campioni)
                rifiuta_troppi(percorso);
            valori.push_back(*valore);
        }
    }
    return valori;
}

std::vector<double> numeri_a_campi(const std::string& percorso, const std::vector<std::string_view>& righe,
                                   std::size_t prima, std::size_t fine, campi_fortran campi, std::size_t quanti)
{
    controlla_dichiarati(percorso, quanti);
    std::vector<double> valori;
    valori.reserve(quanti);
    fine = std::min(fine, righe.size());
    for (std::size_t r = prima; r < fine && valori.size() < quanti; ++r) {
        const std::string_view riga = righe[r];
        for (std::size_t k = 0; k < campi.per_riga && valori.size() < quanti; ++k) {
            const std::size_t inizio = k * campi.larghezza;
            if (inizio >= riga.size())
                break;
            const std::string_view campo = riga.substr(inizio, campi.larghezza);
            if (senza_spazi(campo).empty())
                continue;
            const auto valore = numero(campo);
            if (!valore)
                rifiuta_non_numero(percorso, r + 1, senza_spazi(campo));
            valori.push_back(*valore);
        }
    }
    controlla_conteggio(percorso, quanti, valori.size());
    return valori;
}

registrazione registrazione_da(const std::string& percorso, std::vector<double> valori, double passo,
                               double divisore)
{
    if (!(passo > 0.0) || !std::isfinite(passo))
        rifiuta(percorso, "non indica un passo temporale valido (manca, è nullo o è negativo).");
    if (valori.empty())
        rifiuta(percorso, "non contiene campioni.");
    if (valori.size() > massimo_campioni)
        rifiuta_troppi(percorso);
    registrazione r;
    r.passo = passo;
    r.tempo.resize(valori.size());
    for (std::size_t i = 0; i < valori.size(); ++i) {
        r.tempo[i] = static_cast<double>(i) * passo;
        valori[i] /= divisore;
    }
    r.acc_suolo = std::move(valori);
    return r;
}
