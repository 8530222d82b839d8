/*
 * Turns the telaio command's options into a shear frame and writes, as CSV, its modal table, its
 * time history under a record, or its response-spectrum analysis. telaio_di parses the masses, the
 * stiffnesses (given directly or built from columns), the damping and the optional Rayleigh modes,
 * then checks the frame. scelte_telaio_di adds the modal combination and the code spectrum to it.
 * esegui_telaio computes the modes once and hands them, with the frame, to the writer of the
 * chosen analysis; the modes table is the default. Tables go to standard output and notes go to
 * standard error, and esito_di turns any exception into exit status 1.
 */
#include "riga_comando/comando_telaio.h"

#include "core/telaio.h"
#include "core/telaio_spettro.h"
#include "core/telaio_storia.h"
#include "core/formato.h"
#include "core/testo_csv.h"
#include "riga_comando/comando_spettro.h"
#include "riga_comando/comune.h"

#include <cmath>
#include <cstdio>

namespace {

// --colonne: N:E:I:H for each storey, storeys between commas.
std::vector<double> rigidezze_delle_colonne(const std::string& testo)
{
    std::vector<double> rigidezze;
    // Each pass takes the text up to the next comma as one storey. On the last storey find returns
    // npos, and substr(0, npos) takes the whole rest, so "2:3e10:1e-3:3,2:3e10:1e-3:3" gives two
    // stiffnesses.
    for (std::string_view resto = testo;;) {
        const std::size_t fine = resto.find(',');
        const std::vector<double> v = numeri_di(resto.substr(0, fine), ':', "delle colonne");
        // Exactly four numbers are needed per storey; three or five are refused before any
        // stiffness is computed.
        if (v.size() != 4)
            throw errore_comando("Le colonne di un piano vanno date come N:E:I:H (numero, E in N/m², I in m⁴, "
                                 "altezza in m), un piano dopo l'altro separati da virgole.");
        rigidezze.push_back(rigidezza_colonne(v[0], v[1], v[2], v[3]));
        // Return only after the last storey has been added; otherwise drop that storey and its
        // comma, then loop.
        if (fine == std::string_view::npos)
            return rigidezze;
        resto.remove_prefix(fine + 1);
    }
}

double rapporto_di(double percento)
{
    // The range is negated so that NaN also fails; 5 becomes 0.05, and 100 is refused.
    if (!(percento >= 0.0 && percento < 100.0))
        throw errore_comando("Lo smorzamento del telaio va dato in per cento, da 0 a meno di 100.");
    return percento / 100.0;
}

std::size_t modo_di(double numero)
{
    // Negated so that NaN fails; the floor test refuses 2.5, and the cap keeps a mode number
    // within piani_al_piu.
    if (!(numero >= 1.0 && numero <= static_cast<double>(piani_al_piu) && numero == std::floor(numero)))
        throw errore_comando("I modi di --rayleigh sono numeri interi da 1 a " + std::to_string(piani_al_piu) + ".");
    return static_cast<std::size_t>(numero);
}

telaio telaio_di(const richiesta& r)
{
    if (r.masse.empty())
        throw errore_comando("Mancano le masse dei piani: --masse M1,M2,... in kg, dal primo piano in su.");
    // Equal emptiness means both were given or neither was, so exactly one of --rigidezze and
    // --colonne gets through.
    if (r.rigidezze.empty() == r.colonne.empty())
        throw errore_comando("Servono le rigidezze dei piani, con --rigidezze K1,K2,... in N/m oppure con --colonne: "
                             "una delle due.");
    telaio t;
    t.masse = numeri_di(r.masse, ',', "delle masse");
    // After the check above only one of the two texts is non-empty, so this picks whichever was
    // given.
    t.rigidezze = r.colonne.empty() ? numeri_di(r.rigidezze, ',', "delle rigidezze") : rigidezze_delle_colonne(r.colonne);
    // The damping text is read even when --rayleigh is present, so it must still parse as a
    // number.
    t.smorzamento = rapporto_di(numero_di(r.smorzamento_telaio, "dello smorzamento"));
    if (!r.rayleigh.empty()) {
        const std::vector<double> v = numeri_di(r.rayleigh, ',', "di --rayleigh");
        // Three numbers: two mode numbers and a percentage, so 1,3,5 gives modes 1 and 3 at a
        // ratio of 0.05.
        if (v.size() != 3)
            throw errore_comando("Lo smorzamento di Rayleigh va dato come I,J,PCT: due modi e lo smorzamento in per "
                                 "cento (per esempio 1,3,5).");
        t.rayleigh = smorzamento_rayleigh{modo_di(v[0]), modo_di(v[1]), rapporto_di(v[2])};
    }
    // Runs last, on the complete frame, so its checks also see the Rayleigh modes.
    controlla_telaio(t);
    return t;
}

// Writes the numbers joined by commas, with no leading comma and no newline; the caller ends the
// row.
void aggiungi_riga(std::string& testo, std::initializer_list<double> numeri)
{
    bool primo = true;
    for (const double v : numeri) {
        if (!primo)
            testo += ',';
        aggiungi_numero_csv(testo, v, false);
        primo = false;
    }
}

// Puts a comma before every value, so the values extend a row that aggiungi_riga started.
void aggiungi_valori(std::string& testo, const std::vector<double>& valori)
{
    for (const double v : valori) {
        testo += ',';
        aggiungi_numero_csv(testo, v, false);
    }
}

std::string testo_modi(const modi_telaio& m)
{
    std::string testo = "modo,T_s,f_Hz,gamma,massa_eff_kg,massa_eff_pct,massa_cum_pct";
    // The header gets one shape column per mode (phi_1, phi_2, …), as many as the modes computed.
    for (std::size_t i = 1; i <= m.modi.size(); ++i)
        testo += ",phi_" + std::to_string(i);
    testo += '\n';
    for (std::size_t r = 0; r < m.modi.size(); ++r) {
        const modo_telaio& modo = m.modi[r];
        // Modes are numbered from 1. Effective mass is given as a percent of massa_totale, so 800
        // kg of 1000 kg gives 80. The cumulative column is asked for the first r+1 modes.
        aggiungi_riga(testo, {static_cast<double>(r + 1), modo.periodo, modo.frequenza, modo.gamma, modo.massa_efficace,
                              100.0 * modo.massa_efficace / m.massa_totale, massa_cumulata_percento(m, r + 1)});
        aggiungi_valori(testo, modo.forma);
        testo += '\n';
    }
    return testo;
}

// What the CSV of the modes leaves out: the code's count of modes and, under
// Rayleigh damping, its coefficients and the ratio each mode gets.
std::string righe_sui_modi(const telaio& t, const modi_telaio& m)
{
    // This line is always written; the Rayleigh coefficients follow only when the frame has
    // Rayleigh damping.
    std::string testo = "modi per l'85 % della massa (NTC 2018 §7.3.3.1): " + std::to_string(m.modi_per_85) + "\n";
    if (!t.rayleigh)
        return testo;
    testo += "smorzamento di Rayleigh C = a0·M + a1·K: a0 = ";
    aggiungi_numero_csv(testo, m.rayleigh_a0, false);
    testo += " 1/s, a1 = ";
    aggiungi_numero_csv(testo, m.rayleigh_a1, false);
    testo += " s; smorzamento dei modi [%]:";
    // Each mode's damping ratio is written as a percent with two decimals.
    for (const modo_telaio& modo : m.modi)
        testo += " " + formato_fisso(100.0 * modo.smorzamento, 0, 2);
    return testo + "\n";
}

std::string testo_storia(const storia_telaio& s)
{
    std::string testo = "t_s";
    // One displacement column per storey, from u1_m upward, then the base shear as the last
    // column.
    for (std::size_t i = 1; i <= s.piani; ++i)
        testo += ",u" + std::to_string(i) + "_m";
    testo += ",taglio_base_N\n";
    for (std::size_t k = 0; k < s.tempo.size(); ++k) {
        aggiungi_numero_csv(testo, s.tempo[k], false);
        for (std::size_t i = 0; i < s.piani; ++i) {
            testo += ',';
            aggiungi_numero_csv(testo, s.spostamento(k, i), false);
        }
        testo += ',';
        aggiungi_numero_csv(testo, s.taglio_base(k), false);
        testo += '\n';
    }
    return testo;
}

// One row per storey, giving each peak (displacement, drift, shear) followed by the time it
// occurs.
std::string testo_picchi(const storia_telaio& s)
{
    std::string testo = "piano,spostamento_max_m,t_spostamento_s,drift_max_m,t_drift_s,taglio_max_N,t_taglio_s\n";
    for (std::size_t i = 0; i < s.piani; ++i) {
        aggiungi_riga(testo, {static_cast<double>(i + 1), s.picchi_spostamento[i].valore, s.picchi_spostamento[i].tempo,
                              s.picchi_drift[i].valore, s.picchi_drift[i].tempo, s.picchi_taglio[i].valore,
                              s.picchi_taglio[i].tempo});
        testo += '\n';
    }
    return testo;
}

// The modal superposition against Newmark on the whole system, in one line.
std::string riga_controllo(const telaio& t, const modi_telaio& m, const registrazione& r, const storia_telaio& s)
{
    // The whole system is integrated again with Newmark average acceleration. The largest absolute
    // difference over every stored displacement is reported against the top storey's peak, the
    // last entry of picchi_spostamento.
    const storia_telaio diretta = storia_diretta(t, m, r, schema_integrazione::newmark_media);
    double scarto = 0.0;
    for (std::size_t k = 0; k < s.spostamenti.size(); ++k)
        scarto = std::max(scarto, std::fabs(s.spostamenti[k] - diretta.spostamenti[k]));
    std::string testo = "controllo con Newmark (accelerazione media) sul sistema intero: scarto massimo ";
    aggiungi_numero_csv(testo, scarto, false);
    testo += " m su un picco di ";
    aggiungi_numero_csv(testo, s.picchi_spostamento.back().valore, false);
    return testo + " m in cima\n";
}

registrazione registrazione_di(const richiesta& r)
{
    // Only the first path asked for is read here.
    return carica(percorsi_di(r).front(), r);
}

void scrivi_storia(const richiesta& r, const telaio& t, const modi_telaio& m)
{
    const registrazione dati = registrazione_di(r);
    const storia_telaio s = storia_modale(t, m, dati);
    // With --csv the full history comes first and a ---- line separates it from the peaks; without
    // it only the peaks are written.
    scrivi_su_uscita((r.csv ? testo_storia(s) + "----\n" : std::string()) + testo_picchi(s));
    // The check goes to standard error after the tables, so standard output holds only CSV.
    std::fputs(riga_controllo(t, m, dati, s).c_str(), stderr);
}

void scrivi_spettro(const richiesta& r, const scelte_telaio& scelte)
{
    // A record is read only when one was named; otherwise calcola_telaio receives a null pointer.
    std::optional<registrazione> dati;
    if (!r.registrazioni.empty())
        dati = registrazione_di(r);
    const calcolo_telaio c = calcola_telaio(scelte, dati ? &*dati : nullptr);
    const std::optional<storia_telaio>& s = c.storia;
    const risposta_spettrale& p = *c.spettrale;
    // The history columns are added to the header and to each row only when calcola_telaio
    // returned a history.
    std::string testo = std::string("piano,spostamento_m,drift_m,taglio_N,forza_N") +
                        (s ? ",spostamento_storia_m,drift_storia_m,taglio_storia_N" : "") + "\n";
    for (std::size_t i = 0; i < scelte.struttura.masse.size(); ++i) {
        aggiungi_riga(testo, {static_cast<double>(i + 1), p.spostamenti[i], p.drift[i], p.tagli[i], p.forze[i]});
        if (s)
            aggiungi_valori(testo, {s->picchi_spostamento[i].valore, s->picchi_drift[i].valore,
                                    s->picchi_taglio[i].valore});
        testo += '\n';
    }
    scrivi_su_uscita(testo);
}

// The code spectrum asked for, elastic at 5 % or the design one of --q.
std::optional<spettro_telaio> spettro_di_norma(const richiesta& r)
{
    // A frame shaken horizontally cannot use the vertical NTC spectrum, so that choice is refused
    // before any spectrum is built.
    if (r.norma == norma_spettro::ntc_verticale)
        throw errore_comando("Il telaio si scuote in orizzontale: lo spettro verticale non vale.");
    const std::optional<norma_disegnata> norma = norma_di(r);
    if (!norma)
        return std::nullopt;
    // Both Eurocode 8 types select the EC8 design rule; every other code uses the NTC 2018 rule.
    const bool ec8 = r.norma == norma_spettro::ec8_tipo_1 || r.norma == norma_spettro::ec8_tipo_2;
    // The spectrum starts elastic at 5 % with q unset; giving --q turns it into the design
    // spectrum.
    spettro_telaio s{norma->valori, std::nullopt, ec8 ? regola_progetto::ec8 : regola_progetto::ntc2018, norma->nome};
    if (!r.q.empty())
        s.q = numero_di(r.q, "di q");
    return s;
}

} // namespace

scelte_telaio scelte_telaio_di(const richiesta& r)
{
    // Braced initialisers run left to right, so errors in the frame are reported before errors in
    // the spectrum. CQC is used with --cqc, SRSS otherwise.
    return {telaio_di(r), r.cqc ? combinazione_modale::cqc : combinazione_modale::srss, spettro_di_norma(r)};
}

int esegui_telaio(const richiesta& r)
{
    return esito_di([&] {
        const scelte_telaio scelte = scelte_telaio_di(r);
        const telaio& t = scelte.struttura;
        const modi_telaio m = calcola_modi(t);
        // With no analysis asked for, the modes are written.
        switch (r.analisi.value_or(analisi_telaio::modi)) {
        case analisi_telaio::modi:
            scrivi_su_uscita(testo_modi(m));
            std::fputs(righe_sui_modi(t, m).c_str(), stderr);
            return;
        case analisi_telaio::storia:
            scrivi_storia(r, t, m);
            return;
        case analisi_telaio::spettro:
            scrivi_spettro(r, scelte);
            return;
        }
    });
}
