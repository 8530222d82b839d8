#include "calcolo.h"

#include "core/formato.h"
#include "core/numeri.h"
#include "stato_grafaria.h"
#include "stato_ondalia.h"

#include <cmath>

namespace {

// ---- Parameters ----

std::string_view senza_blank(std::string_view testo)
{
    const auto primo = testo.find_first_not_of(" \t");
    if (primo == std::string_view::npos)
        return {};
    const auto ultimo = testo.find_last_not_of(" \t");
    return testo.substr(primo, ultimo - primo + 1);
}

// The value of one cell, or the message about it in `messaggio`.
std::optional<double> leggi_cella(std::string_view cella, std::string_view nome,
                                  std::string& messaggio)
{
    const std::string_view testo = senza_blank(cella);
    const auto valore = converti_numero(testo);
    if (!valore)
        messaggio = "Il valore della " + std::string(nome) + " non è un numero: \"" +
                    std::string(testo) + "\".";
    return valore;
}

std::string rifiuto(const parametri& p)
{
    if (!(p.massa > 0.0))
        return "La massa deve essere maggiore di zero.";
    if (p.costante_elastica < 0.0)
        return "La costante elastica non può essere negativa.";
    if (p.costante_viscosa < 0.0)
        return "La costante viscosa non può essere negativa.";
    return {};
}

// ---- The time step ----

struct stato_moto {
    double y = 0.0;  // m
    double v = 0.0;  // m/s
};

// What one computed sample shows in its row, beside its time and acceleration.
struct campione {
    double y_vecchio, v_vecchio;  // state at the start of the interval
    double fin, fel, fvis, fest, res;
};

// Semi-implicit Euler: forces from the state at the start, ground acceleration
// of the sample, velocity updated first and then used for the displacement.
campione avanza(stato_moto& s, const parametri& p, double acc, double passo)
{
    const double m = p.massa;
    const double k = p.costante_elastica;
    const double c = p.costante_viscosa;
    campione r{};
    r.y_vecchio = s.y;
    r.v_vecchio = s.v;
    const double a_s = 9.81 * acc;
    r.fel = -k * r.y_vecchio;
    r.fvis = -c * r.v_vecchio;
    const double a = (-k * r.y_vecchio) / m - (c * r.v_vecchio) / m + a_s;
    s.v = r.v_vecchio + a * passo;
    s.y = r.y_vecchio + s.v * passo;
    r.fin = -m * a;
    r.fest = m * a_s;
    r.res = r.fel + r.fin + r.fvis + r.fest;
    return r;
}

bool instabile(double y) { return std::fabs(y) > 1.0 || std::isnan(y); }

void aggiorna_estremi(double valore, double t, double& massimo, double& t_massimo,
                      double& minimo, double& t_minimo)
{
    if (valore > massimo) {
        massimo = valore;
        t_massimo = t;
    }
    if (valore < minimo) {
        minimo = valore;
        t_minimo = t;
    }
}

void aggiorna_tutti_gli_estremi(stato_unit_ondalia& u, double t, double acc, const campione& r,
                                const stato_moto& s)
{
    aggiorna_estremi(acc, t, u.acc_max, u.t_acc_max, u.acc_min, u.t_acc_min);
    aggiorna_estremi(r.fel, t, u.fel_max, u.t_fel_max, u.fel_min, u.t_fel_min);
    aggiorna_estremi(r.fin, t, u.fin_max, u.t_fin_max, u.fin_min, u.t_fin_min);
    aggiorna_estremi(r.fvis, t, u.fvis_max, u.t_fvis_max, u.fvis_min, u.t_fvis_min);
    aggiorna_estremi(s.y, t, u.y_max, u.t_y_max, u.y_min, u.t_y_min);
    aggiorna_estremi(s.v, t, u.vel_max, u.t_vel_max, u.vel_min, u.t_vel_min);
}

void memorizza(stato_unit_ondalia& u, int i, const campione& r, double y)
{
    u.forza_inerzia[i] = r.fin;
    u.forza_sismica[i] = r.fest;
    u.forza_elastica[i] = r.fel;
    u.forza_viscosa[i] = r.fvis;
    u.spostamento[i] = y;
}

// Work of the seismic force over one interval, in units of 9.81 J.
void aggiungi_lavoro(stato_unit_ondalia& u, double acc, double dy)
{
    const double dw = std::fabs(u.massa * acc * dy);
    u.lavoro += dw;
    if ((dy > 0.0 && acc > 0.0) || (dy < 0.0 && acc < 0.0))
        u.lavoro_piu += dw;
    if ((dy > 0.0 && acc < 0.0) || (dy < 0.0 && acc > 0.0))
        u.lavoro_meno -= dw;
}

// The extreme times are left alone: an extreme that stays 0 keeps its old time.
void azzera_risultati(stato_unit_ondalia& u)
{
    for (double* v : {&u.acc_max, &u.acc_min, &u.fel_max, &u.fel_min, &u.fin_max, &u.fin_min,
                      &u.fvis_max, &u.fvis_min, &u.y_max, &u.y_min, &u.vel_max, &u.vel_min,
                      &u.tempo_max, &u.lavoro, &u.lavoro_piu, &u.lavoro_meno})
        *v = 0.0;
}

// ---- Text ----

void aggiungi_riga(std::string& testo, std::string_view riga)
{
    testo += '\n';
    testo += riga;
}

void aggiungi_riga_tabella(std::string& testo, double t, double acc, const campione& r)
{
    testo += '\n';
    testo += formato_fisso(t, 9, 3);
    testo += formato_fisso(acc, 9, 3);
    testo += formato_fisso(r.y_vecchio * 1000, 9, 3);
    testo += formato_fisso(r.v_vecchio, 9, 3);
    testo += formato_fisso(r.fin, 9, 0);
    testo += formato_fisso(r.fel, 9, 0);
    testo += formato_fisso(r.fvis, 9, 0);
    testo += formato_fisso(r.fest, 9, 0);
    testo += formato_fisso(r.res, 9, 1);
}

std::string riga_estremo(std::string_view etichetta, double t, double valore, int decimali)
{
    return std::string(etichetta) + formato_fisso(t, 9, 3) + "]=" +
           formato_fisso(valore, 9, decimali);
}

std::vector<std::string> righe_riepilogo(const stato_unit_ondalia& u)
{
    return {
        "numero punti:" + formato_intero(u.num_punti, 5) + " tempo max:" +
            formato_fisso(u.tempo_max, 9, 3),
        riga_estremo("max accelerazione [t=", u.t_acc_max, u.acc_max, 4),
        riga_estremo("min accelerazione [t=", u.t_acc_min, u.acc_min, 4),
        riga_estremo("max forza elastica[t=", u.t_fel_max, u.fel_max, 0),
        riga_estremo("min forza elastica[t=", u.t_fel_min, u.fel_min, 0),
        riga_estremo("max forza inerzia [t=", u.t_fin_max, u.fin_max, 0),
        riga_estremo("min forza inerzia [t=", u.t_fin_min, u.fin_min, 0),
        riga_estremo("max forza viscosa [t=", u.t_fvis_max, u.fvis_max, 0),
        riga_estremo("min forza viscosa [t=", u.t_fvis_min, u.fvis_min, 0),
        riga_estremo("max spostamento[mm][t=", u.t_y_max, u.y_max * 1000, 1),
        riga_estremo("min spostamento[mm][t=", u.t_y_min, u.y_min * 1000, 1),
        riga_estremo("max velocità       [t=", u.t_vel_max, u.vel_max, 3),
        riga_estremo("min velocità       [t=", u.t_vel_min, u.vel_min, 3),
        "lavoro  =" + formato_fisso(u.lavoro, 9, 3),
        "lavoro +=" + formato_fisso(u.lavoro_piu, 9, 3),
        "lavoro -=" + formato_fisso(u.lavoro_meno, 9, 3),
    };
}

// Range of graph 3: elastic and inertia forces, and the seismic force's extremes.
void fissa_intervallo_forze(stato_unit_ondalia& u)
{
    u.forza_max = u.fel_max;
    u.forza_min = u.fel_min;
    if (u.fin_max > u.forza_max)
        u.forza_max = u.fin_max;
    if (u.fin_min < u.forza_min)
        u.forza_min = u.fin_min;
    if (u.forza_max < u.massa * u.acc_max * 9.81)
        u.forza_max = u.massa * u.acc_max * 9.81;
    if (u.forza_min > u.massa * u.acc_min * 9.81)
        u.forza_min = u.massa * u.acc_min * 9.81;
}

std::string inizio_tabella(const stato_unit_ondalia& u)
{
    constexpr std::size_t larghezza_riga = 9 * 9 + 1;
    const std::size_t righe = 2 + u.num_punti + u.num_punti / 36;
    std::string tabella;
    tabella.reserve(u.file_accelerogramma.size() + righe * larghezza_riga);
    tabella += "file:";
    tabella += u.file_accelerogramma;
    aggiungi_riga(tabella, intestazione_colonne);
    return tabella;
}

} // namespace

lettura_parametri leggi_parametri(std::string_view cella_massa, std::string_view cella_elastica,
                                  std::string_view cella_viscosa)
{
    lettura_parametri esito;
    const auto m = leggi_cella(cella_massa, "massa", esito.messaggio);
    const auto k = m ? leggi_cella(cella_elastica, "costante elastica", esito.messaggio) : std::nullopt;
    const auto c = k ? leggi_cella(cella_viscosa, "costante viscosa", esito.messaggio) : std::nullopt;
    if (!c)
        return esito;
    const parametri p{*m, *k, *c};
    esito.messaggio = rifiuto(p);
    if (esito.messaggio.empty())
        esito.valori = p;
    return esito;
}

std::optional<esito_calcolo> calcola_moto(const parametri& p)
{
    stato_unit_ondalia& u = unit_ondalia;
    if (u.file_accelerogramma.empty())
        return std::nullopt;
    u.massa = p.massa;
    u.costante_elastica = p.costante_elastica;
    u.costante_viscosa = p.costante_viscosa;
    stato_moto moto;
    Grafaria.pagina = 1;

    esito_calcolo esito;
    esito.tabella = inizio_tabella(u);
    azzera_risultati(u);
    double y_prec = 0.0;

    for (int i = 1; i <= u.num_punti; ++i) {
        if (i % 36 == 0)
            aggiungi_riga(esito.tabella, intestazione_colonne);
        const double t = u.tempo[i];
        if (i >= 2 && t <= 0.0)
            continue;
        u.passo = i >= 2 ? t - u.tempo[i - 1] : 0.0;
        const double acc = u.acc_suolo[i];
        const campione r = avanza(moto, p, acc, u.passo);
        if (instabile(moto.y)) {
            esito.instabile = true;
            break;
        }
        if (t > u.tempo_max)
            u.tempo_max = t;
        memorizza(u, i, r, moto.y);
        if (i >= 2)
            aggiungi_lavoro(u, acc, moto.y - y_prec);
        aggiungi_riga_tabella(esito.tabella, t, acc, r);
        aggiorna_tutti_gli_estremi(u, t, acc, r, moto);
        y_prec = moto.y;
    }

    esito.riepilogo = righe_riepilogo(u);
    fissa_intervallo_forze(u);
    return esito;
}
