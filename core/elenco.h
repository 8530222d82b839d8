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

// The program's own data: in its folder when they lie beside it (a build),
// else in share/ondalia beside the program's bin/ (an installation) when
// that exists.
std::filesystem::path cartella_propria(const std::filesystem::path& cartella_programma);

// Folder of the fixed "l:\" paths: $ONDALIA_DATI when set, else cartella_propria.
std::filesystem::path cartella_dati(const std::filesystem::path& cartella_programma);

// Maps a fixed path such as "l:\01_codroipo" onto the data folder: the name is
// looked up as written and, when absent, case-insensitively.
std::string percorso_fisso(std::string_view fisso, const std::filesystem::path& cartella_programma);

// The item of the list whose text is `nome`, ignoring case; none when no item is.
std::optional<std::string_view> voce_elenco(std::string_view nome);

// The program's own data folder (cartella_propria) with its separator,
// followed directly by the item's text.
std::string percorso_registrazione(const std::filesystem::path& cartella_programma,
                                   std::string_view voce);
