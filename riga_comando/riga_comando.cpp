#include "riga_comando/riga_comando.h"

#include "core/calcolo.h"
#include "core/elenco.h"
#include "core/lettura_file.h"
#include "core/registrazione.h"
#include "core/testi.h"
#include "grafici/grafici.h"
#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "plot/dispositivi_file.h"
#include "plot/qt/pagina_grafico.h"
#include "qt_comune/stampa.h"
#include "riga_comando/argomenti.h"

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

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Whatever stops a command: what() is the line for the user.
class errore_comando : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void scrivi_su_errore(const std::string& testo)
{
    std::fprintf(stderr, "ondalia: %s\n", testo.c_str());
}

std::string a_byte(const QString& testo) { return QFile::encodeName(testo).toStdString(); }
QString da_byte(const std::string& testo) { return QFile::decodeName(QByteArray::fromStdString(testo)); }
QString estensione(formato_grafico formato) { return QString::fromLatin1(nome_formato(formato)); }

// ---- The recording and the computation ----

// A list name becomes the list's path in the program's folder, whatever its
// case; anything else is a path.
std::string percorso_di(const std::string& registrazione)
{
    const std::filesystem::path cartella_programma = a_byte(QCoreApplication::applicationDirPath());
    if (const auto voce = voce_elenco(registrazione))
        return percorso_registrazione(cartella_programma, *voce);
    return registrazione;
}

// The recordings asked for; none: the default recording.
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

registrazione carica(const std::string& percorso)
{
    registrazione r = leggi_registrazione(percorso);
    if (!r.avviso.empty())
        scrivi_su_errore(r.avviso);
    return r;
}

parametri parametri_di(const richiesta& r)
{
    const lettura_parametri lettura = leggi_parametri(r.massa, r.rigidezza, r.smorzamento);
    if (!lettura.valori)
        throw errore_comando(lettura.messaggio);
    return *lettura.valori;
}

void scrivi_su_uscita(const std::string& testo)
{
    if (std::fwrite(testo.data(), 1, testo.size(), stdout) != testo.size() || std::fflush(stdout) != 0)
        throw errore_comando("impossibile scrivere sullo standard output");
}

void scrivi_calcolo(const registrazione& r, const risposta& x)
{
    std::string testo = tabella_moto(r, x) + "\n----\n";
    for (const std::string& riga : righe_riepilogo(r, x))
        testo += riga + '\n';
    scrivi_su_uscita(testo);
}

// ---- Output files ----

// An output file written under a temporary name beside its destination; it
// takes the destination's name only once complete, and is removed otherwise.
class file_provvisorio {
public:
    file_provvisorio(const QString& destinazione, formato_grafico formato)
        : destinazione_(destinazione)
    {
        static int numero = 0;
        const QFileInfo info(destinazione);
        if (!info.absoluteDir().exists())
            throw errore_comando("impossibile scrivere \"" + a_byte(destinazione) + "\": la cartella \"" +
                                 a_byte(info.absolutePath()) + "\" non esiste");
        provvisorio_ = info.absoluteDir().filePath(QStringLiteral(".ondalia-%1-%2.%3")
                                                       .arg(QCoreApplication::applicationPid())
                                                       .arg(++numero)
                                                       .arg(estensione(formato)));
    }
    file_provvisorio(const file_provvisorio&) = delete;
    file_provvisorio& operator=(const file_provvisorio&) = delete;
    ~file_provvisorio()
    {
        if (!confermato_)
            QFile::remove(provvisorio_);
    }

    const QString& percorso() const { return provvisorio_; }
    const QString& destinazione() const { return destinazione_; }

    void conferma()
    {
        std::error_code errore;
        std::filesystem::rename(a_byte(provvisorio_), a_byte(destinazione_), errore);
        if (errore)
            throw errore_comando("impossibile scrivere \"" + a_byte(destinazione_) +
                                 "\": " + testo_errore_sistema(errore.value()));
        confermato_ = true;
    }

private:
    QString destinazione_;
    QString provvisorio_;
    bool confermato_ = false;
};

// One file and the graph pages it holds.
struct file_grafico {
    QString destinazione;
    std::vector<std::size_t> pagine;
};

QString con_pagina(const QString& file, std::size_t pagina)
{
    const QFileInfo info(file);
    const QString numero = QStringLiteral("_pagina%1").arg(pagina);
    const QString suffisso = info.suffix();
    const QString nome = suffisso.isEmpty() ? info.fileName() + numero
                                            : info.completeBaseName() + numero + "." + suffisso;
    return info.path() == "." && !file.startsWith("./") ? nome : info.dir().filePath(nome);
}

QString nome_predefinito(const richiesta& r, const std::string& registrazione)
{
    return QStringLiteral("%1_grafico%2.%3")
        .arg(QFileInfo(da_byte(registrazione)).completeBaseName())
        .arg(r.grafico)
        .arg(estensione(r.formato));
}

// What a graph command draws: the record, its response and the graph's routine.
struct grafico_da_disegnare {
    const richiesta& r;
    const registrazione& dati;
    const risposta& x;
    routine_grafico routine;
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
    const QString base = dato ? da_byte(r.uscita) : nome_predefinito(r, g.dati.origine.file);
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

// The graph window's page: white, as large as the window.
QImage pagina_finestra(const richiesta& r)
{
    QImage pagina(r.larghezza_finestra, r.altezza_finestra, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    return pagina;
}

void disegna(QPainter& pittore, const grafico_da_disegnare& g, std::size_t pagina)
{
    disegna_pagina(pittore, [&] { g.routine(g.dati, g.x, pagina); });
}

void disegna_su(QPaintDevice& dispositivo, const grafico_da_disegnare& g, std::size_t pagina)
{
    QPainter pittore(&dispositivo);
    disegna(pittore, g, pagina);
}

void scrivi_png(const grafico_da_disegnare& g, std::size_t pagina, const QString& percorso)
{
    QImage immagine = pagina_finestra(g.r);
    disegna_su(immagine, g, pagina);
    QImageWriter scrittore(percorso, "png");
    if (!scrittore.write(immagine))
        throw errore_file(a_byte(scrittore.errorString()));
}

void scrivi_svg(const grafico_da_disegnare& g, std::size_t pagina, const QString& percorso)
{
    const richiesta& r = g.r;
    QSvgGenerator svg;
    svg.setFileName(percorso);
    svg.setSize({r.larghezza_finestra, r.altezza_finestra});
    svg.setViewBox(QRect(0, 0, r.larghezza_finestra, r.altezza_finestra));
    // Text as large as on the window's page.
    svg.setResolution(pagina_finestra(r).logicalDpiX());
    svg.setTitle(QStringLiteral("ondalia"));
    QPainter pittore;
    if (!pittore.begin(&svg))
        throw errore_file("il file SVG non si può creare");
    pittore.fillRect(QRect(0, 0, r.larghezza_finestra, r.altezza_finestra), Qt::white);
    disegna(pittore, g, pagina);
    if (!pittore.end() || QFileInfo(percorso).size() == 0)
        throw errore_file("il file SVG non è stato scritto");
}

void scrivi_pdf(const grafico_da_disegnare& g, const std::vector<std::size_t>& pagine, const QString& percorso)
{
    QPrinter stampante(QPrinter::HighResolution);
    destinazione_stampa destinazione;
    destinazione.file_pdf = percorso;
    prepara_stampante_grafico(stampante, destinazione);
    // The graph window takes the frame of every printed page, as when printing.
    QImage finestra = pagina_finestra(g.r);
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
    if (!carta.end() || stampante.printerState() == QPrinter::Error)
        throw errore_file("la stampa in PDF non è stata completata");
}

// DXF, plotter and line list: the device writes the file itself, in the
// destination's folder, under a name it keeps to 130 characters.
void scrivi_con_dispositivo(const grafico_da_disegnare& g, std::size_t pagina, const QString& percorso)
{
    const QFileInfo info(percorso);
    std::string nome = a_byte(info.fileName());
    std::uint8_t uscita = uscita_dxf;
    if (g.r.formato != formato_grafico::dxf) {
        // These two devices append ".plo" and ".lst" to the name, which
        // already ends so.
        nome.resize(nome.size() - 4);
        uscita = g.r.formato == formato_grafico::plo ? uscita_plotter : uscita_lista;
    }
    WGEN.cartella_file = a_byte(info.absolutePath());
    imposta_nome_file(nome);
    if (uscita == uscita_plotter)
        imposta_porta_plotter(3);
    struct ritorno_allo_schermo {
        ~ritorno_allo_schermo()
        {
            WGEN.file_uscita.chiudi();
            WGEN.uscita = uscita_schermo;
        }
    } schermo;
    WGEN.uscita = uscita;
    QImage finestra = pagina_finestra(g.r);
    disegna_su(finestra, g, pagina);
    if (WGEN.errore_io != 0)
        throw errore_file("ERRORE DI I/O su disco!");
    chiudi_file_uscita();
}

void scrivi_file(const grafico_da_disegnare& g, const file_grafico& file, const QString& percorso)
{
    plot_come_all_avvio(g.r);
    switch (g.r.formato) {
    case formato_grafico::pdf: scrivi_pdf(g, file.pagine, percorso); break;
    case formato_grafico::png: scrivi_png(g, file.pagine.front(), percorso); break;
    case formato_grafico::svg: scrivi_svg(g, file.pagine.front(), percorso); break;
    default: scrivi_con_dispositivo(g, file.pagine.front(), percorso); break;
    }
}

void esegui_grafico(const richiesta& r, const registrazione& dati, const risposta& x)
{
    if (!(x.lavoro > 0.0))
        throw errore_comando("nessun grafico: il lavoro della forza sismica è 0, e il programma lo "
                             "tratta come un calcolo non eseguito (\"" +
                             std::string(messaggio_manca_calcolo) + "\")");
    const std::size_t pagine = dati.num_punti() / campioni_per_pagina + 1;
    if (!r.tutte && r.pagina > pagine)
        throw errore_comando("la pagina " + std::to_string(r.pagina) + " non c'è: la registrazione ha " +
                             std::to_string(pagine) + (pagine == 1 ? " pagina" : " pagine"));
    const grafico_da_disegnare g{r, dati, x, routine_grafici[static_cast<std::size_t>(r.grafico - 1)], pagine};

    // Every file is complete before any of them takes its name.
    std::deque<file_provvisorio> scritti;
    for (const file_grafico& file : file_da_scrivere(g)) {
        const file_provvisorio& provvisorio = scritti.emplace_back(file.destinazione, r.formato);
        try {
            scrivi_file(g, file, provvisorio.percorso());
        } catch (const errore_file& e) {
            throw errore_comando("impossibile scrivere \"" + a_byte(file.destinazione) + "\": " + e.what());
        } catch (const errore_pagina& e) {
            throw errore_comando("il grafico " + std::to_string(r.grafico) + " non si può disegnare: " +
                                 e.what());
        }
    }
    std::string nomi;
    for (file_provvisorio& file : scritti) {
        file.conferma();
        nomi += a_byte(file.destinazione()) + '\n';
    }
    scrivi_su_uscita(nomi);
}

// One recording, read, computed and written out as the command asks.
void esegui_registrazione(const richiesta& r, const std::string& percorso)
{
    const registrazione dati = carica(percorso);
    const risposta x = calcola(dati, parametri_di(r));
    if (r.cosa == comando::calcola)
        scrivi_calcolo(dati, x);
    else
        esegui_grafico(r, dati, x);
    if (x.instabile)
        scrivi_su_errore(std::string(messaggio_instabile));
}

// Standard error carries ondalia's own lines only: Qt's notes (such as a
// missing XDG_RUNTIME_DIR) stay out of it, its critical errors do not.
void messaggi_qt(QtMsgType tipo, const QMessageLogContext&, const QString& testo)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        scrivi_su_errore(a_byte(testo));
}

// Graphs need fonts, and so a GUI application; the offscreen platform needs no display.
std::unique_ptr<QCoreApplication> crea_applicazione(comando cosa, int& argc, char* argv[])
{
    qInstallMessageHandler(messaggi_qt);
    if (cosa != comando::grafico)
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
    if (r.cosa == comando::aiuto) {
        std::fputs(testo_aiuto().c_str(), stdout);
        return 0;
    }
    // Qt sees only the program's name: the arguments are ondalia's.
    int argc_qt = 1;
    const std::unique_ptr<QCoreApplication> applicazione = crea_applicazione(r.cosa, argc_qt, argv);
    // Each recording as a run of its own: an error stops that one only.
    int esito = 0;
    for (const std::string& percorso : percorsi_di(r)) {
        try {
            esegui_registrazione(r, percorso);
        } catch (const std::exception& e) {
            scrivi_su_errore(e.what());
            esito = 1;
        }
    }
    return esito;
}
