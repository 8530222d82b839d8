#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The thirty recordings of the list, in its order; each text is also the file's name.
extern const std::array<std::string_view, 30> elenco_registrazioni;

// The fixed path of the recording loaded at start.
inline constexpr std::string_view registrazione_predefinita = "l:\\01_codroipo";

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
