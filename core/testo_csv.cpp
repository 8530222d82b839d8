#include "core/testo_csv.h"

#include "core/energia.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>

namespace {

// What the columns are taken from.
struct dati_csv {
    const registrazione& r;
    const risposta& x;
    const energia& e;
};

// One column of the table: its name and the series it shows. A new column is a new row here.
struct colonna {
    std::string_view nome;
    std::span<const double> (*serie)(const dati_csv& d);
};

constexpr colonna colonne[] = {
    {"t_s", [](const dati_csv& d) { return std::span<const double>(d.r.tempo); }},
    {"ag_g", [](const dati_csv& d) { return std::span<const double>(d.r.acc_suolo); }},
    {"y_m", [](const dati_csv& d) { return std::span<const double>(d.x.y); }},
    {"v_m_s", [](const dati_csv& d) { return std::span<const double>(d.x.v); }},
    {"Fin_N", [](const dati_csv& d) { return std::span<const double>(d.x.forza_inerzia); }},
    {"Fel_N", [](const dati_csv& d) { return std::span<const double>(d.x.forza_elastica); }},
    {"Fvis_N", [](const dati_csv& d) { return std::span<const double>(d.x.forza_viscosa); }},
    {"Fest_N", [](const dati_csv& d) { return std::span<const double>(d.x.forza_sismica); }},
    {"RES_N", [](const dati_csv& d) { return std::span<const double>(d.x.residuo); }},
    {"Ek_J", [](const dati_csv& d) { return std::span<const double>(d.e.cinetica); }},
    {"Es_J", [](const dati_csv& d) { return std::span<const double>(d.e.elastica); }},
    {"Ed_J", [](const dati_csv& d) { return std::span<const double>(d.e.smorzamento); }},
    {"Ei_J", [](const dati_csv& d) { return std::span<const double>(d.e.ingresso); }},
};

} // namespace

void aggiungi_numero_csv(std::string& testo, double v, bool italiano)
{
    char buffer[32];
    const auto esito = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (italiano)
        std::replace(buffer, esito.ptr, '.', ',');
    testo.append(buffer, esito.ptr);
}

std::string testo_csv(const registrazione& r, const risposta& x, const parametri& p, bool italiano)
{
    const energia e = calcola_energia(r, x, p);
    const dati_csv dati{r, x, e};
    const char separatore = italiano ? ';' : ',';
    std::span<const double> serie[std::size(colonne)];
    // Rows stop where the shortest series does, so a short one is never read past its end.
    std::size_t righe = std::min(x.esaminati, x.calcolato.size());
    for (std::size_t c = 0; c < std::size(colonne); ++c) {
        serie[c] = colonne[c].serie(dati);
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
            aggiungi_numero_csv(testo, serie[c][i], italiano);
        }
        testo += '\n';
    }
    return testo;
}

std::string campo_csv(const std::string& testo)
{
    if (testo.find_first_of(",\"\r\n") == std::string::npos)
        return testo;
    std::string campo = "\"";
    for (const char c : testo)
        campo += c == '"' ? std::string("\"\"") : std::string(1, c);
    return campo + "\"";
}
