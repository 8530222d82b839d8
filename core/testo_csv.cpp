#include "core/testo_csv.h"

#include "core/energia.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>
#include <vector>

namespace {

// What the columns are taken from.
struct dati_csv {
    const registrazione& r;
    const risposta& x;
    const energia& e;
    const std::vector<double>& forza_molla;  // F_s, for a spring that yields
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

// After them, for a spring that yields.
constexpr colonna colonne_snervamento[] = {
    {"Fs_N", [](const dati_csv& d) { return std::span<const double>(d.forza_molla); }},
    {"Ey_J", [](const dati_csv& d) { return std::span<const double>(d.e.isteretica); }},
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
    std::vector<double> forza_molla;
    std::vector<colonna> scelte(std::begin(colonne), std::end(colonne));
    if (x.snervamento) {
        for (const double fel : x.forza_elastica)
            forza_molla.push_back(-fel);
        scelte.insert(scelte.end(), std::begin(colonne_snervamento), std::end(colonne_snervamento));
    }
    const dati_csv dati{r, x, e, forza_molla};
    const char separatore = italiano ? ';' : ',';
    std::vector<std::span<const double>> serie(scelte.size());
    // Rows stop where the shortest series does, so a short one is never read past its end.
    std::size_t righe = std::min(x.esaminati, x.calcolato.size());
    for (std::size_t c = 0; c < scelte.size(); ++c) {
        serie[c] = scelte[c].serie(dati);
        righe = std::min(righe, serie[c].size());
    }

    std::string testo;
    for (std::size_t c = 0; c < scelte.size(); ++c) {
        if (c > 0)
            testo += separatore;
        testo += scelte[c].nome;
    }
    testo += '\n';
    testo.reserve(testo.size() + righe * scelte.size() * 24);
    for (std::size_t i = 0; i < righe; ++i) {
        if (x.calcolato[i] != 1)
            continue;
        for (std::size_t c = 0; c < scelte.size(); ++c) {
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
