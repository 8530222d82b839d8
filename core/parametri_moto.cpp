#include "core/parametri_moto.h"

#include "core/elaborazione.h"
#include "core/formato.h"
#include "core/fourier.h"
#include "core/spettri_norma.h"
#include "core/spettro.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace {

constexpr double g = 9.81;
constexpr double smorzamento_parametri = 0.05;
constexpr double housner_da = 0.1, housner_a = 2.5;  // s
constexpr std::size_t periodi_housner = 100;
constexpr double tm_da = 0.25, tm_a = 20.0;  // Hz

double massimo_assoluto(const std::vector<double>& y)
{
    double m = 0.0;
    for (const double v : y)
        m = std::max(m, std::fabs(v));
    return m;
}

// ∫y² dt from the first sample to each one.
std::vector<double> integrale_quadrato(const registrazione& r)
{
    std::vector<double> somma(r.num_punti(), 0.0);
    for (std::size_t i = 1; i < somma.size(); ++i)
        somma[i] = somma[i - 1] + 0.5 * (r.acc_suolo[i - 1] * r.acc_suolo[i - 1] + r.acc_suolo[i] * r.acc_suolo[i]) *
                                      (r.tempo[i] - r.tempo[i - 1]);
    return somma;
}

double durata_limitata(const registrazione& r, double soglia)
{
    const auto oltre = [soglia](double a) { return std::fabs(a) >= soglia; };
    const auto primo = std::ranges::find_if(r.acc_suolo, oltre);
    if (primo == r.acc_suolo.end())
        return 0.0;
    const auto ultimo = std::ranges::find_if(r.acc_suolo.rbegin(), r.acc_suolo.rend(), oltre);
    return r.tempo[static_cast<std::size_t>(r.acc_suolo.rend() - ultimo) - 1] -
           r.tempo[static_cast<std::size_t>(primo - r.acc_suolo.begin())];
}

double integrale_assoluto(const registrazione& r)
{
    double somma = 0.0;
    for (std::size_t i = 1; i < r.num_punti(); ++i)
        somma += 0.5 * (std::fabs(r.acc_suolo[i - 1]) + std::fabs(r.acc_suolo[i])) * (r.tempo[i] - r.tempo[i - 1]);
    return somma;
}

// Housner's intensity and the predominant period from one spectrum at 5 %.
void parametri_spettrali(const registrazione& r, parametri_moto& p)
{
    const std::vector<double> housner = periodi_log(housner_da, housner_a, periodi_housner);
    std::vector<double> periodi = periodi_finestra();
    periodi.erase(periodi.begin());  // T = 0
    const std::size_t primo_tp = housner.size();
    periodi.insert(periodi.begin(), housner.begin(), housner.end());
    const double smorzamenti[] = {smorzamento_parametri};
    const spettro s = calcola_spettro(r, periodi, smorzamenti);
    for (std::size_t i = 1; i < housner.size(); ++i)
        p.housner += 0.5 * (s.valore(0, i - 1).psv + s.valore(0, i).psv) * (housner[i] - housner[i - 1]);
    double sa = -1.0;
    for (std::size_t i = primo_tp; i < periodi.size(); ++i)
        if (s.valore(0, i).sa > sa) {
            sa = s.valore(0, i).sa;
            p.tp = periodi[i];
        }
}

double periodo_medio(const registrazione& r)
{
    const spettro_fourier f = calcola_fourier(r);
    double numeratore = 0.0, denominatore = 0.0;
    for (std::size_t k = 1; k < f.frequenze.size(); ++k) {
        if (f.frequenze[k] < tm_da || f.frequenze[k] > tm_a)
            continue;
        const double c2 = f.ampiezze[k] * f.ampiezze[k];
        numeratore += c2 / f.frequenze[k];
        denominatore += c2;
    }
    return denominatore > 0.0 ? numeratore / denominatore : 0.0;
}

} // namespace

curva_di_husid curva_husid(const registrazione& r)
{
    curva_di_husid h{integrale_quadrato(r)};
    h.integrale = h.frazioni.empty() ? 0.0 : h.frazioni.back();
    if (!std::isfinite(h.integrale))
        throw errore_parametri("L'intensità di Arias della registrazione non è un numero finito: le accelerazioni "
                               "sono fuori scala.");
    for (double& v : h.frazioni)
        v = h.integrale > 0.0 ? v / h.integrale : 0.0;
    return h;
}

double tempo_husid(const registrazione& r, const std::vector<double>& h, double frazione)
{
    const auto oltre = std::ranges::find_if(h, [frazione](double v) { return v >= frazione; });
    if (oltre == h.end())
        return r.tempo.empty() ? 0.0 : r.tempo.back();
    const auto i = static_cast<std::size_t>(oltre - h.begin());
    if (i == 0)
        return r.tempo[0];
    const double quota = (frazione - h[i - 1]) / (h[i] - h[i - 1]);
    return r.tempo[i - 1] + quota * (r.tempo[i] - r.tempo[i - 1]);
}

durate_arias calcola_durate_arias(const registrazione& r, const curva_di_husid& h)
{
    durate_arias d;
    if (h.frazioni.empty())
        return d;
    d.arias = std::numbers::pi / (2.0 * g) * g * g * h.integrale;
    d.t5 = tempo_husid(r, h.frazioni, 0.05);
    d.d5_75 = tempo_husid(r, h.frazioni, 0.75) - d.t5;
    d.d5_95 = tempo_husid(r, h.frazioni, 0.95) - d.t5;
    if (!(std::isfinite(d.arias) && std::isfinite(d.t5) && std::isfinite(d.d5_75) && std::isfinite(d.d5_95)))
        throw errore_parametri("L'intensità di Arias o le sue durate non sono numeri finiti: le accelerazioni o i "
                               "tempi della registrazione sono fuori scala.");
    return d;
}

parametri_moto calcola_parametri_moto(const registrazione& r, double soglia_g, bool togli_deriva)
{
    parametri_moto p;
    if (r.num_punti() == 0)
        return p;
    const auto picco = std::ranges::max_element(r.acc_suolo, {}, [](double a) { return std::fabs(a); });
    p.pga = std::fabs(*picco);
    p.t_pga = r.tempo[static_cast<std::size_t>(picco - r.acc_suolo.begin())];
    const moto_suolo m = integra_moto(r, togli_deriva);
    p.pgv = massimo_assoluto(m.velocita);
    p.pgd = massimo_assoluto(m.spostamento);

    const durate_arias d = calcola_durate_arias(r, curva_husid(r));
    p.arias = d.arias;
    p.d5_75 = d.d5_75;
    p.d5_95 = d.d5_95;
    // ∫a²dt over D5-95 is 0.9 of the whole, Ia·2g/π.
    const double totale = d.arias * 2.0 / (std::numbers::pi * g);
    p.arms = p.d5_95 > 0.0 ? std::sqrt(0.9 * totale / p.d5_95) : 0.0;
    p.durata_limitata = durata_limitata(r, soglia_g);
    p.cav = g * integrale_assoluto(r);
    if (r.passo > 0.0) {
        parametri_spettrali(r, p);
        p.tm = periodo_medio(r);
    }
    return p;
}

namespace {

// Six significant digits, for peaks and parameters of any size.
std::string breve(double v) { return cifre_significative(v, 6); }

std::string voce(std::string_view nome, double valore, std::string_view unita, const std::string& nota = {})
{
    // Aligned by characters, not bytes: "intensità" has an accented letter.
    const auto caratteri = std::ranges::count_if(nome, [](char c) { return (c & 0xC0) != 0x80; });
    std::string riga(nome);
    riga.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, 26 - caratteri)), ' ');
    return riga + breve(valore) + " " + std::string(unita) + (nota.empty() ? "" : " " + nota) + "\n";
}

} // namespace

std::string tabella_parametri_moto(const std::string& nome, const registrazione& dati, const parametri_moto& p,
                                   double soglia)
{
    std::string t = "registrazione: " + nome + "\n";
    if (!dati.origine.elaborazione.empty())
        t += "elaborazione: " + dati.origine.elaborazione + "\n";
    return t + voce("PGA", p.pga, "g", "a t = " + breve(p.t_pga) + " s") + voce("PGV", p.pgv, "m/s") +
           voce("PGD", p.pgd, "m") + voce("intensità di Arias", p.arias, "m/s") + voce("D5-75", p.d5_75, "s") +
           voce("D5-95", p.d5_95, "s") +
           voce("durata limitata", p.durata_limitata, "s", "(soglia " + breve(soglia) + " g)") +
           voce("CAV", p.cav, "m/s") + voce("intensità di Housner", p.housner, "m") +
           voce("periodo predominante Tp", p.tp, "s") + voce("periodo medio Tm", p.tm, "s") +
           voce("accelerazione RMS", p.arms, "g", "(su D5-95)");
}
