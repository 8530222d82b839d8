#include "core/molle.h"

#include <array>
#include <cmath>

namespace {

struct voce_legame {
    legame tipo;
    std::string_view nome;
};

constexpr std::array<voce_legame, 4> legami{{
    {legame::elastico, "elastico"},
    {legame::elastoplastico, "elastoplastico"},
    {legame::bilineare, "bilineare"},
    {legame::clough, "clough"},
}};

} // namespace

std::string_view nome_legame(legame l)
{
    for (const voce_legame& v : legami)
        if (v.tipo == l)
            return v.nome;
    return {};
}

std::optional<legame> legame_da_nome(std::string_view nome)
{
    for (const voce_legame& v : legami)
        if (v.nome == nome)
            return v.tipo;
    return std::nullopt;
}

std::string_view rifiuto_legame(const legame_molla& m)
{
    if (m.tipo == legame::elastico)
        return {};
    if (!(m.forza_snervamento > 0.0))
        return "La forza di snervamento deve essere maggiore di zero.";
    if (!(m.incrudimento >= 0.0 && m.incrudimento < 1.0))
        return "Il rapporto di incrudimento deve essere compreso tra 0 (incluso) e 1 (escluso).";
    if (m.tipo == legame::elastoplastico && m.incrudimento != 0.0)
        return "Il legame elastoplastico non ha incrudimento: per α > 0 scegli bilineare o clough.";
    return {};
}

// ---- Bilinear ----

molla_bilineare::molla_bilineare(double k, double forza_snervamento, double incrudimento)
    : k_(k), limite_((1.0 - incrudimento) * forza_snervamento), alfa_k_(incrudimento * k),
      attuale_{k, -0.0, false}
{
}

ramo molla_bilineare::prova(double y) const
{
    const double elastica = k_ * y + intercetta_elastica_;
    const double dorsale = alfa_k_ * y;
    if (elastica > dorsale + limite_)
        return {alfa_k_, limite_, true};
    if (elastica < dorsale - limite_)
        return {alfa_k_, -limite_, true};
    return {k_, intercetta_elastica_, false};
}

void molla_bilineare::conferma(double y, const ramo& r)
{
    // After a yield the elastic piece passes through the point reached.
    if (r.plastico)
        intercetta_elastica_ = r.forza(y) - k_ * y;
    attuale_ = r;
}

// ---- Clough ----

molla_clough::molla_clough(double k, double forza_snervamento, double incrudimento)
    : vergine_(k, forza_snervamento, incrudimento), k_(k), limite_((1.0 - incrudimento) * forza_snervamento),
      alfa_k_(incrudimento * k), picco_piu_{forza_snervamento / k, forza_snervamento},
      picco_meno_{-forza_snervamento / k, -forza_snervamento}, attuale_{k, -0.0, false}
{
}

// Moving towards positive y the force is the lowest of the pieces that can carry it: the
// line with slope k through the state reached, the line from where that one crosses zero
// (or from the state itself, when the force is not negative) to the positive peak, and the
// backbone. A line to the peak steeper than k is not a reloading line.
ramo molla_clough::verso_positivo(double y) const
{
    ramo migliore{alfa_k_, limite_, true};
    const auto considera = [&](const ramo& r) {
        if (r.forza(y) < migliore.forza(y))
            migliore = r;
    };
    considera({k_, stato_.f - k_ * stato_.y, false});
    punto inizio = stato_;
    if (stato_.f < 0.0)
        inizio = {stato_.y - stato_.f / k_, 0.0};
    if (inizio.y < picco_piu_.y) {
        const double pendenza = (picco_piu_.f - inizio.f) / (picco_piu_.y - inizio.y);
        if (pendenza <= k_)
            considera({pendenza, inizio.f - pendenza * inizio.y, false});
    }
    return migliore;
}

ramo molla_clough::verso_negativo(double y) const
{
    ramo migliore{alfa_k_, -limite_, true};
    const auto considera = [&](const ramo& r) {
        if (r.forza(y) > migliore.forza(y))
            migliore = r;
    };
    considera({k_, stato_.f - k_ * stato_.y, false});
    punto inizio = stato_;
    if (stato_.f > 0.0)
        inizio = {stato_.y - stato_.f / k_, 0.0};
    if (inizio.y > picco_meno_.y) {
        const double pendenza = (picco_meno_.f - inizio.f) / (picco_meno_.y - inizio.y);
        if (pendenza <= k_)
            considera({pendenza, inizio.f - pendenza * inizio.y, false});
    }
    return migliore;
}

ramo molla_clough::prova(double y) const
{
    if (!snervata_)
        return vergine_.prova(y);
    return y >= stato_.y ? verso_positivo(y) : verso_negativo(y);
}

void molla_clough::conferma(double y, const ramo& r)
{
    if (!snervata_)
        vergine_.conferma(y, r);
    stato_ = {y, r.forza(y)};
    attuale_ = r;
    if (!r.plastico)
        return;
    snervata_ = true;
    if (stato_.f > 0.0 && y > picco_piu_.y)
        picco_piu_ = stato_;
    if (stato_.f < 0.0 && y < picco_meno_.y)
        picco_meno_ = stato_;
}
