#include "plot/dispositivi_file.h"

#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "plot/colori.h"
#include "plot/errori.h"
#include "core/lettura_file.h"
#include "core/formato.h"

#include <cmath>
#include <numbers>

namespace {

std::string percorso_esatto;

// Where a file device's file goes, named `nome` in the folder of the files.
std::string percorso_del_file(const std::string& nome)
{
    if (!percorso_esatto.empty())
        return percorso_esatto;
    return WGEN.cartella_file.empty() ? nome : WGEN.cartella_file + "/" + nome;
}

// What a DXF drawing needs after its last entity for a CAD reader to open it;
// the last record has already written the "  0" that opens the next one.
constexpr const char* fine_dxf = "ENDSEC\r\n  0\r\nEOF\r\n";

void riga(std::string_view testo)
{
    WGEN.file_uscita.scrivi_riga(testo);
}

void crea_o_errore(const std::string& nome, const std::string& cosa)
{
    if (!WGEN.file_uscita.crea(nome))
        throw errore_file("ERRORE DI I/O: impossibile creare " + cosa + " \"" + nome + "\"");
}

// A number of a line-list record: fixed point, 3 decimals, at least 5 wide.
std::string numero_lista(double v)
{
    return formato_fisso(v, 5, 3);
}

// The lines that a LINE and a TEXT record share, up to the point's z.
void inizio_entita_dxf(const char* tipo, std::uint64_t n, int codice, double x, double y)
{
    riga(tipo);
    riga("  8");
    riga("0");
    colore_dxf(codice);
    // The handle: the count's decimal digits, which readers take as hex;
    // different counts still give different handles.
    riga("  5");
    riga(std::to_string(n));
    riga(" 10");
    numero_dxf(x);
    riga(" 20");
    numero_dxf(y);
    riga(" 30");
    riga("0.0");
}

} // namespace

std::function<void(const std::string&)> linea_seriale_plotter;

void invia_plotter(const std::string& comando)
{
    const auto porta = Wgraf1g.porta_plotter;
    if (porta == 3)
        WGEN.file_uscita.scrivi(comando);
    else if ((porta == 0 || porta == 1) && linea_seriale_plotter)
        linea_seriale_plotter(comando);
}

void comando_valore(const std::string& nome, double v)
{
    invia_plotter(nome + " " + std::to_string(tronca(v)) + ";");
}

void comando_punto(const std::string& nome, double x, double y)
{
    invia_plotter(nome + " " + std::to_string(tronca(x)) + "," + std::to_string(tronca(y)) + ";");
}

void avvia_plotter()
{
    const auto& g = Wgraf1g;
    switch (g.porta_plotter) {
    case 3:
        crea_o_errore(percorso_del_file((g.nome_file + ".plo").substr(0, 134)), "il file del plotter");
        WGEN.file_uscita.imposta_chiusura("\r\n");
        break;
    case 0:
    case 1: invia_plotter("VS " + formato_intero(g.velocita_penna, 2)); break;
    default: break;
    }
}

void apri_dxf()
{
    if (!WGEN.file_uscita.crea(percorso_del_file(Wgraf1g.nome_file)))
        WGEN.errore_io = 1;
    if (WGEN.errore_io == 1)
        mostra_messaggio("ERRORE DI I/O su disco!");
    intestazione_dxf();
}

void intestazione_dxf()
{
    if (WGEN.errore_io != 0)
        return;
    for (const char* testo : {"  0", "SECTION", "  2", "ENTITIES", "  0"})
        riga(testo);
    WGEN.file_uscita.imposta_chiusura(fine_dxf);
}

void numero_dxf(double v)
{
    richiedi_finiti({v});
    std::string testo = formato_fisso(v, 7, 2);
    std::erase(testo, ' ');
    riga(testo);
}

void colore_dxf(int codice)
{
    riga(" 62");
    riga("     " + std::to_string(numero_colore_dxf(codice)));
}

void linea_dxf(std::uint64_t n, int codice, double x1, double y1, double x2, double y2)
{
    richiedi_finiti({x1, y1, x2, y2});
    inizio_entita_dxf("LINE", n, codice, x1, y1);
    riga(" 11");
    numero_dxf(x2);
    riga(" 21");
    numero_dxf(y2);
    riga(" 31");
    riga("0.0");
    riga("  0");
}

void testo_dxf(const std::string& testo, std::uint64_t n, int codice, double x, double y,
               double altezza, double angolo)
{
    richiedi_finiti({x, y});
    inizio_entita_dxf("TEXT", n, codice, x, y);
    riga(" 40");
    riga(formato_fisso(altezza, 4, 1));
    riga("  1");
    riga(testo.substr(0, 130));
    const double gradi = angolo * 180 / std::numbers::pi;
    if (gradi > 0 || std::isnan(gradi)) {
        riga(" 50");
        riga(formato_fisso(gradi, 6, 1));
    }
    riga("  0");
}

void apri_lista()
{
    crea_o_errore(percorso_del_file(Wgraf1g.nome_file + ".lst"), "la lista di linee");
}

int colore_lista(int codice)
{
    return numero_colore_linea_lista(codice);
}

void linea_lista(std::uint64_t, int codice, double x1, double y1, double x2, double y2)
{
    richiedi_finiti({x1, y1, x2, y2});
    const std::string dati = "1," + std::to_string(colore_lista(codice)) + "," + numero_lista(x1) +
                             "," + numero_lista(y1) + "," + numero_lista(x2) + "," +
                             numero_lista(y2) + ",1";
    riga("LINE");
    riga(dati.substr(0, 130));
    riga("");
}

void testo_lista(const std::string& testo, std::uint64_t, int, double x, double y, double altezza,
                 double angolo)
{
    richiedi_finiti({x, y});
    auto& g = Wgraf1g;
    if (g.colore > 10)
        g.colore = 1;
    const std::string dati = "1," + std::to_string(g.colore) + "," + numero_lista(x) + "," +
                             numero_lista(y) + "," + numero_lista(altezza) + "," +
                             numero_lista(angolo) + ",1";
    riga("TEXT");
    riga(dati.substr(0, 130));
    riga(testo.substr(0, 130));
    riga("");
}

void linea_file(std::uint64_t n, int codice, double x1, double y1, double x2, double y2)
{
    if (WGEN.uscita == uscita_dxf)
        linea_dxf(n, codice, x1, y1, x2, y2);
    else if (WGEN.uscita == uscita_lista)
        linea_lista(n, codice, x1, y1, x2, y2);
}

void testo_file(const std::string& testo, std::uint64_t n, int codice, double x, double y,
                double altezza, double angolo)
{
    const std::string corto = testo.substr(0, 130);
    if (WGEN.uscita == uscita_lista)
        testo_lista(corto, n, codice, x, y, altezza, angolo);
    else if (WGEN.uscita == uscita_dxf)
        testo_dxf(corto, n, codice, x, y, altezza, angolo);
}

void chiudi_file_uscita()
{
    if (!WGEN.file_uscita.chiudi())
        throw errore_file("ERRORE DI I/O: chiusura del file di uscita non riuscita");
}

void imposta_nome_file(const std::string& nome)
{
    Wgraf1g.nome_file = nome.substr(0, 130);
}

void imposta_percorso_file(const std::string& percorso)
{
    percorso_esatto = percorso;
}

void plot_come_all_avvio(std::uint16_t larghezza_finestra, std::uint16_t altezza_finestra)
{
    WGEN = stato_WGEN{};
    Wgraf1g = stato_Wgraf1g{};
    Wgraf2g = stato_Wgraf2g{};
    imposta_finestra(larghezza_finestra, altezza_finestra);
}

void imposta_finestra(std::uint16_t larghezza, std::uint16_t altezza)
{
    WGEN.larghezza_finestra = larghezza;
    WGEN.altezza_finestra = altezza;
}

uscita_su_file::uscita_su_file(std::uint8_t uscita, const std::string& percorso)
{
    imposta_percorso_file(percorso);
    if (uscita == uscita_plotter)
        imposta_porta_plotter(3);
    WGEN.uscita = uscita;
}

uscita_su_file::~uscita_su_file()
{
    WGEN.file_uscita.chiudi();
    WGEN.uscita = uscita_schermo;
    imposta_percorso_file({});
}

void uscita_su_file::scrivi(const std::function<void()>& disegno)
{
    try {
        disegno();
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

void imposta_porta_plotter(std::uint8_t porta)
{
    Wgraf1g.porta_plotter = porta;
}

void imposta_formato_foglio(std::uint8_t formato)
{
    WGEN.formato_foglio = formato;
}

void imposta_opzioni(const opzioni_dispositivo& opzioni)
{
    static_cast<opzioni_dispositivo&>(Wgraf1g) = opzioni;
}
