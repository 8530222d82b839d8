/*
 * Reads the command line into a richiesta and runs the text commands. esegui_comando_testo first
 * saves the session if asked, then finds the command in esecuzioni and runs its handler. The
 * handlers share the helpers here: recordings are resolved to paths and read into a session with
 * the options' reading and processing, and the oscillator's parameters are parsed from their
 * texts. Commands over several recordings run each one inside its own esito_di, so a failure sets
 * the status to 1 without stopping the others.
 */
#include "riga_comando/riga_comando.h"

#include "core/calcolo.h"
#include "core/elaborazione.h"
#include "core/elenco.h"
#include "core/formato.h"
#include "core/lettura_file.h"
#include "core/numeri.h"
#include "core/registrazione.h"
#include "core/schemi.h"
#include "core/sessione.h"
#include "core/risultati.h"
#include "core/testi.h"
#include "core/testo_sicuro.h"
#include "core/unita.h"
#include "riga_comando/argomenti.h"
#include "riga_comando/avanzamento.h"
#include "riga_comando/comandi_moto.h"
#include "riga_comando/comando_spettro.h"
#include "riga_comando/comando_telaio.h"
#include "riga_comando/comune.h"
#include "riga_comando/sessione_riga.h"
#include "riga_comando/snervamento.h"
#include "riga_comando/uscita_csv.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

// One line, whatever a name or a value in the text holds.
void scrivi_su_errore(const std::string& testo)
{
    std::fprintf(stderr, "ondalia: %s\n", senza_controlli(testo).c_str());
}

std::filesystem::path cartella_programma()
{
    std::error_code errore;
    // /proc/self/exe is the Linux link to the running executable; if it cannot be read, the
    // current folder is used instead.
    const std::filesystem::path programma = std::filesystem::read_symlink("/proc/self/exe", errore);
    return errore ? std::filesystem::path(".") : programma.parent_path();
}

namespace {

// ---- The recordings asked for ----

// A list name becomes the list's path in the program's folder, whatever its
// case; anything else is a path.
std::string percorso_di(const std::string& registrazione)
{
    // A name found in the list of recordings maps to its file in the program's folder; any other
    // text is used as a path.
    if (const auto voce = voce_elenco(registrazione))
        return percorso_registrazione(cartella_programma(), *voce);
    return registrazione;
}

} // namespace

std::vector<std::string> percorsi_di(const richiesta& r)
{
    // With no recording named, the single default recording from the program's folder is used.
    if (r.registrazioni.empty()) {
        return {percorso_fisso(registrazione_predefinita, cartella_programma())};
    }
    std::vector<std::string> percorsi;
    for (const std::string& registrazione : r.registrazioni)
        percorsi.push_back(percorso_di(registrazione));
    return percorsi;
}

// ---- Numbers of the options ----

// The number in an option's text, read as the grid reads its cells; `di_cosa`
// names it for the message ("della massa").
double numero_di(std::string_view testo, std::string_view di_cosa)
{
    std::string messaggio;
    // On failure leggi_valore fills messaggio, and that text becomes the error the user sees.
    if (const auto valore = leggi_valore(testo, di_cosa, messaggio))
        return *valore;
    throw errore_comando(messaggio);
}

// ---- The recording and the computation ----

opzioni_lettura opzioni_di(const richiesta& r)
{
    opzioni_lettura opzioni;
    opzioni.formato = r.formato_registrazione;
    // Without --unita the reading options keep their own default unit.
    opzioni.unita = r.unita.value_or(opzioni.unita);
    opzioni.canale = r.canale;
    if (!r.passo.empty()) {
        opzioni.passo = numero_di(r.passo, "del passo");
        // Negated so that NaN fails; zero, negative values and infinity are refused too.
        if (!(opzioni.passo > 0.0) || !std::isfinite(opzioni.passo))
            throw errore_comando("Il passo della registrazione deve essere un numero finito maggiore di zero.");
    }
    return opzioni;
}

sessione sessione_di(const std::string& percorso, const richiesta& r, const ascolto_avanzamento& lettura)
{
    const opzioni_lettura opzioni = opzioni_di(r);
    registrazione letta = leggi_registrazione(percorso, opzioni, lettura);
    // The reader's warning is printed before the session takes the record.
    if (!letta.avviso.empty())
        scrivi_su_errore(letta.avviso);
    sessione s;
    s.imposta_elaborazione(r.elaborazione);
    s.carica(std::move(letta), opzioni);
    return s;
}

namespace {

std::string nome_nel_percorso(const std::string& percorso) { return std::filesystem::path(percorso).filename().string(); }

} // namespace

registrazione carica(const std::string& percorso, const richiesta& r)
{
    // The progress line is labelled with the file name and lasts until the record is returned.
    avanzamento mostra("lettura di " + nome_nel_percorso(percorso));
    // Only the record is kept; the session built around it is temporary.
    return sessione_di(percorso, r, mostra.ascolto()).dati();
}

std::vector<std::string> nomi_registrazioni(const richiesta& r, const std::vector<std::string>& percorsi)
{
    // The default recording has no user-given name, so its file name is used.
    if (r.registrazioni.empty())
        return {nome_nel_percorso(percorsi.front())};
    return r.registrazioni;
}

parametri parametri_di(const richiesta& r)
{
    // Each text a number first, so that a decimal comma gets its hint; then the values' rules.
    numero_di(r.massa, "della massa");
    numero_di(r.rigidezza, "della costante elastica");
    numero_di(r.smorzamento, "della costante viscosa");
    const lettura_parametri lettura = leggi_parametri(r.massa, r.rigidezza, r.smorzamento);
    if (!lettura.valori)
        throw errore_comando(lettura.messaggio);
    parametri p = *lettura.valori;
    // --y0 is in millimetres, so 5 becomes 0.005 m.
    p.y0 = numero_di(r.y0, "dello spostamento iniziale") / 1000;
    p.v0 = numero_di(r.v0, "della velocità iniziale");
    // Without --schema the semi-implicit Euler scheme is used.
    p.schema = r.schema.value_or(schema_integrazione::eulero_semi_implicito);
    return p;
}

void imposta_oscillatore(const richiesta& r, sessione& s)
{
    s.imposta_parametri(parametri_di(r));
    s.imposta_legame(scelta_legame_di(r));
}

const risposta& calcola_con_avviso(sessione& s, const ascolto_avanzamento& avanzamento)
{
    // The stability warning is written before the computation, so it comes before any output.
    if (const std::string avviso = avviso_stabilita(s.dati(), s.oscillatore()); !avviso.empty())
        scrivi_su_errore(avviso);
    return s.calcola(avanzamento);
}

void avvisa_arresto(const risposta& x)
{
    // A stop with no stated reason gets the generic instability message.
    if (x.instabile)
        scrivi_su_errore(x.motivo_arresto.empty() ? std::string(messaggio_instabile) : x.motivo_arresto);
}

void scrivi_su_uscita(const std::string& testo)
{
    if (std::fwrite(testo.data(), 1, testo.size(), stdout) != testo.size() || std::fflush(stdout) != 0) {
        // errno is saved at once, since the string work that builds the message could change it.
        const int numero = errno;
        throw errore_comando("impossibile scrivere sullo standard output: " +
                             (numero == EBADF ? std::string("è chiuso") : testo_errore_sistema(numero)));
    }
}

namespace {

void calcola_e_scrivi(const richiesta& r, sessione& s, const ascolto_avanzamento& avanzamento)
{
    imposta_oscillatore(r, s);
    // Writing the rows takes longer than computing them.
    const risposta& x = calcola_con_avviso(s, parte_di(avanzamento, 0.0, 0.25));
    const registrazione& dati = s.dati();
    scrivi_csv_risposta(r, dati, x, s.oscillatore());
    // When the CSV does not go to standard output, standard output gets the motion table, a ----
    // line, the summary and the yielding lines; the table uses the last three quarters of the
    // progress.
    if (!csv_su_uscita(r)) {
        std::string testo = tabella_moto(dati, x, parte_di(avanzamento, 0.25, 1.0)) + "\n----\n";
        for (const std::string& riga : righe_riepilogo(dati, x))
            testo += riga + '\n';
        for (const std::string& riga : righe_snervamento(dati, x, s.oscillatore()))
            testo += riga + '\n';
        scrivi_su_uscita(testo);
    } else if (x.snervamento && x.snervamento->forza_elastica > 0.0) {
        // No summary to say it in: F_0 and the F_y it gave on standard error.
        scrivi_su_errore(righe_snervamento(dati, x, s.oscillatore()).at(1));
    }
    // Comes last, so the reason for a stop follows whatever was written.
    avvisa_arresto(x);
}

// ---- What was read ----

std::string voce(std::string_view chiave, const std::string& valore, std::string_view se_vuoto = "non indicata")
{
    // An empty value shows the placeholder, so voce("file", "") gives "file: non indicata".
    return std::string(chiave) + ": " + (valore.empty() ? std::string(se_vuoto) : valore) + "\n";
}

std::string testo_passo(const registrazione& r)
{
    // A stated positive step is used directly; otherwise the step is found from the sample times.
    if (r.passo > 0.0)
        return cifre_significative(r.passo, 6) + " s";
    if (r.num_punti() < 2)
        return "non definito (meno di due campioni)";
    // The shortest and longest intervals are found over all consecutive sample pairs, which shows
    // how irregular the step is.
    double corto = r.tempo[1] - r.tempo[0], lungo = corto;
    for (std::size_t i = 2; i < r.num_punti(); ++i) {
        corto = std::min(corto, r.tempo[i] - r.tempo[i - 1]);
        lungo = std::max(lungo, r.tempo[i] - r.tempo[i - 1]);
    }
    return "non uniforme (da " + cifre_significative(corto, 6) + " a " + cifre_significative(lungo, 6) + " s)";
}

// The peak ground acceleration in g and, for another unit, in the file's unit: the
// largest |acceleration| of the samples and, before it, the one the header states when it
// does, so that a file whose scale was read wrong shows it.
std::string voci_pga(const registrazione& r)
{
    constexpr std::string_view dichiarata = " (dichiarata nell'intestazione)", campioni = " (dai campioni)";
    // The samples' peak is their largest absolute value, taken as already in g.
    double pga = 0.0;
    for (double a : r.acc_suolo)
        pga = std::max(pga, std::fabs(a));
    const std::string& unita = r.origine.unita;
    const auto fattore = g_per_unita(unita);
    const bool nota = !std::isnan(r.origine.pga_dichiarata);
    std::string in_g = cifre_significative(pga, 6) + std::string(campioni);
    // A declared peak is in the file's unit and is multiplied by g per unit; with a factor of 0.5,
    // a declared 2 reads as 1 g.
    if (nota && fattore)
        in_g = cifre_significative(r.origine.pga_dichiarata * *fattore, 6) + std::string(dichiarata) + ", " + in_g;
    const std::string testo = "pga [g]: " + in_g + "\n";
    // No unit, or a unit whose factor is exactly 1, needs no second line; an unknown unit has no
    // factor and still gets one.
    if (unita.empty() || fattore == 1.0)
        return testo;
    std::string nell_unita =
        fattore ? cifre_significative(pga / *fattore, 6) + std::string(campioni) : "non calcolabile (unità sconosciuta)";
    if (nota)
        nell_unita = cifre_significative(r.origine.pga_dichiarata, 6) + std::string(dichiarata) +
                     (fattore ? ", " + nell_unita : "");
    return testo + "pga [" + unita + "]: " + nell_unita + "\n";
}

void scrivi_info(const richiesta&, const registrazione& r)
{
    const origine_registrazione& o = r.origine;
    // The elaborazione line appears only when the record was processed.
    scrivi_su_uscita(voce("file", o.file) + voce("formato", o.formato) + voce("stazione", o.stazione) +
                     voce("evento", o.evento, "non indicato") + voce("data", o.data) +
                     voce("componente", o.componente) + voce("unità", o.unita) + voce("passo", testo_passo(r)) +
                     voce("campioni", std::to_string(r.num_punti())) + voci_pga(r) +
                     (o.elaborazione.empty() ? "" : voce("elaborazione", o.elaborazione)));
}

// ---- The schemes side by side ----

// Largest |y| in mm and its time; NaN for a computation that stopped.
struct picco {
    // t is initialised from valore, which is declared first, so both start as NaN.
    double valore = std::numeric_limits<double>::quiet_NaN(), t = valore;
};

picco picco_di(const risposta& x, const registrazione& dati)
{
    if (x.instabile)
        return {};
    const estremi s = spostamento_ai_tempi(x, dati.tempo);
    // The larger excursion wins, and a tie goes to the positive side; a maximum of 3 mm and a
    // minimum of −4 mm give 4 mm at t_minimo.
    if (s.massimo >= -s.minimo)
        return {s.massimo * 1000, s.t_massimo};
    return {-s.minimo * 1000, s.t_minimo};
}

// A number of the table, right-aligned in w characters after at least one blank:
// 3 decimals, six digits from a billion up, "-" for NaN.
std::string colonna(double valore, int w)
{
    // NaN fails the < test and falls through to the isnan branch.
    const std::string testo = std::fabs(valore) < 1e9 ? formato_fisso(valore, 0, 3)
                              : std::isnan(valore)   ? "-"
                                                     : cifre_significative(valore, 6);
    // Pads on the left to w characters, keeping at least one blank even when the text is longer
    // than w.
    return std::string(static_cast<std::size_t>(std::max(1, w - static_cast<int>(testo.size()))), ' ') + testo;
}

std::vector<schema_integrazione> schemi_da_confrontare(const richiesta& r)
{
    // Without --schema every scheme is compared.
    if (!r.schema)
        return {tutti_gli_schemi.begin(), tutti_gli_schemi.end()};
    if (*r.schema == schema_integrazione::esatto)
        return {schema_integrazione::esatto};
    // The exact scheme is added after the chosen one as the reference row.
    return {*r.schema, schema_integrazione::esatto};
}

// Widths: a scheme's name, then peak, time, error, ω·Δt, then the verdict.
constexpr int larghezza_schema = 22;
constexpr std::string_view intestazione_confronto =
    "schema                 picco[mm]     t[s]  errore[%]    ω·Δt  verdetto";

// Without stiffness ω·Δt is 0 whatever the step: the limit is on the step itself.
std::string limite_di(const verdetto& v, bool elastico)
{
    // An elastic oscillator is limited on ω·Δt, and one without stiffness on the step itself.
    if (elastico && std::isfinite(v.limite))
        return ", limite " + formato_fisso(v.limite, 0, 3);
    if (!elastico && std::isfinite(v.passo_massimo))
        return ", passo massimo " + cifre_significative(v.passo_massimo, 6) + " s";
    return ", nessun limite";
}

std::string riga_confronto(const registrazione& dati, const parametri& p, schema_integrazione schema,
                           const risposta& x, const picco& esatto)
{
    const verdetto v = verdetto_di(dati, p, schema);
    const picco massimo = picco_di(x, dati);
    // NaN, and so "-", when either stopped or the exact peak is 0.
    const double errore = esatto.valore > 0.0 ? (massimo.valore - esatto.valore) / esatto.valore * 100
                                              : std::numeric_limits<double>::quiet_NaN();
    std::string riga(nome_schema(schema));
    riga.resize(larghezza_schema, ' ');
    riga += colonna(massimo.valore, 10) + colonna(massimo.t, 9) + colonna(errore, 11) + colonna(v.omega_dt, 8) +
            "  " + (v.stabile ? "stabile" : "instabile") + limite_di(v, p.costante_elastica > 0.0);
    if (x.instabile)
        riga += "; fermato a t = " + cifre_significative(dati.tempo[x.esaminati - 1], 6) + " s";
    return riga + "\n";
}

void scrivi_confronto(const richiesta& r, const registrazione& dati)
{
    parametri p = parametri_di(r);
    // The exact response is computed first, since its peak is the reference for every row's error.
    p.schema = schema_integrazione::esatto;
    const risposta esatta = calcola(dati, p);
    const picco esatto = picco_di(esatta, dati);
    std::string testo = "file:" + dati.origine.file + "\n" + std::string(intestazione_confronto) + "\n";
    for (schema_integrazione schema : schemi_da_confrontare(r)) {
        p.schema = schema;
        // The exact scheme's own row is the reference, already computed.
        const bool di_riferimento = schema == schema_integrazione::esatto;
        // For the exact scheme an empty risposta fills the slot, and the reference already
        // computed is passed instead.
        const risposta altra = di_riferimento ? risposta{} : calcola(dati, p);
        testo += riga_confronto(dati, p, schema, di_riferimento ? esatta : altra, esatto);
    }
    scrivi_su_uscita(testo);
}

} // namespace

// ---- The commands ----

std::string testo_di(const std::exception& e)
{
    // std::bad_alloc's what() text is implementation-defined, so a fixed Italian line replaces it.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "memoria insufficiente";
    return e.what();
}

int esito_di(const std::function<void()>& esecuzione)
{
    // Only std::exception and its subclasses are caught and reported.
    try {
        esecuzione();
        return 0;
    } catch (const std::exception& e) {
        scrivi_su_errore(testo_di(e));
        return 1;
    }
}

namespace {

// Each recording as a run of its own: an error stops that one only.
int per_ogni_registrazione(const richiesta& r, void (*lavoro)(const richiesta&, const registrazione&))
{
    int esito = 0;
    for (const std::string& percorso : percorsi_di(r))
        esito |= esito_di([&] { lavoro(r, carica(percorso, r)); });
    return esito;
}

} // namespace

int per_ogni_sessione(const richiesta& r, void (*lavoro)(const richiesta&, sessione&, const ascolto_avanzamento&))
{
    // Reading a long text record takes about as long as what comes after it.
    constexpr double lettura = 0.4;
    int esito = 0;
    for (const std::string& percorso : percorsi_di(r))
        esito |= esito_di([&] {
            avanzamento mostra(nome_nel_percorso(percorso));
            const ascolto_avanzamento ascolto = mostra.ascolto();
            // Reading fills the first 40 % of the progress line and the work fills the rest.
            sessione s = sessione_di(percorso, r, parte_di(ascolto, 0.0, lettura));
            lavoro(r, s, parte_di(ascolto, lettura, 1.0));
        });
    return esito;
}

namespace {

int esegui_aiuto(const richiesta&) { return esito_di([] { scrivi_su_uscita(testo_aiuto()); }); }
int esegui_versione(const richiesta&) { return esito_di([] { scrivi_su_uscita("ondalia " ONDALIA_VERSIONE "\n"); }); }
int esegui_calcola(const richiesta& r) { return per_ogni_sessione(r, calcola_e_scrivi); }
int esegui_info(const richiesta& r) { return per_ogni_registrazione(r, scrivi_info); }
int esegui_confronta(const richiesta& r) { return per_ogni_registrazione(r, scrivi_confronto); }
// The spectrum command writes its output as CSV through these two writers.
int esegui_spettro_csv(const richiesta& r) { return esegui_spettro(r, {scrivi_csv_spettri, scrivi_csv_anelastici}); }

int esegui_moto_libero(const richiesta& r)
{
    return esito_di([&] {
        sessione s;
        // A session with no record, built only from the duration and the step, then runs the same
        // path as calcola.
        s.scegli_moto_libero({numero_di(r.durata, "della durata"), numero_di(r.passo, "del passo")});
        avanzamento mostra("moto libero");
        calcola_e_scrivi(r, s, mostra.ascolto());
    });
}

// A command missing from this table makes esegui_comando_testo return 1.
constexpr std::array<std::pair<comando, int (*)(const richiesta&)>, 11> esecuzioni{{
    {comando::aiuto, esegui_aiuto},
    {comando::versione, esegui_versione},
    {comando::calcola, esegui_calcola},
    {comando::moto_libero, esegui_moto_libero},
    {comando::confronta, esegui_confronta},
    {comando::info, esegui_info},
    {comando::spettro, esegui_spettro_csv},
    {comando::parametri, esegui_parametri},
    {comando::fourier, esegui_fourier},
    {comando::elabora, esegui_elabora},
    {comando::telaio, esegui_telaio},
}};

// A standard stream the caller closed (>&-) is held by /dev/null opened for reading: no
// file the program opens takes its number (an eventfd of Qt's did, and a write to it
// failed with EINVAL), and a write to it fails with EBADF, told as "chiuso".
void tieni_i_flussi_chiusi()
{
    for (const int flusso : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // Descriptors that are open are skipped, and so are those whose check failed for any
        // reason other than EBADF.
        if (fcntl(flusso, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int nullo = open("/dev/null", O_RDONLY);
        // open takes the lowest free number, so it usually gets the closed stream's number itself,
        // which then needs no dup2.
        if (nullo >= 0 && nullo != flusso) {
            dup2(nullo, flusso);
            close(nullo);
        }
    }
}

} // namespace

std::optional<richiesta> leggi_riga_comando(int argc, char* argv[])
{
    // Runs before anything else opens a file, so no file can take a closed stream's number.
    tieni_i_flussi_chiusi();
    richiesta r;
    const std::vector<std::string> argomenti(argv + 1, argv + argc);
    try {
        // With --sessione the saved session's request is passed to leggi_argomenti along with the
        // arguments.
        const std::string sessione = sessione_tra(argomenti);
        r = sessione.empty() ? leggi_argomenti(argomenti) : leggi_argomenti(argomenti, richiesta_di_sessione(sessione));
    } catch (const errore_argomenti& e) {
        // Only argument errors get the pointer to --help.
        scrivi_su_errore(std::string(e.what()) + " (ondalia --help per l'aiuto)");
        return std::nullopt;
    } catch (const errore_comando& e) {
        scrivi_su_errore(e.what());
        return std::nullopt;
    }
    return r;
}

bool apre_la_finestra(int argc, char* argv[])
{
    // A single argument opens the window only when it is a regular file that is neither an option
    // nor a command name.
    if (argc == 2) {
        const std::string_view file = argv[1];
        std::error_code errore;
        return !file.starts_with('-') && !e_un_comando(file) && std::filesystem::is_regular_file(argv[1], errore);
    }
    // The window also opens with no arguments, or with exactly --sessione and a path.
    return argc == 1 || (argc == 3 && std::string_view(argv[1]) == "--sessione");
}

bool disegna_grafici(const richiesta& r)
{
    // A spectrum draws graphs unless --csv is given, and a frame only with its graph option.
    return r.cosa == comando::grafico || r.cosa == comando::anima || r.cosa == comando::rapporto ||
           (r.cosa == comando::spettro && !r.csv) ||
           (r.cosa == comando::telaio && r.grafico_telaio);
}

bool salva_la_sessione_chiesta(const richiesta& r)
{
    // If saving fails, its error is reported and the command does not run.
    return r.salva_sessione.empty() || esito_di([&] { salva_sessione(r); }) == 0;
}

int esegui_comando_testo(const richiesta& r)
{
    if (!salva_la_sessione_chiesta(r))
        return 1;
    for (const auto& [cosa, esegui] : esecuzioni)
        if (cosa == r.cosa)
            return esegui(r);
    // Reached only for a command with no entry in esecuzioni.
    return 1;
}
