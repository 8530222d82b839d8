#include "finestre/impostazioni_spettro.h"

#include "core/formato.h"
#include "core/lettura_file.h"
#include "core/numeri.h"
#include "core/registrazione.h"

#include <stdexcept>

namespace {

constexpr double smorzamento_norma = 0.05;

std::string_view lettera_sottosuolo(categoria_sottosuolo c)
{
    constexpr std::array<std::string_view, 5> lettere{"A", "B", "C", "D", "E"};
    return lettere[static_cast<std::size_t>(c)];
}

std::string_view nome_topografia(categoria_topografica c)
{
    constexpr std::array<std::string_view, 4> nomi{"T1", "T2", "T3", "T4"};
    return nomi[static_cast<std::size_t>(c)];
}


} // namespace

std::optional<std::vector<double>> leggi_smorzamenti(std::string_view testo, std::string& messaggio)
{
    std::vector<double> smorzamenti;
    std::size_t i = 0;
    while (i < testo.size()) {
        const std::size_t fine = testo.find_first_of(",; \t", i);
        const std::string_view voce = testo.substr(i, fine == std::string_view::npos ? std::string_view::npos : fine - i);
        i = fine == std::string_view::npos ? testo.size() : fine + 1;
        if (voce.empty())
            continue;
        const std::optional<double> v = converti_numero(voce);
        if (!v || !(*v >= 0.0 && *v < 100.0)) {
            messaggio = "Smorzamento \"" + std::string(voce) + "\": serve un numero da 0 a meno di 100 (in %).";
            return std::nullopt;
        }
        smorzamenti.push_back(*v / 100.0);
    }
    if (smorzamenti.empty()) {
        messaggio = "Scrivi almeno uno smorzamento in %, per esempio 5 oppure 2, 5, 10.";
        return std::nullopt;
    }
    return smorzamenti;
}

std::string testo_smorzamenti(const std::vector<double>& smorzamenti)
{
    std::string testo;
    for (const double x : smorzamenti)
        testo += (testo.empty() ? "" : ", ") + fisso_senza_zeri(100.0 * x, 4);
    return testo;
}

const reticolo& reticolo_nazionale(const std::filesystem::path& cartella)
{
    static std::optional<reticolo> letto;
    static std::filesystem::path da;
    if (!letto || da != cartella) {
        letto = leggi_reticolo(leggi_file((cartella / file_reticolo).string()));
        da = cartella;
    }
    return *letto;
}

namespace {

// The caption's name of the chosen code spectrum, before its ag.
std::string nome_norma(const scelta_norma& s)
{
    switch (s.norma) {
    case norma_spettro::ntc_orizzontale:
        return "NTC 2018 orizzontale, suolo " + std::string(lettera_sottosuolo(s.sottosuolo)) + ", " +
               std::string(nome_topografia(s.topografia));
    case norma_spettro::ntc_verticale:
        return "NTC 2018 verticale, " + std::string(nome_topografia(s.topografia));
    case norma_spettro::ec8_tipo_1:
        return "EC8 tipo 1, suolo " + std::string(lettera_sottosuolo(s.sottosuolo));
    case norma_spettro::ec8_tipo_2:
        return "EC8 tipo 2, suolo " + std::string(lettera_sottosuolo(s.sottosuolo));
    case norma_spettro::nessuna:
        break;
    }
    return {};
}

} // namespace

std::optional<norma_scelta> norma_di(const impostazioni_spettro& s, const std::filesystem::path& cartella)
{
    if (s.norma == norma_spettro::nessuna)
        return std::nullopt;
    const parametri_sito sito = sito_scelto(s, [&]() -> const reticolo& { return reticolo_nazionale(cartella); });
    return norma_scelta{*spettro_scelto(s, sito, smorzamento_norma), nome_norma(s) + ", ag " + fisso_senza_zeri(sito.ag, 3) + " g",
                        sito};
}

std::string riga_norma(const impostazioni_spettro& s, const std::filesystem::path& cartella)
{
    try {
        const std::optional<norma_scelta> n = norma_di(s, cartella);
        if (!n)
            return "nessuno spettro di norma";
        std::string riga = "ag = " + fisso_senza_zeri(n->sito.ag, 4) + " g";
        if (s.norma == norma_spettro::ntc_orizzontale || s.norma == norma_spettro::ntc_verticale)
            riga += ", F0 = " + fisso_senza_zeri(n->sito.f0, 3) + ", TC* = " + fisso_senza_zeri(n->sito.tc_stella, 3) + " s";
        return riga + ";  S = " + fisso_senza_zeri(n->norma.s, 3) + ", TB = " + fisso_senza_zeri(n->norma.tb, 3) + " s, TC = " +
               fisso_senza_zeri(n->norma.tc, 3) + " s, TD = " + fisso_senza_zeri(n->norma.td, 3) + " s, plateau " +
               fisso_senza_zeri(n->norma.plateau, 3) + " g";
    } catch (const errore_parametri& e) {
        return e.what();
    } catch (const errore_lettura& e) {
        return e.what();
    }
}
