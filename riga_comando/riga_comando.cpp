#include "riga_comando/riga_comando.h"

#include "core/calcolo.h"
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
#include "grafici/catalogo.h"
#include "grafici/grafici.h"
#include "plot/errori.h"
#include "qt_comune/file_grafico.h"
#include "qt_comune/scrittura_sicura.h"
#include "riga_comando/argomenti.h"
#include "riga_comando/avanzamento.h"
#include "riga_comando/comando_spettro.h"
#include "riga_comando/comune.h"
#include "riga_comando/snervamento.h"
#include "riga_comando/uscita_csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

// One line, whatever a name or a value in the text holds.
void scrivi_su_errore(const std::string& testo)
{
    std::fprintf(stderr, "ondalia: %s\n", senza_controlli(testo).c_str());
}

namespace {

std::string a_byte(const QString& testo) { return QFile::encodeName(testo).toStdString(); }

// ---- The recordings asked for ----

// A list name becomes the list's path in the program's folder, whatever its
// case; anything else is a path.
std::string percorso_di(const std::string& registrazione)
{
    const std::filesystem::path cartella_programma = a_byte(QCoreApplication::applicationDirPath());
    if (const auto voce = voce_elenco(registrazione))
        return percorso_registrazione(cartella_programma, *voce);
    return registrazione;
}

} // namespace

std::vector<std::string> percorsi_di(const richiesta& r)
{
    if (r.registrazioni.empty()) {
        const std::filesystem::path cartella_programma = a_byte(QCoreApplication::applicationDirPath());
        return {percorso_fisso(registrazione_predefinita, cartella_programma)};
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
    if (const auto valore = leggi_valore(testo, di_cosa, messaggio))
        return *valore;
    throw errore_comando(messaggio);
}

// ---- The recording and the computation ----

opzioni_lettura opzioni_di(const richiesta& r)
{
    opzioni_lettura opzioni;
    opzioni.formato = r.formato_registrazione;
    opzioni.unita = r.unita.value_or(opzioni.unita);
    opzioni.canale = r.canale;
    if (!r.passo.empty()) {
        opzioni.passo = numero_di(r.passo, "del passo");
        if (!(opzioni.passo > 0.0) || !std::isfinite(opzioni.passo))
            throw errore_comando("Il passo della registrazione deve essere un numero finito maggiore di zero.");
    }
    return opzioni;
}

registrazione carica(const std::string& percorso, const opzioni_lettura& opzioni)
{
    registrazione r = leggi_registrazione(percorso, opzioni);
    if (!r.avviso.empty())
        scrivi_su_errore(r.avviso);
    return r;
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
    p.y0 = numero_di(r.y0, "dello spostamento iniziale") / 1000;
    p.v0 = numero_di(r.v0, "della velocità iniziale");
    p.schema = r.schema.value_or(schema_integrazione::eulero_semi_implicito);
    return p;
}

namespace {

// The oscillator of the options and its spring.
void imposta_oscillatore(const richiesta& r, sessione& s)
{
    s.imposta_parametri(parametri_di(r));
    s.imposta_legame(scelta_legame_di(r));
}

// The response by the scheme asked for. A scheme other than the program's own says
// before any output that the record's step is beyond its stability limit.
const risposta& calcola_con_avviso(sessione& s)
{
    if (const std::string avviso = avviso_stabilita(s.dati(), s.oscillatore()); !avviso.empty())
        scrivi_su_errore(avviso);
    return s.calcola();
}

// After the output: why the computation stopped, if it did.
void avvisa_arresto(const risposta& x)
{
    if (x.instabile)
        scrivi_su_errore(x.motivo_arresto.empty() ? std::string(messaggio_instabile) : x.motivo_arresto);
}

} // namespace

void scrivi_su_uscita(const std::string& testo)
{
    if (std::fwrite(testo.data(), 1, testo.size(), stdout) != testo.size() || std::fflush(stdout) != 0)
        throw errore_comando("impossibile scrivere sullo standard output: " + testo_errore_sistema(errno));
}

namespace {

void calcola_e_scrivi(const richiesta& r, sessione& s)
{
    imposta_oscillatore(r, s);
    const risposta& x = calcola_con_avviso(s);
    const registrazione& dati = s.dati();
    scrivi_csv_risposta(r, dati, x, s.oscillatore());
    if (!csv_su_uscita(r)) {
        std::string testo = tabella_moto(dati, x) + "\n----\n";
        for (const std::string& riga : righe_riepilogo(dati, x))
            testo += riga + '\n';
        for (const std::string& riga : righe_snervamento(dati, x, s.oscillatore()))
            testo += riga + '\n';
        scrivi_su_uscita(testo);
    } else if (x.snervamento && x.snervamento->forza_elastica > 0.0) {
        // No summary to say it in: F_0 and the F_y it gave on standard error.
        scrivi_su_errore(righe_snervamento(dati, x, s.oscillatore()).at(1));
    }
    avvisa_arresto(x);
}

// ---- What was read ----

std::string voce(std::string_view chiave, const std::string& valore, std::string_view se_vuoto = "non indicata")
{
    return std::string(chiave) + ": " + (valore.empty() ? std::string(se_vuoto) : valore) + "\n";
}

std::string testo_passo(const registrazione& r)
{
    if (r.passo > 0.0)
        return cifre_significative(r.passo, 6) + " s";
    if (r.num_punti() < 2)
        return "non definito (meno di due campioni)";
    double corto = r.tempo[1] - r.tempo[0], lungo = corto;
    for (std::size_t i = 2; i < r.num_punti(); ++i) {
        corto = std::min(corto, r.tempo[i] - r.tempo[i - 1]);
        lungo = std::max(lungo, r.tempo[i] - r.tempo[i - 1]);
    }
    return "non uniforme (da " + cifre_significative(corto, 6) + " a " + cifre_significative(lungo, 6) + " s)";
}

// The peak ground acceleration in g and, for another unit, in the file's unit: the
// one the header states when it does, else the largest |acceleration| of the samples.
std::string voci_pga(const registrazione& r)
{
    constexpr std::string_view dichiarata = " (dichiarata nell'intestazione)", campioni = " (dai campioni)";
    double pga = 0.0;
    for (double a : r.acc_suolo)
        pga = std::max(pga, std::fabs(a));
    const std::string& unita = r.origine.unita;
    const auto fattore = g_per_unita(unita);
    const bool nota = !std::isnan(r.origine.pga_dichiarata);
    std::string testo = "pga [g]: " + (nota && fattore ? cifre_significative(r.origine.pga_dichiarata * *fattore, 6) +
                                                             std::string(dichiarata)
                                                       : cifre_significative(pga, 6) + std::string(campioni)) + "\n";
    if (unita.empty() || fattore == 1.0)
        return testo;
    const std::string valore = nota      ? cifre_significative(r.origine.pga_dichiarata, 6) + std::string(dichiarata)
                               : fattore ? cifre_significative(pga / *fattore, 6) + std::string(campioni)
                                         : "non calcolabile (unità sconosciuta)";
    return testo + "pga [" + unita + "]: " + valore + "\n";
}

void scrivi_info(const richiesta&, const registrazione& r)
{
    const origine_registrazione& o = r.origine;
    scrivi_su_uscita(voce("file", o.file) + voce("formato", o.formato) + voce("stazione", o.stazione) +
                     voce("evento", o.evento, "non indicato") + voce("data", o.data) +
                     voce("componente", o.componente) + voce("unità", o.unita) + voce("passo", testo_passo(r)) +
                     voce("campioni", std::to_string(r.num_punti())) + voci_pga(r));
}

// ---- The schemes side by side ----

// Largest |y| in mm and its time; NaN for a computation that stopped.
struct picco {
    double valore = std::numeric_limits<double>::quiet_NaN(), t = valore;
};

picco picco_di(const risposta& x, const registrazione& dati)
{
    if (x.instabile)
        return {};
    const estremi s = spostamento_ai_tempi(x, dati.tempo);
    if (s.massimo >= -s.minimo)
        return {s.massimo * 1000, s.t_massimo};
    return {-s.minimo * 1000, s.t_minimo};
}

// A number of the table, right-aligned in w characters after at least one blank:
// 3 decimals, six digits from a billion up, "-" for NaN.
std::string colonna(double valore, int w)
{
    const std::string testo = std::fabs(valore) < 1e9 ? formato_fisso(valore, 0, 3)
                              : std::isnan(valore)   ? "-"
                                                     : cifre_significative(valore, 6);
    return std::string(static_cast<std::size_t>(std::max(1, w - static_cast<int>(testo.size()))), ' ') + testo;
}

std::vector<schema_integrazione> schemi_da_confrontare(const richiesta& r)
{
    if (!r.schema)
        return {tutti_gli_schemi.begin(), tutti_gli_schemi.end()};
    if (*r.schema == schema_integrazione::esatto)
        return {schema_integrazione::esatto};
    return {*r.schema, schema_integrazione::esatto};
}

// Widths: a scheme's name, then peak, time, error, ω·Δt, then the verdict.
constexpr int larghezza_schema = 22;
constexpr std::string_view intestazione_confronto =
    "schema                 picco[mm]     t[s]  errore[%]    ω·Δt  verdetto";

// Without stiffness ω·Δt is 0 whatever the step: the limit is on the step itself.
std::string limite_di(const verdetto& v, bool elastico)
{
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
    p.schema = schema_integrazione::esatto;
    const risposta esatta = calcola(dati, p);
    const picco esatto = picco_di(esatta, dati);
    std::string testo = "file:" + dati.origine.file + "\n" + std::string(intestazione_confronto) + "\n";
    for (schema_integrazione schema : schemi_da_confrontare(r)) {
        p.schema = schema;
        // The exact scheme's own row is the reference, already computed.
        const bool di_riferimento = schema == schema_integrazione::esatto;
        const risposta altra = di_riferimento ? risposta{} : calcola(dati, p);
        testo += riga_confronto(dati, p, schema, di_riferimento ? esatta : altra, esatto);
    }
    scrivi_su_uscita(testo);
}

// ---- Output files ----

// Names of files are bytes, kept as the user gave them: a name that is not
// valid UTF-8 would not survive a trip through QString.

// One file and the graph pages it holds.
struct file_grafico {
    std::string destinazione;
    std::vector<std::size_t> pagine;
};

std::string con_pagina(const std::string& file, std::size_t pagina)
{
    const std::filesystem::path percorso(file);
    const std::string numero = "_pagina" + std::to_string(pagina);
    const std::string nome = percorso.stem().string() + numero + percorso.extension().string();
    return (percorso.parent_path() / nome).string();
}

// The name of graph N's files for a recording, without the extension.
std::string nome_grafico(const richiesta& r, const std::string& registrazione)
{
    return std::filesystem::path(registrazione).stem().string() + "_grafico" + std::to_string(r.grafico);
}

// What a graph command draws: its pages and the name of its files.
struct grafico_da_disegnare {
    const richiesta& r;
    const std::string& nome;
    const std::function<void(std::size_t)>& disegno;
    std::size_t pagine;
};

// PDF: one file of every page asked for; the other formats: one file a page.
std::vector<file_grafico> file_da_scrivere(const grafico_da_disegnare& g)
{
    const richiesta& r = g.r;
    const std::size_t prima = r.tutte ? 1 : r.pagina;
    const std::size_t ultima = r.tutte ? g.pagine : r.pagina;
    std::vector<std::size_t> pagine;
    for (std::size_t p = prima; p <= ultima; ++p)
        pagine.push_back(p);
    const bool dato = !r.uscita.empty();
    const std::string base = dato ? r.uscita : g.nome + "." + std::string(nome_formato(r.formato));
    if (r.formato == formato_grafico::pdf)
        return {{dato || r.tutte ? base : con_pagina(base, r.pagina), pagine}};
    std::vector<file_grafico> file;
    for (std::size_t p : pagine)
        file.push_back({dato && !r.tutte ? base : con_pagina(base, p), {p}});
    return file;
}

} // namespace

void scrivi_pagine(const richiesta& r, const std::string& nome, std::size_t pagine,
                   const std::function<void(std::size_t)>& disegno)
{
    // Pages are drawn in order, once each: the progress of --tutte on long records.
    avanzamento mostra("grafico " + std::to_string(r.grafico));
    const std::function<void(std::size_t)> disegno_e_avanzamento = [&disegno, &mostra, pagine](std::size_t pagina) {
        disegno(pagina);
        mostra(static_cast<double>(pagina) / static_cast<double>(pagine));
    };
    const grafico_da_disegnare g{r, nome, disegno, pagine};
    const grafico_su_file su_file{r.formato, r.larghezza_finestra, r.altezza_finestra, disegno_e_avanzamento};
    // Every file is complete before any of them takes its name, and all of
    // them are in place before their names are printed.
    scrittura_sicura scrittura;
    std::string nomi;
    for (const file_grafico& file : file_da_scrivere(g)) {
        const std::string& destinazione = file.destinazione;
        const std::string percorso =
            scrittura.prepara(destinazione, genere_di(r.formato), nome_formato(r.formato));
        try {
            scrivi_file_grafico(su_file, file.pagine, scrittura, percorso);
        } catch (const errore_file& e) {
            throw errore_comando("impossibile scrivere \"" + destinazione + "\": " + e.what());
        } catch (const errore_pagina& e) {
            throw errore_comando("il grafico " + std::to_string(r.grafico) + " non si può disegnare: " +
                                 e.what());
        }
        scrittura.verifica(percorso);
        nomi += destinazione + '\n';
    }
    scrittura.conferma();
    try {
        scrivi_su_uscita(nomi);
    } catch (const errore_comando& e) {
        throw errore_comando(std::string(e.what()) + " (i file sono stati scritti comunque)");
    }
}

namespace {

void disegna_grafico(const richiesta& r, sessione& s)
{
    if (!s.grafici_possibili())
        throw errore_comando("nessun grafico: il lavoro della forza sismica è 0, e il programma lo "
                             "tratta come un calcolo non eseguito (\"" +
                             std::string(messaggio_manca_calcolo) + "\")");
    const voce_grafico& grafico = *grafico_numero(r.grafico);
    if (const std::string perche = perche_no(grafico, s); !perche.empty())
        throw errore_comando(perche);
    if (grafico.usa_spettro)
        s.calcola_spettro();
    const std::size_t pagine = grafico.pagine(s);
    if (!r.tutte && r.pagina > pagine)
        throw errore_comando("la pagina " + std::to_string(r.pagina) + " non c'è: " + std::string(grafico.di_cosa) +
                             " ha " + std::to_string(pagine) + (pagine == 1 ? " pagina" : " pagine"));
    scrivi_pagine(r, nome_grafico(r, s.dati().origine.file), pagine,
                  [&](std::size_t pagina) { grafico.disegna(s, pagina); });
}

void calcola_e_disegna(const richiesta& r, sessione& s)
{
    if (grafico_numero(r.grafico)->usa_spettro)
        scegli_spettro(r, s);
    imposta_oscillatore(r, s);
    const risposta& x = calcola_con_avviso(s);
    disegna_grafico(r, s);
    avvisa_arresto(x);
}

} // namespace

// ---- The commands ----

int esito_di(const std::function<void()>& esecuzione)
{
    try {
        esecuzione();
        return 0;
    } catch (const std::exception& e) {
        scrivi_su_errore(e.what());
        return 1;
    }
}

namespace {

// Each recording as a run of its own: an error stops that one only.
int per_ogni_registrazione(const richiesta& r, void (*lavoro)(const richiesta&, const registrazione&))
{
    int esito = 0;
    for (const std::string& percorso : percorsi_di(r))
        esito |= esito_di([&] { lavoro(r, carica(percorso, opzioni_di(r))); });
    return esito;
}

// The same for a session of each recording.
int per_ogni_sessione(const richiesta& r, void (*lavoro)(const richiesta&, sessione&))
{
    int esito = 0;
    for (const std::string& percorso : percorsi_di(r))
        esito |= esito_di([&] {
            sessione s;
            const opzioni_lettura opzioni = opzioni_di(r);
            s.carica(carica(percorso, opzioni), opzioni);
            lavoro(r, s);
        });
    return esito;
}

int esegui_calcola(const richiesta& r) { return per_ogni_sessione(r, calcola_e_scrivi); }
int esegui_grafico(const richiesta& r) { return per_ogni_sessione(r, calcola_e_disegna); }
int esegui_info(const richiesta& r) { return per_ogni_registrazione(r, scrivi_info); }
int esegui_confronta(const richiesta& r) { return per_ogni_registrazione(r, scrivi_confronto); }

int esegui_moto_libero(const richiesta& r)
{
    return esito_di([&] {
        sessione s;
        s.scegli_moto_libero({numero_di(r.durata, "della durata"), numero_di(r.passo, "del passo")});
        calcola_e_scrivi(r, s);
    });
}

constexpr std::array<std::pair<comando, int (*)(const richiesta&)>, 6> esecuzioni{{
    {comando::calcola, esegui_calcola},
    {comando::moto_libero, esegui_moto_libero},
    {comando::confronta, esegui_confronta},
    {comando::info, esegui_info},
    {comando::grafico, esegui_grafico},
    {comando::spettro, esegui_spettro},
}};

// Standard error carries ondalia's own lines only: Qt's notes (such as a
// missing XDG_RUNTIME_DIR) stay out of it, its critical errors do not.
void messaggi_qt(QtMsgType tipo, const QMessageLogContext&, const QString& testo)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        scrivi_su_errore(a_byte(testo));
}

// Graphs need fonts, and so a GUI application; the offscreen platform needs no display.
std::unique_ptr<QCoreApplication> crea_applicazione(const richiesta& r, int& argc, char* argv[])
{
    qInstallMessageHandler(messaggi_qt);
    if (r.cosa != comando::grafico && (r.cosa != comando::spettro || r.csv))
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int esegui_riga_comando(int argc, char* argv[])
{
    richiesta r;
    try {
        r = leggi_argomenti(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const errore_argomenti& e) {
        scrivi_su_errore(std::string(e.what()) + " (ondalia --help per l'aiuto)");
        return 1;
    }
    if (r.cosa == comando::aiuto)
        return esito_di([] { scrivi_su_uscita(testo_aiuto()); });
    if (r.cosa == comando::versione)
        return esito_di([] { scrivi_su_uscita("ondalia " ONDALIA_VERSIONE "\n"); });
    // Qt sees only the program's name: the arguments are ondalia's.
    int argc_qt = 1;
    const std::unique_ptr<QCoreApplication> applicazione = crea_applicazione(r, argc_qt, argv);
    for (const auto& [cosa, esegui] : esecuzioni)
        if (cosa == r.cosa)
            return esegui(r);
    return 1;
}
