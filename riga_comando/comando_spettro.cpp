/*
 * Turns the options of the spectrum command into numbers and code-spectrum choices, computes the
 * response spectra of the records in parallel and writes them as CSV or through the writers passed
 * in. esegui_spettro drives the whole run. It first parses damping, periods, check interval and
 * code spectrum, then loads every record. It then either hands inelastic work to
 * scrivi.anelastici, or computes the elastic spectra, optionally their mean and the check of that
 * mean, and calls scrivi.elastici. scegli_spettro and norma_di reuse the same parsing for a
 * session.
 */
#include "riga_comando/comando_spettro.h"

#include "core/elenco.h"
#include "core/formato.h"
#include "core/scelta_norma.h"
#include "core/spettro.h"
#include "core/testo_csv.h"
#include "riga_comando/avanzamento.h"
#include "riga_comando/comune.h"
#include "riga_comando/snervamento.h"
#include "riga_comando/uscita_csv.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

// ---- The numbers of the options ----

std::vector<double> numeri_di(std::string_view testo, char separatore, std::string_view di_cosa)
{
    std::vector<double> numeri;
    // The text is split at each separator and each piece is parsed. An empty or blank piece is an
    // error, so "0.1,,0.3" or a trailing comma fails. "0.05:4:100" with ':' yields {0.05, 4, 100}.
    for (std::string_view resto = testo;;) {
        const std::size_t fine = resto.find(separatore);
        const std::string_view parte = resto.substr(0, fine);
        if (parte.find_first_not_of(" \t") == std::string_view::npos)
            throw errore_comando("Manca un valore " + std::string(di_cosa) + " in \"" + std::string(testo) + "\".");
        numeri.push_back(numero_di(parte, di_cosa));
        if (fine == std::string_view::npos)
            return numeri;
        // This skips past the separator itself; the loop ends only at a piece with no separator
        // after it.
        resto.remove_prefix(fine + 1);
    }
}

namespace {

// --xi, in per cent as given.
std::vector<double> smorzamenti_di(const richiesta& r)
{
    const std::vector<double> percento = numeri_di(r.smorzamenti, ',', "dello smorzamento");
    // The negated test also rejects NaN: 5 passes, while 100 and -1 do not.
    for (const double xi : percento)
        if (!(xi >= 0.0 && xi < 100.0))
            throw errore_comando("Lo smorzamento va dato in per cento, da 0 a meno di 100, non " + testo_numero(xi) +
                                 ".");
    return percento;
}

// Enough periods for any graph, few enough for memory.
constexpr std::size_t periodi_al_piu = 100000;

std::vector<double> periodi_di(const richiesta& r)
{
    // Without --periodi the default grid from periodi_finestra is used.
    if (r.periodi.empty())
        return periodi_finestra();
    // Without ':' the text is a plain list; with it, the text must be DA:A:N for a logarithmic
    // grid.
    if (r.periodi.find(':') == std::string::npos)
        return numeri_di(r.periodi, ',', "dei periodi");
    const std::vector<double> v = numeri_di(r.periodi, ':', "dei periodi");
    if (v.size() != 3)
        throw errore_comando("I periodi in scala logaritmica vanno dati come DA:A:N (per esempio 0.05:4:100).");
    // N must be a whole number from 2 to periodi_al_piu: 100 passes, while 1 and 1.5 fail. The
    // negated form also rejects NaN.
    if (!(v[2] >= 2 && v[2] <= static_cast<double>(periodi_al_piu) && v[2] == std::floor(v[2])))
        throw errore_comando("N, il numero dei periodi di DA:A:N, deve essere un intero da 2 a " +
                             std::to_string(periodi_al_piu) + ".");
    return periodi_log(v[0], v[1], static_cast<std::size_t>(v[2]));
}

intervallo intervallo_verifica(const richiesta& r)
{
    const std::vector<double> v = numeri_di(r.verifica, ':', "dell'intervallo di verifica");
    // 0:2 and 0.15:2 pass; 2:1, -1:2, 1:1 and any third field fail.
    if (v.size() != 2 || !(v[0] >= 0.0 && v[0] < v[1]))
        throw errore_comando("L'intervallo della verifica va dato come DA:A in secondi, con 0 <= DA < A "
                             "(per esempio 0.15:2).");
    return {v[0], v[1]};
}

// ---- The code spectrum ----

void rifiuta(bool date, std::string_view opzioni, std::string_view perche)
{
    if (date)
        throw errore_comando(std::string(opzioni) + " " + std::string(perche) + ".");
}

// The NTC 2018 site of r into s: typed, or at coordinates of the grid.
void leggi_sito(const richiesta& r, scelta_norma& s)
{
    // Without --sito, ag, F0 and TC* must all be given by hand, and --tr is refused because it
    // only serves the grid.
    if (r.sito.empty()) {
        rifiuta(!r.periodo_ritorno.empty(), "--tr", "vale solo con --sito");
        if (r.ag.empty() || r.f0.empty() || r.tc.empty())
            throw errore_comando("Per lo spettro delle NTC 2018 servono --ag, --f0 e --tc, oppure --sito.");
        s.sito = {numero_di(r.ag, "di ag"), numero_di(r.f0, "di F0"), numero_di(r.tc, "di TC*")};
        return;
    }
    rifiuta(!r.ag.empty() || !r.f0.empty() || !r.tc.empty(), "--ag, --f0 e --tc",
            "non vanno con --sito, che li prende dal reticolo");
    const std::vector<double> lat_lon = numeri_di(r.sito, ',', "del sito");
    if (lat_lon.size() != 2)
        throw errore_comando("Il sito va dato come LAT,LON in gradi (per esempio 45.07,7.69).");
    // With --sito only the coordinates and the return period are stored; the values come later
    // from the grid. Without --tr the return period is 475.
    s.sito_da_coordinate = true;
    s.latitudine = lat_lon[0];
    s.longitudine = lat_lon[1];
    s.periodo_ritorno = r.periodo_ritorno.empty() ? 475.0 : numero_di(r.periodo_ritorno, "del periodo di ritorno");
}

// The code spectrum asked for, as the session's choice; `nessuna` when none is.
scelta_norma scelta_norma_di(const richiesta& r)
{
    // With no --norma, --sito or --ag there is no code spectrum. Any site option is then an error
    // rather than being ignored, and the empty choice is returned.
    if (!r.norma && r.sito.empty() && r.ag.empty()) {
        rifiuta(!r.f0.empty() || !r.tc.empty() || !r.periodo_ritorno.empty() || !r.quota.empty() || r.suolo ||
                    r.topografia,
                "--f0, --tc, --tr, --suolo, --topografia e --quota",
                "valgono solo con uno spettro di norma (--norma, --sito o --ag)");
        return {};
    }
    // The defaults are the horizontal NTC spectrum, soil A, topography T1 and relative height 1.
    scelta_norma s{.norma = r.norma.value_or(norma_spettro::ntc_orizzontale),
                   .sottosuolo = r.suolo.value_or(categoria_sottosuolo::A),
                   .topografia = r.topografia.value_or(categoria_topografica::T1),
                   .quota_relativa = r.quota.empty() ? 1.0 : numero_di(r.quota, "della quota relativa")};
    switch (s.norma) {
    case norma_spettro::nessuna:
        return s;
    // The vertical spectrum reads the site exactly as the horizontal one does; --suolo only
    // produces a note.
    case norma_spettro::ntc_verticale:
        // One set of site options serves both directions: the soil is only noted.
        if (r.suolo)
            scrivi_su_errore("Nota: lo spettro verticale non dipende dal sottosuolo, --suolo " + lettera_sottosuolo(*r.suolo) +
                             " non lo cambia.");
        [[fallthrough]];
    case norma_spettro::ntc_orizzontale:
        leggi_sito(r, s);
        return s;
    case norma_spettro::ec8_tipo_1:
    case norma_spettro::ec8_tipo_2:
        break;
    }
    // The EN 1998-1 spectra take ag and the soil only, so every NTC site option is refused.
    rifiuta(!r.sito.empty() || !r.f0.empty() || !r.tc.empty() || !r.periodo_ritorno.empty() || r.topografia ||
                !r.quota.empty(),
            "--sito, --tr, --f0, --tc, --topografia e --quota", "valgono per le NTC 2018, non per l'EN 1998-1");
    if (r.ag.empty())
        throw errore_comando("Per lo spettro dell'EN 1998-1 serve --ag, l'accelerazione di progetto su suolo A in g.");
    s.sito.ag = numero_di(r.ag, "di ag");
    return s;
}

// The code spectrum of the choice s at the damping ratio `smorzamento`; none when none is chosen.
std::optional<norma_disegnata> norma_di(const scelta_norma& s, double smorzamento)
{
    // The grid is read from the data folder only if norma_disegnata_di calls the lambda, and at
    // most once per call of norma_di.
    std::optional<reticolo> griglia;
    return norma_disegnata_di(
        s,
        [&]() -> const reticolo& {
            if (!griglia)
                griglia = reticolo_della_cartella(cartella_dati(cartella_programma()));
            return *griglia;
        },
        smorzamento);
}

// ---- The spectra ----

// One record a thread, each computed on that thread alone: the numbers are
// those of a run of the record by itself. The first error in the order given
// stops the command, naming its record.
std::vector<spettro> calcola_spettri(const std::vector<registrazione>& dati, const std::vector<std::string>& nomi,
                                     const std::vector<double>& periodi, const std::vector<double>& smorzamenti,
                                     picchi_spettro picchi)
{
    std::vector<spettro> spettri(dati.size());
    std::vector<std::string> errori(dati.size());
    // The only value that differs for calcola_spettro is this one: 0 with a single record, and 1
    // with several, where each worker thread takes whole records.
    const unsigned fili_per_registrazione = dati.size() == 1 ? 0 : 1;
    // prossimo hands out record indices to the threads, and finite counts the records done, for
    // the progress line.
    std::atomic<std::size_t> prossimo{0}, finite{0};
    const std::thread::id chiamante = std::this_thread::get_id();
    avanzamento mostra("spettro");
    // One record: its blocks of periods; several: the records done, told by this thread.
    const auto mostra_registrazione = [&](double parte) {
        // avanzamento may be called from one thread only, so only the calling thread draws.
        // Workers' calls do nothing but return true so the work goes on. With 4 records, 2 done
        // and the current one at 0.5, the line shows (2 + 0.5) / 4 = 62.5 %.
        if (std::this_thread::get_id() == chiamante)
            mostra((static_cast<double>(finite) + parte) / static_cast<double>(dati.size()));
        return true;
    };
    const auto lavora = [&] {
        // Each thread takes the next unclaimed index until none are left, so each record is
        // computed by exactly one thread.
        for (std::size_t i = prossimo++; i < dati.size(); i = prossimo++) {
            try {
                spettri[i] = calcola_spettro(dati[i], periodi, smorzamenti, fili_per_registrazione, picchi,
                                             istruzioni_migliori(), mostra_registrazione);
            } catch (const std::exception& e) {
                errori[i] = nomi[i] + ": " + testo_di(e);
            }
            ++finite;
            mostra_registrazione(0.0);
        }
    };
    // There are at most as many threads as records and hardware threads, and at least one;
    // hardware_concurrency may return 0, hence the max.
    const std::size_t fili = std::min<std::size_t>(dati.size(), std::max(1u, std::thread::hardware_concurrency()));
    {
        std::vector<std::jthread> altri;
        for (std::size_t i = 1; i < fili; ++i)
            altri.emplace_back(lavora);
        // The caller works too, so there are fili threads in all. The jthreads join as the block
        // closes, before errori is read.
        lavora();
    }  // joined here
    // The first error in record order is thrown, whichever thread met it first.
    for (const std::string& errore : errori)
        if (!errore.empty())
            throw errore_comando(errore);
    return spettri;
}

struct spettro_con_nome {
    std::string nome;
    // valori refers to a spectrum held elsewhere, which must outlive the text built from it.
    const spettro& valori;
};

// For each spectrum, for each damping, for each period: a row.
std::string testo_spettri(const std::vector<spettro_con_nome>& spettri, const std::vector<double>& percento,
                          const std::optional<norma_disegnata>& norma)
{
    const bool con_nome = spettri.size() > 1;
    // The name column appears only with more than one spectrum: one record plus its mean already
    // makes two, so the names are written.
    std::string testo = std::string(con_nome ? "registrazione," : "") + "T_s,xi_pct,Sd_m,Sv_m_s,Sa_g,PSv_m_s,PSa_g" +
                        (norma ? ",Se_g" : "") + "\n";
    for (const spettro_con_nome& s : spettri) {
        const std::string prima = con_nome ? campo_csv(s.nome) + "," : "";
        for (std::size_t d = 0; d < percento.size(); ++d)
            for (std::size_t p = 0; p < s.valori.periodi.size(); ++p) {
                const double periodo = s.valori.periodi[p];
                const valori_spettro& v = s.valori.valore(d, p);
                testo += prima;
                for (const double numero : {periodo, percento[d], v.sd, v.sv, v.sa, v.psv, v.psa}) {
                    aggiungi_numero_csv(testo, numero, false);
                    testo += ',';
                }
                // Every value is followed by a comma; without the code column, the last comma is
                // taken off again.
                if (norma)
                    aggiungi_numero_csv(testo, ordinata(norma->valori, periodo), false);
                else
                    testo.pop_back();
                testo += '\n';
            }
    }
    return testo;
}

std::string riga_verifica(const verifica_insieme& v, const intervallo& i)
{
    // Cut, not rounded: a ratio shown as 0.90 never stands for a check that failed.
    const double rapporto = std::floor(v.rapporto_peggiore * 100.0) / 100.0;
    return "verifica NTC 2018 §3.2.3.6 tra " + testo_numero(i.da) + " e " + testo_numero(i.a) +
           " s: " + (v.ok ? "superata" : "non superata") + " (minimo PSa/Se = " + formato_fisso(rapporto, 0, 2) +
           " a T = " + cifre_significative(v.periodo_peggiore, 3) + " s)\n";
}

// The spectra of records already read.
void calcola_tutti(const richiesta& r, const std::vector<registrazione>& dati, const std::vector<double>& periodi,
                   spettri_calcolati& c)
{
    std::vector<double> smorzamenti;
    // Damping is given in per cent and computed as a ratio: 5 becomes 0.05.
    for (const double xi : c.percento)
        smorzamenti.push_back(xi / 100.0);
    c.spettri = calcola_spettri(dati, c.nomi, periodi, smorzamenti,
                                r.solo_campioni ? picchi_spettro::solo_campioni : picchi_spettro::tra_i_campioni);
    // The mean is checked only when a code spectrum exists, and only at the first damping, index
    // 0.
    if (r.media) {
        c.medio = spettro_medio(c.spettri);
        if (c.norma)
            c.esito = verifica_media(*c.medio, 0, c.norma->valori, c.verifica.da, c.verifica.a);
    }
}

} // namespace

void scegli_spettro(const richiesta& r, sessione& s)
{
    scelte_spettro scelte;
    // Only the scelta_norma base of scelte is overwritten; its other members keep their defaults
    // until they are set below.
    static_cast<scelta_norma&>(scelte) = scelta_norma_di(r);
    // The default damping list is cleared so that only the --xi values remain.
    scelte.smorzamenti.clear();
    for (const double xi : smorzamenti_di(r))
        scelte.smorzamenti.push_back(xi / 100.0);
    if (!r.periodo_massimo.empty()) {
        scelte.periodo_massimo = numero_di(r.periodo_massimo, "del periodo massimo");
        if (const std::string errore = errore_periodo_massimo(scelte.periodo_massimo); !errore.empty())
            throw errore_comando(errore);
    }
    scelte.solo_campioni = r.solo_campioni;
    s.imposta_spettro(scelte);
    // The session's code spectrum is at smorzamento_norma, not at the --xi dampings.
    s.imposta_norma(norma_di(scelte, smorzamento_norma));
}

std::optional<norma_disegnata> norma_di(const richiesta& r) { return norma_di(scelta_norma_di(r), smorzamento_norma); }

void scrivi_csv_spettri(const richiesta& r, const spettri_calcolati& c)
{
    std::vector<spettro_con_nome> righe;
    for (std::size_t i = 0; i < c.spettri.size(); ++i)
        righe.push_back({c.nomi[i], c.spettri[i]});
    if (c.medio)
        righe.push_back({"media", *c.medio});
    // Without -o the CSV goes to standard output, passed as "-".
    scrivi_testo(r.uscita.empty() ? "-" : r.uscita, testo_spettri(righe, c.percento, c.norma));
}

int esegui_spettro(const richiesta& r, scrittura_spettri scrivi)
{
    spettri_calcolati c;
    std::vector<double> periodi;
    // Every option error is reported before any record is read, and the command ends with status
    // 1.
    if (esito_di([&] {
            c.percento = smorzamenti_di(r);
            // The inelastic spectra start from 0.05 s: at T = 0 no strength below F_0 has a ductility.
            periodi = spettro_anelastico(r) && r.periodi.empty() ? periodi_log(0.05, 4.0, 100) : periodi_di(r);
            c.verifica = intervallo_verifica(r);
            // The code spectrum is taken at the first --xi damping: 5 gives 0.05.
            c.norma = norma_di(scelta_norma_di(r), c.percento.front() / 100.0);
        }) != 0)
        return 1;

    // Every record is read, and each that cannot be says so, before any is computed.
    const std::vector<std::string> percorsi = percorsi_di(r);
    std::vector<registrazione> dati;
    int esito = 0;
    // Every path is tried even after a failure, so each record that cannot be read is reported.
    for (const std::string& percorso : percorsi)
        esito |= esito_di([&] { dati.push_back(carica(percorso, r)); });
    if (esito != 0)
        return esito;
    c.nomi = nomi_registrazioni(r, percorsi);
    // The first record's file gives the graphs' files their names.
    c.file_primo = dati.front().origine.file;
    // Inelastic spectra go straight to the writer, which receives the loaded records and the
    // periods.
    if (spettro_anelastico(r))
        return esito_di([&] { scrivi.anelastici(r, c, dati, periodi); });
    return esito_di([&] {
        calcola_tutti(r, dati, periodi, c);
        scrivi.elastici(r, c);
        // The check line goes to standard error, after the spectra have been written.
        if (c.esito)
            std::fputs(riga_verifica(*c.esito, c.verifica).c_str(), stderr);
    });
}
