#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The thirty recordings of the list, in its order; each text is also the file's name.
extern const std::array<std::string_view, 30> elenco_registrazioni;

// The fixed path of the recording loaded at start.
inline constexpr std::string_view registrazione_predefinita = "l:\\01_codroipo";

// A file that could not be opened or read; what() is the Italian text for the user.
class errore_lettura : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct esito_lettura {
    bool troncato = false;  // the file held more than capacita_serie samples
};

// Reads an accelerogram file into tempo and acc_suolo of unit_ondalia and sets
// num_punti and num_pagine. Throws errore_lettura when the file cannot be opened
// (nothing changes) or a read fails (the samples read so far stay, num_pagine
// keeps its value). A field that is not a number reads as 0.
esito_lettura leggi_accelerogramma(const std::string& percorso);

// What the user is told when the file held more than capacita_serie samples.
std::string avviso_troncato(const std::string& percorso);

// The whole content of a file; throws errore_lettura like the reader.
std::string leggi_file(const std::string& percorso);

// Trunc(num_punti / 1000) + 1.
std::uint16_t pagine_per(std::uint16_t num_punti);

// Folder of the fixed "l:\" paths: $ONDALIA_DATI when set, else the program's folder.
std::filesystem::path cartella_dati(const std::filesystem::path& cartella_programma);

// Maps a fixed path such as "l:\01_codroipo" onto the data folder: the name is
// looked up as written and, when absent, case-insensitively.
std::string percorso_fisso(std::string_view fisso, const std::filesystem::path& cartella_programma);

// The item of the list whose text is `nome`, ignoring case; none when no item is.
std::optional<std::string_view> voce_elenco(std::string_view nome);

// The program's folder with its separator, followed directly by the item's text.
std::string percorso_registrazione(const std::filesystem::path& cartella_programma,
                                   std::string_view voce);

// Italian text for a system error number.
std::string testo_errore_sistema(int numero);
