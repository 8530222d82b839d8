#include "riga_comando/comandi_grafici.h"

#include "core/sessione.h"
#include "core/telaio.h"
#include "core/telaio_storia.h"
#include "grafici/catalogo.h"
#include "grafici/grafici.h"
#include "grafici/grafico_snervamento.h"
#include "grafici/grafico_spettro.h"
#include "grafici/grafico_telaio.h"
#include "grafici/rapporto.h"
#include "plot/errori.h"
#include "qt_comune/file_grafico.h"
#include "qt_comune/gif_animata.h"
#include "qt_comune/rapporto_pdf.h"
#include "qt_comune/scrittura_sicura.h"
#include "riga_comando/avanzamento.h"
#include "riga_comando/comando_spettro.h"
#include "riga_comando/comando_telaio.h"
#include "riga_comando/comune.h"
#include "riga_comando/riga_comando.h"
#include "riga_comando/snervamento.h"

#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace {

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

// Graph pages in files as the grafico command writes them: r.formato, r.uscita,
// r.pagina or r.tutte, r.finestra; `nome` (no extension) is the file's name when -o
// gives none. disegno(p) draws page p, from 1 to `pagine`, through the plot library.
// Writes the names of the files on standard output.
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

void disegna_pagine(const richiesta& r, const sessione& s, const voce_grafico& grafico)
{
    const std::size_t pagine = grafico.pagine(s);
    if (!r.tutte && r.pagina > pagine)
        throw errore_comando("la pagina " + std::to_string(r.pagina) + " non c'è: " + std::string(grafico.di_cosa) +
                             (grafico.usa_spettro ? "" : " \"" + s.dati().origine.file + "\"") +
                             " ha " + std::to_string(pagine) + (pagine == 1 ? " pagina" : " pagine"));
    scrivi_pagine(r, nome_grafico(r, s.dati().origine.file), pagine,
                  [&](std::size_t pagina) { grafico.disegna(s, pagina); });
}

void controlla_grafici_possibili(const sessione& s)
{
    if (!s.grafici_possibili())
        throw errore_comando("nessun grafico di \"" + s.dati().origine.file +
                             "\": il lavoro della forza sismica è 0, e il programma lo "
                             "tratta come un calcolo non eseguito (\"" +
                             std::string(messaggio_manca_calcolo) + "\")");
}

void disegna_grafico(const richiesta& r, sessione& s, const ascolto_avanzamento& avanzamento)
{
    controlla_grafici_possibili(s);
    const voce_grafico& grafico = *grafico_numero(r.grafico);
    if (const std::string perche = perche_no(grafico, s); !perche.empty())
        throw errore_comando(perche);
    prepara_grafico(s, grafico, avanzamento);
    disegna_pagine(r, s, grafico);
    if (grafico.usa_duttilita)
        for (const std::string& a : s.spettro_duttilita_calcolato()->avvisi)
            scrivi_su_errore(a);
}

void calcola_e_disegna(const richiesta& r, sessione& s, const ascolto_avanzamento& avanzamento)
{
    if (const voce_grafico& grafico = *grafico_numero(r.grafico); grafico.del_telaio) {
        s.imposta_telaio(scelte_telaio_di(r));
        s.calcola_telaio();
        return disegna_pagine(r, s, grafico);
    }
    if (grafico_numero(r.grafico)->usa_spettro || grafico_numero(r.grafico)->usa_duttilita)
        scegli_spettro(r, s);
    if (grafico_numero(r.grafico)->usa_duttilita)
        s.imposta_duttilita(duttilita_scelta(r));
    imposta_oscillatore(r, s);
    const risposta& x = calcola_con_avviso(s, parte_di(avanzamento, 0.0, 0.3));
    disegna_grafico(r, s, parte_di(avanzamento, 0.3, 1.0));
    avvisa_arresto(x);
}

// The spectrum's four pages: the mean's, with the checked band when it was
// checked, or the first record's.
void scrivi_grafico_spettri(const richiesta& r, const spettri_calcolati& c)
{
    dati_grafico_spettro d;
    std::string nome_file;
    if (c.medio) {
        d.s = *c.medio;
        d.titolo = "media di " + std::to_string(c.spettri.size()) + " registrazioni";
        nome_file = "media_spettro";
        if (c.esito)
            d.fascia = std::pair{c.verifica.da, c.verifica.a};
    } else {
        d.s = c.spettri.front();
        d.titolo = c.nomi.front();
        nome_file = std::filesystem::path(c.file_primo).stem().string() + "_spettro";
    }
    if (c.norma) {
        d.norma = c.norma->valori;
        d.nome_norma = c.norma->nome;
    }
    const double ultimo = *std::max_element(d.s.periodi.begin(), d.s.periodi.end());
    if (ultimo > 0.0)
        d.periodo_massimo = ultimo;
    richiesta pagine = r;
    for (const voce_grafico& v : catalogo_grafici())
        if (v.usa_spettro)
            pagine.grafico = v.numero;
    scrivi_pagine(pagine, nome_file, pagine_spettro, [&d](std::size_t pagina) { grafico_spettro(d, pagina); });
}

// ---- ondalia telaio in a graph format ----

void scrivi_grafico_telaio(const richiesta& r, const std::string& nome, std::size_t pagine,
                           const std::function<void(std::size_t)>& disegno)
{
    if (!r.tutte && r.pagina > pagine)
        throw errore_comando("il grafico del telaio ha " + std::to_string(pagine) + " pagine: la pagina " +
                             std::to_string(r.pagina) + " non c'è");
    scrivi_pagine(r, nome, pagine, disegno);
}

// The envelopes, then the base shear a page of campioni_per_pagina samples at a time.
void scrivi_grafico_storia(const richiesta& r, const registrazione& dati, const storia_telaio& s,
                           const inviluppi_telaio& d)
{
    const std::string nome = std::filesystem::path(dati.origine.file).stem().string() + "_telaio";
    scrivi_grafico_telaio(r, nome, pagine_inviluppi + pagine_per(s.tempo.size()), [&](std::size_t pagina) {
        if (pagina <= pagine_inviluppi)
            grafico_inviluppi(d, pagina);
        else
            grafico_taglio_base(s, pagina - pagine_inviluppi);
    });
}

void disegna_telaio(const richiesta& r)
{
    const scelte_telaio scelte = scelte_telaio_di(r);
    const modi_telaio m = calcola_modi(scelte.struttura);
    const analisi_telaio analisi = r.analisi.value_or(analisi_telaio::modi);
    if (analisi == analisi_telaio::modi)
        return scrivi_grafico_telaio(r, "telaio_modi", pagine_modi(m), [&](std::size_t p) { grafico_modo(m, p); });
    std::optional<registrazione> dati;
    if (!r.registrazioni.empty() || analisi == analisi_telaio::storia)
        dati = carica(percorsi_di(r).front(), r);
    if (analisi == analisi_telaio::storia) {
        const storia_telaio s = storia_modale(scelte.struttura, m, *dati);
        return scrivi_grafico_storia(r, *dati, s, inviluppi_di(s));
    }
    const calcolo_telaio c = calcola_telaio(scelte, dati ? &*dati : nullptr);
    if (c.storia)
        return scrivi_grafico_storia(r, *dati, *c.storia, inviluppi_di(c));
    scrivi_grafico_telaio(r, "telaio_spettro", pagine_inviluppi,
                          [&](std::size_t pagina) { grafico_inviluppi(inviluppi_di(c), pagina); });
}

// The constant-ductility spectrum's pages of the first record, at the first damping,
// with the code spectrum and q when given.
void scrivi_grafico_duttilita(const richiesta& r, const spettri_calcolati& c, const std::vector<registrazione>& dati,
                              const std::vector<double>& periodi)
{
    dati_grafico_duttilita d;
    const scelte_duttilita scelta = duttilita_scelta(r);
    try {
        d.s = calcola_spettro_duttilita(dati.front(), periodi, std::vector<double>{c.percento.front() / 100},
                                        scelta.duttilita, legame_spettro_di(r));
    } catch (const errore_parametri& e) {
        throw errore_comando(e.what());
    }
    d.titolo = std::filesystem::path(c.nomi.front()).filename().string();
    if (c.norma) {
        d.norma = c.norma->valori;
        d.nome_norma = c.norma->nome;
    }
    d.q = scelta.q;
    scrivi_pagine(r, std::filesystem::path(c.file_primo).stem().string() + "_duttilita", pagine_duttilita,
                  [&d](std::size_t pagina) { grafico_duttilita(d, pagina); });
    for (const std::string& a : d.s.avvisi)
        scrivi_su_errore(a);
}

void calcola_e_anima(const richiesta& r, sessione& s, const ascolto_avanzamento& avanzamento)
{
    imposta_oscillatore(r, s);
    const risposta& x = calcola_con_avviso(s, parte_di(avanzamento, 0.0, 0.3));
    opzioni_gif o;
    o.fps = numero_di(r.fps, "dei fotogrammi al secondo");
    o.durata = r.durata.empty() ? 0.0 : numero_di(r.durata, "della durata");
    o.da = numero_di(r.da, "dell'inizio");
    scrivi_testo_sicuro(r.uscita, gif_animazione(s.dati(), x, o));
    scrivi_su_uscita(r.uscita + "\n");
    avvisa_arresto(x);
}

// The report's text and the pages of its graphs, in one PDF; its name on standard output.
void calcola_e_scrivi_rapporto(const richiesta& r, sessione& s, const ascolto_avanzamento& avanzamento)
{
    imposta_oscillatore(r, s);
    const risposta& x = calcola_con_avviso(s, parte_di(avanzamento, 0.0, 0.3));
    const std::vector<int>& grafici = r.grafici_rapporto;
    if (!grafici.empty())
        controlla_grafici_possibili(s);
    for (int n : grafici)
        if (const std::string perche = perche_no_nel_rapporto(n, s); !perche.empty())
            throw errore_comando(perche);
    scegli_spettro(r, s);
    prepara_grafici(s, grafici);
    try {
        scrivi_rapporto_pdf({righe_rapporto(s, grafici, data_rapporto()), pagine_dei_grafici(s, grafici)}, r.uscita);
    } catch (const errore_scrittura& e) {
        throw errore_comando(e.what());
    }
    scrivi_su_uscita(r.uscita + "\n");
    avvisa_arresto(x);
}

int esegui_grafico(const richiesta& r) { return per_ogni_sessione(r, calcola_e_disegna); }
int esegui_anima(const richiesta& r) { return per_ogni_sessione(r, calcola_e_anima); }
int esegui_rapporto(const richiesta& r) { return per_ogni_sessione(r, calcola_e_scrivi_rapporto); }
int esegui_spettro_grafico(const richiesta& r)
{
    return esegui_spettro(r, {scrivi_grafico_spettri, scrivi_grafico_duttilita});
}
int esegui_telaio_grafico(const richiesta& r) { return esito_di([&] { disegna_telaio(r); }); }

// Standard error carries ondalia's own lines only: Qt's notes (such as a
// missing XDG_RUNTIME_DIR) stay out of it, its critical errors do not.
void messaggi_qt(QtMsgType tipo, const QMessageLogContext&, const QString& testo)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        scrivi_su_errore(QFile::encodeName(testo).toStdString());
}

} // namespace

int esegui_riga_comando(int argc, char* argv[])
{
    const std::optional<richiesta> r = leggi_riga_comando(argc, argv);
    if (!r)
        return 1;
    if (!disegna_grafici(*r))
        return esegui_comando_testo(*r);
    if (!salva_la_sessione_chiesta(*r))
        return 1;
    // Graphs need fonts, and so a GUI application; the offscreen platform needs no
    // display. Qt sees only the program's name: the arguments are ondalia's.
    qInstallMessageHandler(messaggi_qt);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc_qt = 1;
    const QGuiApplication applicazione(argc_qt, argv);
    if (r->cosa == comando::anima)
        return esegui_anima(*r);
    if (r->cosa == comando::telaio)
        return esegui_telaio_grafico(*r);
    if (r->cosa == comando::rapporto)
        return esegui_rapporto(*r);
    return r->cosa == comando::grafico ? esegui_grafico(*r) : esegui_spettro_grafico(*r);
}
