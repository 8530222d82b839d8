// Annex A to D.M. 14/01/2008, eq. (1)-(2), kept by NTC 2018 §3.2: the cell
// containing the site, log interpolation in TR, inverse-distance weights.
#include "core/reticolo.h"

#include "core/formato.h"
#include "core/funzioni_fisse.h"
#include "core/numeri.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr int nodi_per_riga = 222;
constexpr std::size_t campi_per_riga = 4 + 3 * periodi_ritorno_reticolo.size();

std::string intestazione_attesa(std::size_t campo)
{
    static constexpr std::array<std::string_view, 4> primi{"OBJECTID", "ID", "LON", "LAT"};
    static constexpr std::array<std::string_view, 3> grandezze{"ag", "F0", "Tc"};
    if (campo < primi.size())
        return std::string(primi[campo]);
    const std::size_t k = campo - primi.size();
    std::string nome(1, 'T');
    nome += formato_intero(static_cast<long long>(periodi_ritorno_reticolo[k / 3]), 0);
    nome += grandezze[k % 3];
    return nome;
}

std::vector<std::string_view> dividi(std::string_view riga)
{
    std::vector<std::string_view> campi;
    for (;;) {
        const std::size_t virgola = riga.find(',');
        campi.push_back(riga.substr(0, virgola));
        if (virgola == std::string_view::npos)
            return campi;
        riga.remove_prefix(virgola + 1);
    }
}

std::string_view senza_virgolette(std::string_view campo)
{
    if (campo.size() >= 2 && campo.front() == '"' && campo.back() == '"')
        return campo.substr(1, campo.size() - 2);
    return campo;
}

[[noreturn]] void errore_riga(std::size_t numero, const std::string& testo)
{
    throw errore_lettura("Reticolo dei parametri spettrali, riga " + formato_intero(static_cast<long long>(numero), 0) +
                         ": " + testo + ".");
}

void controlla_intestazione(std::string_view riga)
{
    const std::vector<std::string_view> campi = dividi(riga);
    if (campi.size() != campi_per_riga)
        errore_riga(1, "l'intestazione ha " + formato_intero(static_cast<long long>(campi.size()), 0) +
                           " colonne invece di " + formato_intero(campi_per_riga, 0));
    for (std::size_t i = 0; i < campi.size(); ++i)
        if (senza_virgolette(campi[i]) != intestazione_attesa(i))
            errore_riga(1, "la colonna " + formato_intero(static_cast<long long>(i + 1), 0) + " dovrebbe essere " +
                               intestazione_attesa(i));
}

int leggi_intero(std::string_view campo, std::size_t numero, std::size_t colonna)
{
    int valore = 0;
    const auto esito = std::from_chars(campo.data(), campo.data() + campo.size(), valore);
    if (campo.empty() || esito.ec != std::errc{} || esito.ptr != campo.data() + campo.size() || valore < 0)
        errore_riga(numero, "la colonna " + intestazione_attesa(colonna) + " non è un intero non negativo");
    return valore;
}

double leggi_reale(std::string_view campo, std::size_t numero, std::size_t colonna, double minimo, double massimo)
{
    const std::optional<double> valore =
        campo.find_first_not_of(' ') == std::string_view::npos ? std::nullopt : converti_numero(campo);
    if (!valore || !(*valore >= minimo && *valore <= massimo))
        errore_riga(numero, "la colonna " + intestazione_attesa(colonna) + " non è un numero ammesso (" +
                                std::string(campo) + ")");
    return *valore;
}

nodo_reticolo leggi_nodo(std::string_view riga, std::size_t numero)
{
    const std::vector<std::string_view> campi = dividi(riga);
    if (campi.size() != campi_per_riga)
        errore_riga(numero, formato_intero(static_cast<long long>(campi.size()), 0) + " campi invece di " +
                                formato_intero(campi_per_riga, 0));
    nodo_reticolo n;
    leggi_intero(campi[0], numero, 0);
    n.id = leggi_intero(campi[1], numero, 1);
    n.lon = leggi_reale(campi[2], numero, 2, -180.0, 180.0);
    n.lat = leggi_reale(campi[3], numero, 3, -90.0, 90.0);
    // A value must be positive: the interpolation in TR takes its logarithm.
    const double massimo = 1e6;
    const double minimo = std::numeric_limits<double>::min();
    for (std::size_t k = 0; k < n.parametri.size(); ++k) {
        const std::size_t c = 4 + 3 * k;
        n.parametri[k].ag = leggi_reale(campi[c], numero, c, minimo, massimo) / 10.0;
        n.parametri[k].f0 = leggi_reale(campi[c + 1], numero, c + 1, minimo, massimo);
        n.parametri[k].tc_stella = leggi_reale(campi[c + 2], numero, c + 2, minimo, massimo);
    }
    return n;
}

const nodo_reticolo* trova_nodo(const reticolo& griglia, long long id)
{
    const auto it = std::lower_bound(griglia.nodi.begin(), griglia.nodi.end(), id,
                                     [](const nodo_reticolo& n, long long valore) { return n.id < valore; });
    return it != griglia.nodi.end() && it->id == id ? &*it : nullptr;
}

// The corners in order around the cell: NW, NE, SE, SW.
std::optional<std::array<const nodo_reticolo*, 4>> angoli_maglia(const reticolo& griglia, const nodo_reticolo& nw)
{
    if (nw.id % nodi_per_riga == nodi_per_riga - 1)
        return std::nullopt;
    const long long b = nw.id;
    std::array<const nodo_reticolo*, 4> angoli{&nw, trova_nodo(griglia, b + 1),
                                                trova_nodo(griglia, b + nodi_per_riga + 1),
                                                trova_nodo(griglia, b + nodi_per_riga)};
    if (std::find(angoli.begin(), angoli.end(), nullptr) != angoli.end())
        return std::nullopt;
    return angoli;
}

// Whether (lat, lon) lies inside the quadrilateral or on its edges, taken
// with straight sides in the plane of longitude and latitude.
bool contiene(const std::array<const nodo_reticolo*, 4>& angoli, double lat, double lon)
{
    bool positivi = true, negativi = true;
    for (std::size_t i = 0; i < angoli.size(); ++i) {
        const nodo_reticolo& a = *angoli[i];
        const nodo_reticolo& b = *angoli[(i + 1) % angoli.size()];
        const double prodotto = (b.lon - a.lon) * (lat - a.lat) - (b.lat - a.lat) * (lon - a.lon);
        positivi = positivi && prodotto >= 0.0;
        negativi = negativi && prodotto <= 0.0;
    }
    return positivi || negativi;
}

std::array<const nodo_reticolo*, 4> angoli_del_sito(const reticolo& griglia, double lat, double lon)
{
    if (std::isfinite(lat) && std::isfinite(lon))
        for (const nodo_reticolo& n : griglia.nodi)
            if (const auto angoli = angoli_maglia(griglia, n); angoli && contiene(*angoli, lat, lon))
                return *angoli;
    throw errore_parametri("Il sito (lat " + formato_fisso(lat, 0, 4) + ", lon " + formato_fisso(lon, 0, 4) +
                           ") non cade in una maglia completa del reticolo di riferimento: Sardegna, isole minori "
                           "e punti fuori dall'Italia ne restano fuori.");
}

// Central angle between two points, by the haversine (steady at small distances).
double angolo_al_centro(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double radianti = 3.14159265358979323846 / 180.0;
    const double s_lat = seno((lat2 - lat1) * radianti / 2.0);
    const double s_lon = seno((lon2 - lon1) * radianti / 2.0);
    const double h = s_lat * s_lat + coseno(lat1 * radianti) * coseno(lat2 * radianti) * s_lon * s_lon;
    return 2.0 * arcoseno(std::min(1.0, std::sqrt(h)));
}

parametri_sito al_periodo(const nodo_reticolo& n, double periodo_ritorno)
{
    const auto& tr = periodi_ritorno_reticolo;
    const std::size_t k = static_cast<std::size_t>(std::lower_bound(tr.begin(), tr.end(), periodo_ritorno) - tr.begin());
    if (tr[k] == periodo_ritorno)
        return n.parametri[k];
    const double frazione = logaritmo(periodo_ritorno / tr[k - 1]) / logaritmo(tr[k] / tr[k - 1]);
    const auto interpola = [frazione](double p1, double p2) {
        return esponenziale(logaritmo(p1) + logaritmo(p2 / p1) * frazione);
    };
    const parametri_sito& a = n.parametri[k - 1];
    const parametri_sito& b = n.parametri[k];
    return {interpola(a.ag, b.ag), interpola(a.f0, b.f0), interpola(a.tc_stella, b.tc_stella)};
}

} // namespace

reticolo leggi_reticolo(std::string_view contenuto)
{
    reticolo griglia;
    std::size_t numero = 0;
    bool intestazione = true;
    while (!contenuto.empty()) {
        const std::size_t fine = contenuto.find('\n');
        std::string_view riga = contenuto.substr(0, fine);
        contenuto.remove_prefix(fine == std::string_view::npos ? contenuto.size() : fine + 1);
        ++numero;
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        if (riga.empty())
            continue;
        if (intestazione)
            controlla_intestazione(riga);
        else
            griglia.nodi.push_back(leggi_nodo(riga, numero));
        intestazione = false;
    }
    if (griglia.nodi.empty())
        throw errore_lettura("Reticolo dei parametri spettrali: nessun nodo letto.");
    std::stable_sort(griglia.nodi.begin(), griglia.nodi.end(),
                     [](const nodo_reticolo& a, const nodo_reticolo& b) { return a.id < b.id; });
    const auto doppio = std::adjacent_find(griglia.nodi.begin(), griglia.nodi.end(),
                                           [](const nodo_reticolo& a, const nodo_reticolo& b) { return a.id == b.id; });
    if (doppio != griglia.nodi.end())
        throw errore_lettura("Reticolo dei parametri spettrali: il nodo " + formato_intero(doppio->id, 0) +
                             " compare due volte.");
    return griglia;
}

std::array<int, 4> maglia_del_sito(const reticolo& griglia, double lat, double lon)
{
    const auto angoli = angoli_del_sito(griglia, lat, lon);
    return {angoli[0]->id, angoli[1]->id, angoli[3]->id, angoli[2]->id};
}

parametri_sito parametri_al_sito(const reticolo& griglia, double lat, double lon, double periodo_ritorno)
{
    if (!(periodo_ritorno >= periodi_ritorno_reticolo.front() && periodo_ritorno <= periodi_ritorno_reticolo.back()))
        throw errore_parametri("Il periodo di ritorno deve essere compreso tra 30 e 2475 anni, "
                               "l'intervallo coperto dal reticolo di riferimento.");
    for (const nodo_reticolo& n : griglia.nodi)
        if (n.lat == lat && n.lon == lon)
            return al_periodo(n, periodo_ritorno);
    const auto angoli = angoli_del_sito(griglia, lat, lon);
    std::array<double, 4> distanze{};
    for (std::size_t i = 0; i < angoli.size(); ++i) {
        distanze[i] = angolo_al_centro(lat, lon, angoli[i]->lat, angoli[i]->lon);
        // Closer than a double can tell apart: the site is on that node.
        if (distanze[i] == 0.0)
            return al_periodo(*angoli[i], periodo_ritorno);
    }
    double somma_pesi = 0.0;
    parametri_sito somma;
    for (std::size_t i = 0; i < angoli.size(); ++i) {
        const double peso = 1.0 / distanze[i];
        const parametri_sito p = al_periodo(*angoli[i], periodo_ritorno);
        somma.ag += p.ag * peso;
        somma.f0 += p.f0 * peso;
        somma.tc_stella += p.tc_stella * peso;
        somma_pesi += peso;
    }
    return {somma.ag / somma_pesi, somma.f0 / somma_pesi, somma.tc_stella / somma_pesi};
}
