#pragma once
#include "plot/file_testo.h"
#include "plot/tela.h"

#include <cstdint>
#include <string>

// General plot state: the device, the graph window's size, the output file.
struct stato_WGEN {
    // 0 screen, 1 printer, 3 pen plotter, 5 DXF file, 6 line-list file.
    std::uint8_t uscita = 0;
    std::uint16_t larghezza_finestra = 0;
    std::uint16_t altezza_finestra = 0;
    std::uint8_t formato_foglio = 0;
    file_testo file_uscita;
    // Folder of the file devices' files; empty: the current folder.
    std::string cartella_file;
    std::uint8_t errore_io = 0;
    double altezza_testo = 0.0;

    // Where the library draws: the graph window's page and the printer's
    // page (only while a print job is in progress), and the printer's size.
    tela* tela_finestra = nullptr;
    tela* tela_stampante = nullptr;
    const pagina_stampante* stampante = nullptr;
};

extern stato_WGEN WGEN;

// Codes of uscita.
inline constexpr std::uint8_t uscita_schermo = 0;
inline constexpr std::uint8_t uscita_stampante = 1;
inline constexpr std::uint8_t uscita_plotter = 3;
inline constexpr std::uint8_t uscita_dxf = 5;
inline constexpr std::uint8_t uscita_lista = 6;
