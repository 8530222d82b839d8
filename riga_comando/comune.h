#pragma once
// What the commands' files share: messages, standard output, the records asked
// for, the numbers of the options and the graph files.
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "core/schemi.h"
#include "riga_comando/argomenti.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Whatever stops a command: what() is the line for the user.
class errore_comando : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "ondalia: " and the line, on standard error.
void scrivi_su_errore(const std::string& testo);

// The text on standard output, flushed; errore_comando when it cannot be written.
void scrivi_su_uscita(const std::string& testo);

// The number in an option's text, read as the grid reads its cells; `di_cosa`
// names it for the message ("della massa").
double numero_di(std::string_view testo, std::string_view di_cosa);

// The recordings asked for as paths; none: the default recording.
std::vector<std::string> percorsi_di(const richiesta& r);

// How the records are to be read: --formato-registrazione, --unita, --canale, --passo.
opzioni_lettura opzioni_di(const richiesta& r);

// The record, its reader's warning on standard error.
registrazione carica(const std::string& percorso, const opzioni_lettura& opzioni);

// The oscillator of --massa, --rigidezza, --smorzamento, --y0, --v0 and --schema.
parametri parametri_di(const richiesta& r);

// 0 when the run succeeds; 1 after its error's line.
int esito_di(const std::function<void()>& esecuzione);

// Graph pages in files as the grafico command writes them: r.formato, r.uscita,
// r.pagina or r.tutte, r.finestra; `nome` (no extension) is the file's name when -o
// gives none. disegno(p) draws page p, from 1 to `pagine`, through the plot library.
// Writes the names of the files on standard output.
void scrivi_pagine(const richiesta& r, const std::string& nome, std::size_t pagine,
                   const std::function<void(std::size_t)>& disegno);
