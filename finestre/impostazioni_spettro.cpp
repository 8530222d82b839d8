#include "finestre/impostazioni_spettro.h"

#include "core/formato.h"
#include "core/numeri.h"
#include "core/registrazione.h"

#include <cmath>
#include <stdexcept>


namespace {

// The items of a list separated by commas, semicolons or blanks.
std::vector<std::string_view> voci_elenco(std::string_view testo)
{
    std::vector<std::string_view> voci;
    std::size_t i = 0;
    while (i < testo.size()) {
        const std::size_t fine = testo.find_first_of(",; \t", i);
        const std::string_view voce = testo.substr(i, fine == std::string_view::npos ? std::string_view::npos : fine - i);
        i = fine == std::string_view::npos ? testo.size() : fine + 1;
        if (!voce.empty())
            voci.push_back(voce);
    }
    return voci;
}

// "2, 5, 10": each value times `scala`, with no trailing zeros.
std::string testo_elenco(const std::vector<double>& valori, double scala)
{
    std::string testo;
    for (const double x : valori)
        testo += (testo.empty() ? "" : ", ") + fisso_senza_zeri(scala * x, 4);
    return testo;
}

} // namespace

std::optional<std::vector<double>> leggi_smorzamenti(std::string_view testo, std::string& messaggio)
{
    std::vector<double> smorzamenti;
    for (const std::string_view voce : voci_elenco(testo)) {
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

std::optional<std::vector<double>> leggi_duttilita(std::string_view testo, std::string& messaggio)
{
    std::vector<double> duttilita;
    for (const std::string_view voce : voci_elenco(testo)) {
        const std::optional<double> v = converti_numero(voce);
        if (!v || !std::isfinite(*v) || !(*v >= 1.0)) {
            messaggio = "Duttilità \"" + std::string(voce) + "\": serve un numero finito non minore di 1.";
            return std::nullopt;
        }
        duttilita.push_back(*v);
    }
    if (duttilita.empty() || duttilita.size() > duttilita_massime) {
        messaggio = "Scrivi da una a " + std::to_string(duttilita_massime) +
                    " duttilità obiettivo, per esempio 1.5, 2, 4, 6.";
        return std::nullopt;
    }
    return duttilita;
}

std::string testo_duttilita(const std::vector<double>& duttilita) { return testo_elenco(duttilita, 1.0); }

std::string testo_smorzamenti(const std::vector<double>& smorzamenti) { return testo_elenco(smorzamenti, 100.0); }

const reticolo& reticolo_nazionale(const std::filesystem::path& cartella)
{
    static std::optional<reticolo> letto;
    static std::filesystem::path da;
    if (!letto || da != cartella) {
        letto = reticolo_della_cartella(cartella);
        da = cartella;
    }
    return *letto;
}

std::optional<norma_disegnata> norma_di(const impostazioni_spettro& s, const std::filesystem::path& cartella)
{
    return norma_disegnata_di(s, [&]() -> const reticolo& { return reticolo_nazionale(cartella); });
}

std::string riga_norma(const impostazioni_spettro& s, const std::filesystem::path& cartella)
{
    try {
        const std::optional<norma_disegnata> n = norma_di(s, cartella);
        if (!n)
            return "nessuno spettro di norma";
        std::string riga = "ag = " + fisso_senza_zeri(n->sito.ag, 4) + " g";
        if (s.norma == norma_spettro::ntc_orizzontale || s.norma == norma_spettro::ntc_verticale)
            riga += ", F0 = " + fisso_senza_zeri(n->sito.f0, 3) + ", TC* = " + fisso_senza_zeri(n->sito.tc_stella, 3) + " s";
        return riga + ";  S = " + fisso_senza_zeri(n->valori.s, 3) + ", TB = " + fisso_senza_zeri(n->valori.tb, 3) + " s, TC = " +
               fisso_senza_zeri(n->valori.tc, 3) + " s, TD = " + fisso_senza_zeri(n->valori.td, 3) + " s, plateau " +
               fisso_senza_zeri(n->valori.plateau, 3) + " g";
    } catch (const errore_parametri& e) {
        return e.what();
    } catch (const errore_lettura& e) {
        return e.what();
    }
}
