#include "core/testo_csv.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>

namespace {

// One column of the table: its name and the series it shows. A new column is a new row here.
struct colonna {
    std::string_view nome;
    std::span<const double> (*serie)(const registrazione& r, const risposta& x);
};

constexpr colonna colonne[] = {
    {"t_s", [](const registrazione& r, const risposta&) { return std::span<const double>(r.tempo); }},
    {"ag_g", [](const registrazione& r, const risposta&) { return std::span<const double>(r.acc_suolo); }},
    {"y_m", [](const registrazione&, const risposta& x) { return std::span<const double>(x.y); }},
    {"v_m_s", [](const registrazione&, const risposta& x) { return std::span<const double>(x.v); }},
    {"Fin_N", [](const registrazione&, const risposta& x) { return std::span<const double>(x.forza_inerzia); }},
    {"Fel_N", [](const registrazione&, const risposta& x) { return std::span<const double>(x.forza_elastica); }},
    {"Fvis_N", [](const registrazione&, const risposta& x) { return std::span<const double>(x.forza_viscosa); }},
    {"Fest_N", [](const registrazione&, const risposta& x) { return std::span<const double>(x.forza_sismica); }},
    {"RES_N", [](const registrazione&, const risposta& x) { return std::span<const double>(x.residuo); }},
};

void aggiungi_numero(std::string& testo, double v, bool italiano)
{
    char buffer[32];
    const auto esito = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (italiano)
        std::replace(buffer, esito.ptr, '.', ',');
    testo.append(buffer, esito.ptr);
}

} // namespace

std::string testo_csv(const registrazione& r, const risposta& x, bool italiano)
{
    const char separatore = italiano ? ';' : ',';
    std::span<const double> serie[std::size(colonne)];
    // Rows stop where the shortest series does, so a short one is never read past its end.
    std::size_t righe = std::min(x.esaminati, x.calcolato.size());
    for (std::size_t c = 0; c < std::size(colonne); ++c) {
        serie[c] = colonne[c].serie(r, x);
        righe = std::min(righe, serie[c].size());
    }

    std::string testo;
    for (std::size_t c = 0; c < std::size(colonne); ++c) {
        if (c > 0)
            testo += separatore;
        testo += colonne[c].nome;
    }
    testo += '\n';
    testo.reserve(testo.size() + righe * std::size(colonne) * 24);
    for (std::size_t i = 0; i < righe; ++i) {
        if (x.calcolato[i] != 1)
            continue;
        for (std::size_t c = 0; c < std::size(colonne); ++c) {
            if (c > 0)
                testo += separatore;
            aggiungi_numero(testo, serie[c][i], italiano);
        }
        testo += '\n';
    }
    return testo;
}
