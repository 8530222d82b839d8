#include "riga_comando/riga_comando.h"

#include "core/calcolo.h"
#include "core/elenco.h"
#include "core/formato.h"
#include "core/lettura_file.h"
#include "core/numeri.h"
#include "core/registrazione.h"
#include "core/schemi.h"
#include "core/testi.h"
#include "core/testo_sicuro.h"
#include "core/unita.h"
#include "grafici/grafici.h"
#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "plot/dispositivi_file.h"
#include "plot/errori.h"
#include "plot/qt/pagina_grafico.h"
#include "qt_comune/scrittura_sicura.h"
#include "qt_comune/stampa.h"
#include "riga_comando/argomenti.h"
#include "riga_comando/comando_spettro.h"
#include "riga_comando/comune.h"
#include "riga_comando/grafici_aggiunti.h"
#include "riga_comando/snervamento.h"
#include "riga_comando/uscita_csv.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>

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
QString da_byte(const std::string& testo) { return QFile::decodeName(QByteArray::fromStdString(testo)); }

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

namespace {

// Six significant digits, whatever the locale: for steps and peaks of any size.
std::string testo_breve(double valore)
{
    char cifre[32];
    const auto esito = std::to_chars(cifre, cifre + sizeof cifre, valore, std::chars_format::general, 6);
    return std::string(cifre, esito.ptr);
}

} // namespace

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

// The longest step the schemes take: the record's own, or the longest between
// successive increasing times; 0 with fewer than two samples.
double passo_piu_lungo(const registrazione& r)
{
    if (r.passo > 0.0)
        return r.passo;
    double piu_lungo = 0.0;
    for (std::size_t i = 1, ultimo = 0; i < r.num_punti(); ++i)
        if (r.tempo[i] > r.tempo[ultimo]) {
            piu_lungo = std::max(piu_lungo, r.tempo[i] - r.tempo[ultimo]);
            ultimo = i;
        }
    return piu_lungo;
}

} // namespace

verdetto verdetto_di(const registrazione& dati, const parametri& p, schema_integrazione schema)
{
    return verdetto_stabilita(schema, p.costante_elastica / p.massa, p.costante_viscosa / p.massa,
                              passo_piu_lungo(dati));
}

namespace {

std::string avviso_stabilita(const registrazione& dati, const parametri& p, const verdetto& v)
{
    std::string testo = "Attenzione: il passo di " + testo_breve(passo_piu_lungo(dati)) +
                        " s è oltre il limite di stabilità dello schema " + std::string(nome_schema(p.schema)) +
                        " (" + testo_breve(v.passo_massimo) + " s)";
    if (p.costante_elastica > 0.0)
        testo += ": ω·Δt = " + formato_fisso(v.omega_dt, 0, 3) + ", limite " + formato_fisso(v.limite, 0, 3);
    return testo + ".";
}

// The response by the scheme asked for. A scheme other than the program's own says
// before any output that the record's step is beyond its stability limit.
risposta calcola_con_avviso(const registrazione& dati, const parametri& p)
{
    if (p.schema != schema_integrazione::eulero_semi_implicito) {
        const verdetto v = verdetto_di(dati, p, p.schema);
        if (!v.stabile)
            scrivi_su_errore(avviso_stabilita(dati, p, v));
    }
    return calcola(dati, p);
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

void calcola_e_scrivi(const richiesta& r, const registrazione& dati)
{
    parametri p = parametri_di(r);
    const molla_richiesta molla = molla_di(r, dati, p);
    p.molla = molla.molla;
    const risposta x = calcola_con_avviso(dati, p);
    scrivi_csv_risposta(r, dati, x, p);
    if (!csv_su_uscita(r)) {
        std::string testo = tabella_moto(dati, x) + "\n----\n";
        for (const std::string& riga : righe_riepilogo(dati, x))
            testo += riga + '\n';
        for (const std::string& riga : righe_snervamento(dati, x, p, molla.forza_elastica))
            testo += riga + '\n';
        scrivi_su_uscita(testo);
    } else if (molla.forza_elastica > 0.0) {
        // No summary to say it in: F_0 and the F_y it gave on standard error.
        scrivi_su_errore(righe_snervamento(dati, x, p, molla.forza_elastica).at(1));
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
        return testo_breve(r.passo) + " s";
    if (r.num_punti() < 2)
        return "non definito (meno di due campioni)";
    double corto = r.tempo[1] - r.tempo[0], lungo = corto;
    for (std::size_t i = 2; i < r.num_punti(); ++i) {
        corto = std::min(corto, r.tempo[i] - r.tempo[i - 1]);
        lungo = std::max(lungo, r.tempo[i] - r.tempo[i - 1]);
    }
    return "non uniforme (da " + testo_breve(corto) + " a " + testo_breve(lungo) + " s)";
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
    std::string testo = "pga [g]: " + (nota && fattore ? testo_breve(r.origine.pga_dichiarata * *fattore) +
                                                             std::string(dichiarata)
                                                       : testo_breve(pga) + std::string(campioni)) + "\n";
    if (unita.empty() || fattore == 1.0)
        return testo;
    const std::string valore = nota      ? testo_breve(r.origine.pga_dichiarata) + std::string(dichiarata)
                               : fattore ? testo_breve(pga / *fattore) + std::string(campioni)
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

picco picco_di(const risposta& x)
{
    if (x.instabile)
        return {};
    if (x.spost.massimo >= -x.spost.minimo)
        return {x.spost.massimo * 1000, x.spost.t_massimo};
    return {-x.spost.minimo * 1000, x.spost.t_minimo};
}

// A number of the table, right-aligned in w characters after at least one blank:
// 3 decimals, six digits from a billion up, "-" for NaN.
std::string colonna(double valore, int w)
{
    const std::string testo = std::fabs(valore) < 1e9 ? formato_fisso(valore, 0, 3)
                              : std::isnan(valore)   ? "-"
                                                     : testo_breve(valore);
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
        return ", passo massimo " + testo_breve(v.passo_massimo) + " s";
    return ", nessun limite";
}

std::string riga_confronto(const registrazione& dati, const parametri& p, schema_integrazione schema,
                           const risposta& x, const picco& esatto)
{
    const verdetto v = verdetto_di(dati, p, schema);
    const picco massimo = picco_di(x);
    // NaN, and so "-", when either stopped or the exact peak is 0.
    const double errore = esatto.valore > 0.0 ? (massimo.valore - esatto.valore) / esatto.valore * 100
                                              : std::numeric_limits<double>::quiet_NaN();
    std::string riga(nome_schema(schema));
    riga.resize(larghezza_schema, ' ');
    riga += colonna(massimo.valore, 10) + colonna(massimo.t, 9) + colonna(errore, 11) + colonna(v.omega_dt, 8) +
            "  " + (v.stabile ? "stabile" : "instabile") + limite_di(v, p.costante_elastica > 0.0);
    if (x.instabile)
        riga += "; fermato a t = " + testo_breve(dati.tempo[x.esaminati - 1]) + " s";
    return riga + "\n";
}

void scrivi_confronto(const richiesta& r, const registrazione& dati)
{
    parametri p = parametri_di(r);
    p.schema = schema_integrazione::esatto;
    const risposta esatta = calcola(dati, p);
    const picco esatto = picco_di(esatta);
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

// ---- Drawing a page, as the graph window draws it ----

// The plot library as the program starts it, in a graph window of the given size.
void plot_come_all_avvio(const richiesta& r)
{
    WGEN = stato_WGEN{};
    Wgraf1g = stato_Wgraf1g{};
    Wgraf2g = stato_Wgraf2g{};
    WGEN.larghezza_finestra = static_cast<std::uint16_t>(r.larghezza_finestra);
    WGEN.altezza_finestra = static_cast<std::uint16_t>(r.altezza_finestra);
}

// A white page of the given size; a failed allocation is an error rather
// than an empty picture.
QImage pagina_bianca(int larghezza, int altezza)
{
    QImage pagina(larghezza, altezza, QImage::Format_RGB32);
    if (pagina.isNull())
        throw errore_file("memoria insufficiente per un'immagine di " + std::to_string(larghezza) + "x" +
                          std::to_string(altezza) + " pixel");
    pagina.fill(Qt::white);
    return pagina;
}

// The graph window's page, as large as the window: what a PNG shows.
QImage pagina_finestra(const richiesta& r) { return pagina_bianca(r.larghezza_finestra, r.altezza_finestra); }

// The graph window while the page goes to another device: it only takes the
// frame, which nobody sees, so one pixel does, with the resolution of a
// whole page.
QImage finestra_non_mostrata() { return pagina_bianca(1, 1); }

void disegna(QPainter& pittore, const grafico_da_disegnare& g, std::size_t pagina)
{
    disegna_pagina(pittore, [&] { g.disegno(pagina); });
}

void disegna_su(QPaintDevice& dispositivo, const grafico_da_disegnare& g, std::size_t pagina)
{
    QPainter pittore(&dispositivo);
    disegna(pittore, g, pagina);
}

std::string_view byte_di(const QBuffer& memoria)
{
    return {memoria.data().constData(), static_cast<std::size_t>(memoria.data().size())};
}

// Encoded in memory, then written whole: a write that fails is reported
// once, with its reason, and libpng says nothing of its own.
void scrivi_png(const grafico_da_disegnare& g, std::size_t pagina, scrittura_sicura& scrittura,
                const std::string& percorso)
{
    QImage immagine = pagina_finestra(g.r);
    disegna_su(immagine, g, pagina);
    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    if (!QImageWriter(&memoria, "png").write(immagine))
        throw errore_file("la codifica PNG non è riuscita");
    scrittura.scrivi(percorso, byte_di(memoria));
}

void scrivi_svg(const grafico_da_disegnare& g, std::size_t pagina, scrittura_sicura& scrittura,
                const std::string& percorso)
{
    const richiesta& r = g.r;
    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&memoria);
    svg.setSize({r.larghezza_finestra, r.altezza_finestra});
    svg.setViewBox(QRect(0, 0, r.larghezza_finestra, r.altezza_finestra));
    // Text as large as on the window's page.
    svg.setResolution(finestra_non_mostrata().logicalDpiX());
    svg.setTitle(QStringLiteral("ondalia"));
    QPainter pittore;
    if (!pittore.begin(&svg))
        throw errore_file("il file SVG non si può creare");
    pittore.fillRect(QRect(0, 0, r.larghezza_finestra, r.altezza_finestra), Qt::white);
    disegna(pittore, g, pagina);
    if (!pittore.end() || memoria.data().isEmpty())
        throw errore_file("il file SVG non è stato scritto");
    scrittura.scrivi(percorso, byte_di(memoria));
}

void scrivi_pdf(const grafico_da_disegnare& g, const std::vector<std::size_t>& pagine, scrittura_sicura& scrittura,
                const std::string& percorso)
{
    QPrinter stampante(QPrinter::HighResolution);
    destinazione_stampa destinazione;
    destinazione.file_pdf = da_byte(percorso);
    prepara_stampante_grafico(stampante, destinazione);
    // The graph window takes the frame of every printed page, as when printing.
    QImage finestra = finestra_non_mostrata();
    QPainter carta;
    if (!carta.begin(&stampante))
        throw errore_file("la stampa in PDF non si può iniziare");
    for (std::size_t pagina : pagine) {
        if (pagina != pagine.front() && !stampante.newPage())
            throw errore_file("la pagina nuova del PDF non si può iniziare");
        // A canvas a page, as when printing: all of it is on paper before the next page.
        const stampante_grafico collegata(carta, stampante);
        disegna_su(finestra, g, pagina);
    }
    if (!carta.end() || stampante.printerState() == QPrinter::Error) {
        // The printer does not say why; a full disk shows in the file.
        scrittura.verifica(percorso);
        throw errore_file("la stampa in PDF non è stata completata");
    }
}

std::uint8_t uscita_di(formato_grafico formato)
{
    switch (formato) {
    case formato_grafico::dxf: return uscita_dxf;
    case formato_grafico::plo: return uscita_plotter;
    default: return uscita_lista;
    }
}

// DXF, plotter and line list: the device writes the file itself, at percorso
// exactly.
void scrivi_con_dispositivo(const grafico_da_disegnare& g, std::size_t pagina, const std::string& percorso)
{
    const std::uint8_t uscita = uscita_di(g.r.formato);
    imposta_percorso_file(percorso);
    if (uscita == uscita_plotter)
        imposta_porta_plotter(3);
    struct ritorno_allo_schermo {
        ~ritorno_allo_schermo()
        {
            WGEN.file_uscita.chiudi();
            WGEN.uscita = uscita_schermo;
            imposta_percorso_file({});
        }
    } schermo;
    WGEN.uscita = uscita;
    QImage finestra = finestra_non_mostrata();
    try {
        disegna_su(finestra, g, pagina);
        if (WGEN.errore_io != 0)
            throw errore_file("ERRORE DI I/O su disco!");
        chiudi_file_uscita();
    } catch (const errore_file&) {
        // The system's reason rather than the device's words.
        if (const int numero = WGEN.file_uscita.errore_sistema())
            throw errore_file(testo_errore_sistema(numero));
        throw;
    }
}

void scrivi_file(const grafico_da_disegnare& g, const file_grafico& file, scrittura_sicura& scrittura,
                 const std::string& percorso)
{
    plot_come_all_avvio(g.r);
    switch (g.r.formato) {
    case formato_grafico::pdf: scrivi_pdf(g, file.pagine, scrittura, percorso); break;
    case formato_grafico::png: scrivi_png(g, file.pagine.front(), scrittura, percorso); break;
    case formato_grafico::svg: scrivi_svg(g, file.pagine.front(), scrittura, percorso); break;
    default: scrivi_con_dispositivo(g, file.pagine.front(), percorso); break;
    }
}

genere_file genere_di(formato_grafico formato)
{
    switch (formato) {
    case formato_grafico::pdf: return genere_file::pdf;
    case formato_grafico::png: return genere_file::png;
    case formato_grafico::svg: return genere_file::svg;
    default: return genere_file::libero;
    }
}

} // namespace

void scrivi_pagine(const richiesta& r, const std::string& nome, std::size_t pagine,
                   const std::function<void(std::size_t)>& disegno)
{
    const grafico_da_disegnare g{r, nome, disegno, pagine};
    // Every file is complete before any of them takes its name, and all of
    // them are in place before their names are printed.
    scrittura_sicura scrittura;
    std::string nomi;
    for (const file_grafico& file : file_da_scrivere(g)) {
        const std::string& destinazione = file.destinazione;
        const std::string percorso =
            scrittura.prepara(destinazione, genere_di(r.formato), nome_formato(r.formato));
        try {
            scrivi_file(g, file, scrittura, percorso);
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

void disegna_grafico(const richiesta& r, const registrazione& dati, const risposta& x, const parametri& p)
{
    if (!(x.lavoro > 0.0))
        throw errore_comando("nessun grafico: il lavoro della forza sismica è 0, e il programma lo "
                             "tratta come un calcolo non eseguito (\"" +
                             std::string(messaggio_manca_calcolo) + "\")");
    const std::size_t pagine = pagine_grafico(r.grafico, dati);
    if (!r.tutte && r.pagina > pagine)
        throw errore_comando("la pagina " + std::to_string(r.pagina) + " non c'è: " +
                             (r.grafico == grafico_spettro_di_risposta ? "lo spettro" : "la registrazione") +
                             " ha " + std::to_string(pagine) + (pagine == 1 ? " pagina" : " pagine"));
    scrivi_pagine(r, nome_grafico(r, dati.origine.file), pagine, disegno_grafico(r.grafico, dati, x, p));
}

void calcola_e_disegna(const richiesta& r, const registrazione& dati)
{
    parametri p = parametri_di(r);
    p.molla = molla_di(r, dati, p).molla;
    const risposta x = calcola_con_avviso(dati, p);
    disegna_grafico(r, dati, x, p);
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

int esegui_calcola(const richiesta& r) { return per_ogni_registrazione(r, calcola_e_scrivi); }
int esegui_grafico(const richiesta& r) { return per_ogni_registrazione(r, calcola_e_disegna); }
int esegui_info(const richiesta& r) { return per_ogni_registrazione(r, scrivi_info); }
int esegui_confronta(const richiesta& r) { return per_ogni_registrazione(r, scrivi_confronto); }

int esegui_moto_libero(const richiesta& r)
{
    return esito_di([&] {
        calcola_e_scrivi(r, moto_libero(numero_di(r.durata, "della durata"), numero_di(r.passo, "del passo")));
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
    // Qt sees only the program's name: the arguments are ondalia's.
    int argc_qt = 1;
    const std::unique_ptr<QCoreApplication> applicazione = crea_applicazione(r, argc_qt, argv);
    for (const auto& [cosa, esegui] : esecuzioni)
        if (cosa == r.cosa)
            return esegui(r);
    return 1;
}
