#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct opzioni_dispositivo;

// Back-ends of the pen plotter (device 3), the DXF file (5) and the line
// list (6). Texts handed to them are single-byte (Latin-1) strings.

// Plotter: every command string goes through invia_plotter. On port 3 it
// goes to the ".plo" file; on ports 0 and 1 to this transport, which is empty
// (the serial line is not built) unless the library's user attaches one.
extern std::function<void(const std::string&)> linea_seriale_plotter;
void invia_plotter(const std::string& comando);
void comando_valore(const std::string& nome, double v);
void comando_punto(const std::string& nome, double x, double y);
void avvia_plotter();

// DXF file.
void apri_dxf();
void intestazione_dxf();
void linea_dxf(std::uint64_t n, int codice, double x1, double y1, double x2, double y2);
void testo_dxf(const std::string& testo, std::uint64_t n, int codice, double x, double y,
               double altezza, double angolo);
void numero_dxf(double v);
void colore_dxf(int codice);

// Line list.
void apri_lista();
void linea_lista(std::uint64_t n, int codice, double x1, double y1, double x2, double y2);
void testo_lista(const std::string& testo, std::uint64_t n, int codice, double x, double y,
                 double altezza, double angolo);
int colore_lista(int codice);

// One record for the current file device.
void linea_file(std::uint64_t n, int codice, double x1, double y1, double x2, double y2);
void testo_file(const std::string& testo, std::uint64_t n, int codice, double x, double y,
                double altezza, double angolo);

// Finishes and closes file_uscita (a DXF file gets its section end and
// end-of-file group); throws errore_file when that fails.
void chiudi_file_uscita();

// Settings that the application never changes, for the library's users.
void imposta_nome_file(const std::string& nome);
// While not empty, the three file devices write exactly at percorso, and
// neither the folder, nor ".plo" or ".lst", nor the 130-character cut of
// the name apply: for a path chosen beforehand, such as a temporary or a
// device. Empty: back to the name and folder.
void imposta_percorso_file(const std::string& percorso);
void imposta_porta_plotter(std::uint8_t porta);
void imposta_formato_foglio(std::uint8_t formato);
void imposta_opzioni(const opzioni_dispositivo& opzioni);

// The plot library as the program starts it, with a graph window of this size.
void plot_come_all_avvio(std::uint16_t larghezza_finestra, std::uint16_t altezza_finestra);

// The graph window's size, which the devices' set-up reads.
void imposta_finestra(std::uint16_t larghezza, std::uint16_t altezza);

// While it lives, pages go to the file device `uscita` (DXF, plotter or line
// list), written at `percorso` exactly; when it ends the file is closed and the
// device is the screen again, however the page ended.
class uscita_su_file {
public:
    uscita_su_file(std::uint8_t uscita, const std::string& percorso);
    ~uscita_su_file();
    uscita_su_file(const uscita_su_file&) = delete;
    uscita_su_file& operator=(const uscita_su_file&) = delete;

    // Draws the page through `disegno`, then finishes and closes the file;
    // errore_file with the system's reason when any write failed.
    void scrivi(const std::function<void()>& disegno);
};
