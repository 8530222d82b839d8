#include "riga_comando.h"

#include "WGEN.h"
#include "Wgraf1g.h"
#include "Wgraf2g.h"
#include "argomenti.h"
#include "calcolo.h"
#include "dispositivi_file.h"
#include "grafici.h"
#include "pagina_grafico.h"
#include "registrazione.h"
#include "stampa.h"
#include "stato_grafaria.h"
#include "stato_ondalia.h"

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
// case; anything else is a path; nothing is the default recording.
std::string percorso_di(const std::optional<std::string>& registrazione)
{
    const std::filesystem::path cartella_programma = a_byte(QCoreApplication::applicationDirPath());
    if (!registrazione)
        return percorso_fisso(registrazione_predefinita, cartella_programma);
    if (const auto voce = voce_elenco(*registrazione))
        return percorso_registrazione(cartella_programma, *voce);
    return *registrazione;
}

void carica(const std::string& percorso)
{
    auto& u = unit_ondalia;
    u.crea_serie();
    u.file_accelerogramma = percorso;
    if (leggi_accelerogramma(percorso).troncato)
        scrivi_su_errore(avviso_troncato(percorso));
}

esito_calcolo calcola(const richiesta& r)
{
    const lettura_parametri lettura = leggi_parametri(r.massa, r.rigidezza, r.smorzamento);
    if (!lettura.valori)
        throw errore_comando(lettura.messaggio);
    // Never empty: a record was just asked for.
    return *calcola_moto(*lettura.valori);
}

void scrivi_su_uscita(const std::string& testo)
{
    if (std::fwrite(testo.data(), 1, testo.size(), stdout) != testo.size() || std::fflush(stdout) != 0)
        throw errore_comando("impossibile scrivere sullo standard output");
}

void scrivi_calcolo(const esito_calcolo& esito)
{
    std::string testo = esito.tabella + "\n----\n";
    for (const std::string& riga : esito.riepilogo)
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
    std::vector<std::uint16_t> pagine;
};

QString con_pagina(const QString& file, std::uint16_t pagina)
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

// PDF: one file of every page asked for; the other formats: one file a page.
std::vector<file_grafico> file_da_scrivere(const richiesta& r, const std::string& registrazione)
{
    const int prima = r.tutte ? 1 : r.pagina;
    const int ultima = r.tutte ? unit_ondalia.num_pagine : r.pagina;
    std::vector<std::uint16_t> pagine;
    for (int p = prima; p <= ultima; ++p)
        pagine.push_back(static_cast<std::uint16_t>(p));
    const bool dato = !r.uscita.empty();
    const QString base = dato ? da_byte(r.uscita) : nome_predefinito(r, registrazione);
    if (r.formato == formato_grafico::pdf)
        return {{dato || r.tutte ? base : con_pagina(base, r.pagina), pagine}};
    std::vector<file_grafico> file;
    for (std::uint16_t p : pagine)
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

void disegna_su(QPaintDevice& dispositivo, std::uint16_t pagina)
{
    Grafaria.pagina = pagina;
    QPainter pittore(&dispositivo);
    disegna_pagina(pittore);
}

void scrivi_png(const richiesta& r, std::uint16_t pagina, const QString& percorso)
{
    QImage immagine = pagina_finestra(r);
    disegna_su(immagine, pagina);
    QImageWriter scrittore(percorso, "png");
    if (!scrittore.write(immagine))
        throw errore_file(a_byte(scrittore.errorString()));
}

void scrivi_svg(const richiesta& r, std::uint16_t pagina, const QString& percorso)
{
    QSvgGenerator svg;
    svg.setFileName(percorso);
    svg.setSize({r.larghezza_finestra, r.altezza_finestra});
    svg.setViewBox(QRect(0, 0, r.larghezza_finestra, r.altezza_finestra));
    // Text as large as on the window's page.
    svg.setResolution(pagina_finestra(r).logicalDpiX());
    svg.setTitle(QStringLiteral("ondalia"));
    Grafaria.pagina = pagina;
    QPainter pittore;
    if (!pittore.begin(&svg))
        throw errore_file("il file SVG non si può creare");
    pittore.fillRect(QRect(0, 0, r.larghezza_finestra, r.altezza_finestra), Qt::white);
    disegna_pagina(pittore);
    if (!pittore.end() || QFileInfo(percorso).size() == 0)
        throw errore_file("il file SVG non è stato scritto");
}

void scrivi_pdf(const richiesta& r, const std::vector<std::uint16_t>& pagine, const QString& percorso)
{
    QPrinter stampante(QPrinter::HighResolution);
    destinazione_stampa destinazione;
    destinazione.file_pdf = percorso;
    prepara_stampante_grafico(stampante, destinazione);
    // The graph window takes the frame of every printed page, as when printing.
    QImage finestra = pagina_finestra(r);
    QPainter carta;
    if (!carta.begin(&stampante))
        throw errore_file("la stampa in PDF non si può iniziare");
    for (std::uint16_t pagina : pagine) {
        if (pagina != pagine.front() && !stampante.newPage())
            throw errore_file("la pagina nuova del PDF non si può iniziare");
        // A canvas a page, as when printing: all of it is on paper before the next page.
        const stampante_grafico collegata(carta, stampante);
        disegna_su(finestra, pagina);
    }
    if (!carta.end() || stampante.printerState() == QPrinter::Error)
        throw errore_file("la stampa in PDF non è stata completata");
}

// The library's own current folder for its files, whose names it keeps to 130 characters.
class nella_cartella {
public:
    explicit nella_cartella(const QString& cartella) : prima_(QDir::currentPath())
    {
        if (!QDir::setCurrent(cartella))
            throw errore_file("la cartella \"" + a_byte(cartella) + "\" non è accessibile");
    }
    nella_cartella(const nella_cartella&) = delete;
    nella_cartella& operator=(const nella_cartella&) = delete;
    ~nella_cartella() { QDir::setCurrent(prima_); }

private:
    QString prima_;
};

// DXF, plotter and line list: the device writes the file itself.
void scrivi_con_dispositivo(const richiesta& r, std::uint16_t pagina, const QString& percorso)
{
    const QFileInfo info(percorso);
    const nella_cartella cartella(info.absolutePath());
    std::string nome = a_byte(info.fileName());
    std::uint8_t uscita = uscita_dxf;
    if (r.formato != formato_grafico::dxf) {
        // These two devices append ".plo" and ".lst" to the name, which
        // already ends so.
        nome.resize(nome.size() - 4);
        uscita = r.formato == formato_grafico::plo ? uscita_plotter : uscita_lista;
    }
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
    QImage finestra = pagina_finestra(r);
    disegna_su(finestra, pagina);
    chiudi_file_uscita();
}

void scrivi_file(const richiesta& r, const file_grafico& file, const QString& percorso)
{
    plot_come_all_avvio(r);
    switch (r.formato) {
    case formato_grafico::pdf: scrivi_pdf(r, file.pagine, percorso); break;
    case formato_grafico::png: scrivi_png(r, file.pagine.front(), percorso); break;
    case formato_grafico::svg: scrivi_svg(r, file.pagine.front(), percorso); break;
    default: scrivi_con_dispositivo(r, file.pagine.front(), percorso); break;
    }
}

void esegui_grafico(const richiesta& r, const std::string& registrazione)
{
    const auto& u = unit_ondalia;
    if (!(u.lavoro > 0.0))
        throw errore_comando("nessun grafico: il lavoro della forza sismica è 0, e il programma lo "
                             "tratta come un calcolo non eseguito (\"" +
                             std::string(messaggio_manca_calcolo) + "\")");
    if (!r.tutte && r.pagina > u.num_pagine)
        throw errore_comando("la pagina " + std::to_string(r.pagina) + " non c'è: la registrazione ha " +
                             std::to_string(u.num_pagine) + (u.num_pagine == 1 ? " pagina" : " pagine"));
    Grafaria.disegno = routine_grafici[static_cast<std::size_t>(r.grafico - 1)];

    // Every file is complete before any of them takes its name.
    std::deque<file_provvisorio> scritti;
    for (const file_grafico& file : file_da_scrivere(r, registrazione)) {
        const file_provvisorio& provvisorio = scritti.emplace_back(file.destinazione, r.formato);
        try {
            scrivi_file(r, file, provvisorio.percorso());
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
    // Nobody is there to close a message box: a message of the plot library ends the command.
    mostra_messaggio = [](const std::string& testo) { throw errore_file(testo); };
    try {
        const std::string registrazione = percorso_di(r.registrazione);
        carica(registrazione);
        const esito_calcolo esito = calcola(r);
        if (r.cosa == comando::calcola)
            scrivi_calcolo(esito);
        else
            esegui_grafico(r, registrazione);
        if (esito.instabile)
            scrivi_su_errore(std::string(messaggio_instabile));
        return 0;
    } catch (const std::exception& e) {
        scrivi_su_errore(e.what());
        return 1;
    }
}
