/*
 * Implements the commands that describe single records: motion parameters as a table or CSV, the
 * Fourier spectrum as two CSV columns, and the processed record as tab-separated text. Each
 * command does its work inside esito_di, whose non-zero result counts as failure, and writes to
 * standard output through scrivi_su_uscita. The elabora command instead writes a file with
 * scrivi_testo_sicuro and prints its name, unless the output is "-".
 */
#include "riga_comando/comandi_moto.h"

#include "core/elaborazione.h"
#include "core/formato.h"
#include "core/fourier.h"
#include "core/parametri_moto.h"
#include "core/testo_csv.h"
#include "qt_comune/scrittura_sicura.h"
#include "riga_comando/comune.h"

#include <algorithm>
#include <cmath>

namespace {

// Six significant digits, for steps, peaks and parameters of any size.
std::string breve(double v) { return cifre_significative(v, 6); }

// The columns follow the order of the values in riga_csv, so changing one means changing the
// other.
constexpr std::string_view intestazione_parametri = "registrazione,pga_g,t_pga_s,pgv_m_s,pgd_m,arias_m_s,d5_75_s,"
                                                    "d5_95_s,durata_limitata_s,cav_m_s,housner_m,tp_s,tm_s,arms_g\n";

std::string riga_csv(const std::string& nome, const parametri_moto& p)
{
    std::string riga = campo_csv(nome);
    // A comma goes before each value, after the name field, so each row has as many fields as the
    // header.
    for (const double v : {p.pga, p.t_pga, p.pgv, p.pgd, p.arias, p.d5_75, p.d5_95, p.durata_limitata, p.cav,
                           p.housner, p.tp, p.tm, p.arms}) {
        riga += ',';
        riga += breve(v);
    }
    return riga + "\n";
}

// Below this share of the largest amplitude the FFT's rounding is all there is, and FFTW's
// twiddle factors (from libm) differ in their last bits from one processor to another.
constexpr double rumore_fft = 1e-8;

// f shortest, the values to six digits (their last bits may come from libm), 0 under `minimo`.
std::string colonne_fourier(std::string_view intestazione, const std::vector<double>& f,
                            const std::vector<double>& valori, double minimo)
{
    std::string testo(intestazione);
    for (std::size_t k = 0; k < f.size(); ++k) {
        aggiungi_numero_csv(testo, f[k], false);
        testo += ',';
        // Values below minimo are written as a plain 0, so that rounding noise, which varies
        // between processors, does not reach the output.
        testo += valori[k] < minimo ? std::string("0") : breve(valori[k]);
        testo += '\n';
    }
    return testo;
}

double massimo(const std::vector<double>& valori)
{
    return valori.empty() ? 0.0 : *std::ranges::max_element(valori);
}

std::string testo_fourier(const richiesta& r, const registrazione& dati)
{
    const spettro_fourier s = calcola_fourier(dati);
    // With a largest amplitude of 2.0, every amplitude under 2e-8 is written as 0.
    const double minimo = rumore_fft * massimo(s.ampiezze);
    // Smoothing wins over --densita: when both are given, the smoothed amplitudes are written, cut
    // against the raw amplitudes' maximum.
    if (!r.liscio.empty()) {
        const ampiezze_lisce l = liscia_konno_ohmachi(s, numero_di(r.liscio, "della larghezza di banda"));
        return colonne_fourier("f_Hz,ampiezza_m_s\n", l.frequenze, l.ampiezze, minimo);
    }
    // The density cut uses rumore_fft squared: with a density maximum of 4.0, values under 4e-16
    // become 0.
    if (r.densita)
        return colonne_fourier("f_Hz,densita_m2_s3\n", s.frequenze, s.densita,
                               rumore_fft * rumore_fft * massimo(s.densita));
    return colonne_fourier("f_Hz,ampiezza_m_s\n", s.frequenze, s.ampiezze, minimo);
}

// Two columns the program reads back as plain text (lines of text first), tab-separated
// for a spreadsheet; each number reads back as the same double.
std::string testo_elaborato(const richiesta& r, const registrazione& dati)
{
    const origine_registrazione& o = dati.origine;
    std::string testo = "# ondalia elabora: " + o.file + "\n";
    for (const auto& [chiave, valore] : {std::pair{"stazione", o.stazione}, {"evento", o.evento},
                                         {"componente", o.componente}})
        if (!valore.empty())
            testo += std::string("# ") + chiave + ": " + valore + "\n";
    testo += "# elaborazione: " + (o.elaborazione.empty() ? std::string("nessuna") : o.elaborazione) + "\n";
    testo += "# passo: " + breve(dati.passo) + " s, campioni: " + std::to_string(dati.num_punti()) + "\n";
    testo += r.con_moto ? "# tempo [s], accelerazione [g], velocità [m/s], spostamento [m]\n"
                        : "# tempo [s], accelerazione [g]\n";
    // Velocity and displacement are integrated only when asked for; otherwise m stays empty and is
    // never indexed.
    const moto_suolo m = r.con_moto ? integra_moto(dati, r.elaborazione.togli_deriva) : moto_suolo{};
    for (std::size_t i = 0; i < dati.num_punti(); ++i) {
        aggiungi_numero_csv(testo, dati.tempo[i], false);
        testo += '\t';
        aggiungi_numero_csv(testo, dati.acc_suolo[i], false);
        if (r.con_moto) {
            testo += '\t';
            aggiungi_numero_csv(testo, m.velocita[i], false);
            testo += '\t';
            aggiungi_numero_csv(testo, m.spostamento[i], false);
        }
        testo += '\n';
    }
    return testo;
}

} // namespace

int esegui_parametri(const richiesta& r)
{
    // The threshold is parsed before any record, so a bad value ends the command with status 1
    // before anything is loaded.
    double soglia = soglia_durata_limitata;
    if (esito_di([&] {
            if (!r.soglia.empty())
                soglia = numero_di(r.soglia, "della soglia");
        }) != 0)
        return 1;
    const std::vector<std::string> percorsi = percorsi_di(r);
    const std::vector<std::string> nomi = nomi_registrazioni(r, percorsi);
    std::string testo = r.csv ? std::string(intestazione_parametri) : "";
    int esito = 0;
    // Each record runs in its own esito_di, so one that fails does not stop the others. The
    // statuses are OR-ed, so any failure leaves a non-zero result.
    for (std::size_t i = 0; i < percorsi.size(); ++i)
        esito |= esito_di([&] {
            const registrazione dati = carica(percorsi[i], r);
            const parametri_moto p = calcola_parametri_moto(dati, soglia, r.elaborazione.togli_deriva);
            // In table form a blank line separates consecutive records, while CSV rows follow each
            // other directly.
            if (!r.csv && !testo.empty())
                testo += '\n';
            testo += r.csv ? riga_csv(nomi[i], p) : tabella_parametri_moto(nomi[i], dati, p, soglia);
        });
    // The text gathered so far is written even when some record failed.
    return esito | esito_di([&] { scrivi_su_uscita(testo); });
}

int esegui_fourier(const richiesta& r)
{
    // Only the first path given is used.
    return esito_di([&] { scrivi_su_uscita(testo_fourier(r, carica(percorsi_di(r).front(), r))); });
}

int esegui_elabora(const richiesta& r)
{
    return esito_di([&] {
        const std::string testo = testo_elaborato(r, carica(percorsi_di(r).front(), r));
        // "-" sends the text to standard output instead of a file, and no file name is printed.
        if (r.uscita == "-") {
            scrivi_su_uscita(testo);
            return;
        }
        try {
            scrivi_testo_sicuro(r.uscita, testo);
        } catch (const errore_scrittura& e) {
            // A write failure is rethrown as errore_comando with the same message.
            throw errore_comando(e.what());
        }
        scrivi_su_uscita(r.uscita + "\n");
    });
}
