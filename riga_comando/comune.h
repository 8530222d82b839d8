#pragma once
// What the commands' files share: messages, standard output, the records asked
// for and the numbers of the options.
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "core/schemi.h"
#include "core/sessione.h"
#include "riga_comando/argomenti.h"

#include <filesystem>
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

// The folder of the running program, where its data are looked for first.
std::filesystem::path cartella_programma();

// The recordings asked for as paths; none: the default recording.
std::vector<std::string> percorsi_di(const richiesta& r);

// How the records are to be read: --formato-registrazione, --unita, --canale, --passo.
opzioni_lettura opzioni_di(const richiesta& r);

// The session of the record at `percorso`, read and processed as r asks; the reader's
// warning on standard error; `lettura` hears the part of the file read.
sessione sessione_di(const std::string& percorso, const richiesta& r, const ascolto_avanzamento& lettura = {});

// The record of that session, as processed.
registrazione carica(const std::string& percorso, const richiesta& r);

// The records' names as the user gave them, or the default record's file name.
std::vector<std::string> nomi_registrazioni(const richiesta& r, const std::vector<std::string>& percorsi);

// The oscillator of --massa, --rigidezza, --smorzamento, --y0, --v0 and --schema.
parametri parametri_di(const richiesta& r);

// That oscillator into the session, with the spring of --legame and its strength.
void imposta_oscillatore(const richiesta& r, sessione& s);

// The line for the user of an error: "memoria insufficiente" for a failed allocation.
std::string testo_di(const std::exception& e);

// The response by the scheme asked for. A scheme other than the program's own says
// before any output that the record's step is beyond its stability limit.
const risposta& calcola_con_avviso(sessione& s, const ascolto_avanzamento& avanzamento = {});

// After the output: why the computation stopped, if it did.
void avvisa_arresto(const risposta& x);

// 0 when the run succeeds; 1 after its error's line.
int esito_di(const std::function<void()>& esecuzione);

// A session of each recording asked for, handed to `lavoro`: an error stops
// that one only. The exit status of them all. The reading and `lavoro` show their
// progress on one line (see avanzamento), which `lavoro` tells through its listener.
int per_ogni_sessione(const richiesta& r, void (*lavoro)(const richiesta&, sessione&, const ascolto_avanzamento&));
