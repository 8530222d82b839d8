#include "core/scelta_norma.h"

#include "core/formato.h"
#include "core/lettura_file.h"

#include <array>

namespace {

bool e_ec8(norma_spettro n) { return n == norma_spettro::ec8_tipo_1 || n == norma_spettro::ec8_tipo_2; }

std::string nome_topografia(categoria_topografica c)
{
    constexpr std::array<std::string_view, 4> nomi{"T1", "T2", "T3", "T4"};
    return std::string(nomi[static_cast<std::size_t>(c)]);
}

// The caption's name of the chosen code spectrum, before its ag.
std::string nome_norma(const scelta_norma& s)
{
    switch (s.norma) {
    case norma_spettro::ntc_orizzontale:
        return "NTC 2018 orizzontale, suolo " + lettera_sottosuolo(s.sottosuolo) + ", " + nome_topografia(s.topografia);
    case norma_spettro::ntc_verticale:
        return "NTC 2018 verticale, " + nome_topografia(s.topografia);
    case norma_spettro::ec8_tipo_1:
        return "EC8 tipo 1, suolo " + lettera_sottosuolo(s.sottosuolo);
    case norma_spettro::ec8_tipo_2:
        return "EC8 tipo 2, suolo " + lettera_sottosuolo(s.sottosuolo);
    case norma_spettro::nessuna:
        break;
    }
    return {};
}

} // namespace

std::string lettera_sottosuolo(categoria_sottosuolo c)
{
    constexpr std::array<std::string_view, 5> lettere{"A", "B", "C", "D", "E"};
    return std::string(lettere[static_cast<std::size_t>(c)]);
}

parametri_sito sito_scelto(const scelta_norma& s, const std::function<const reticolo&()>& griglia)
{
    if (e_ec8(s.norma))
        return {s.sito.ag, 0.0, 0.0};
    if (!s.sito_da_coordinate)
        return s.sito;
    return parametri_al_sito(griglia(), s.latitudine, s.longitudine, s.periodo_ritorno);
}

std::optional<spettro_norma> spettro_scelto(const scelta_norma& s, const parametri_sito& sito, double smorzamento)
{
    switch (s.norma) {
    case norma_spettro::nessuna:
        return std::nullopt;
    case norma_spettro::ntc_orizzontale:
        return spettro_ntc_orizzontale(sito, s.sottosuolo, s.topografia, s.quota_relativa, smorzamento);
    case norma_spettro::ntc_verticale:
        return spettro_ntc_verticale(sito, s.topografia, s.quota_relativa, smorzamento);
    case norma_spettro::ec8_tipo_1:
        return spettro_ec8(sito.ag, tipo_spettro_ec8::tipo_1, s.sottosuolo, smorzamento);
    case norma_spettro::ec8_tipo_2:
        return spettro_ec8(sito.ag, tipo_spettro_ec8::tipo_2, s.sottosuolo, smorzamento);
    }
    return std::nullopt;
}

std::optional<norma_disegnata> norma_disegnata_di(const scelta_norma& s,
                                                  const std::function<const reticolo&()>& griglia,
                                                  double smorzamento)
{
    if (s.norma == norma_spettro::nessuna)
        return std::nullopt;
    const parametri_sito sito = sito_scelto(s, griglia);
    return norma_disegnata{*spettro_scelto(s, sito, smorzamento),
                           nome_norma(s) + ", ag " + fisso_senza_zeri(sito.ag, 3) + " g", sito};
}

reticolo reticolo_della_cartella(const std::filesystem::path& cartella)
{
    return leggi_reticolo(leggi_file((cartella / file_reticolo).string()));
}
