#include "core/scelta_norma.h"

namespace {

bool e_ec8(norma_spettro n) { return n == norma_spettro::ec8_tipo_1 || n == norma_spettro::ec8_tipo_2; }

} // namespace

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
