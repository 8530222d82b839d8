#include "core/elenco.h"

#include <algorithm>
#include <cstdlib>

const std::array<std::string_view, 30> elenco_registrazioni = {
    "01_Codroipo",         "02_Codroipo",         "03_Tolmezzo",
    "04_Buia",             "05_Buia",             "06_Forgaria_Cornino",
    "07_Forgaria_Cornino", "08_San_Rocco",        "09_Buia",
    "10_Buia",             "11_Forgaria_Cornino", "12_Forgaria_Cornino",
    "13_San_Rocco",        "14_San_Rocco",        "15_Buia",
    "16_Patti",            "17_Patti",            "18_Naso",
    "19_Naso",             "20_Cascia",           "21_Bagnoli_Irpino",
    "22_Bagnoli",          "23_Mercato_S_Severino", "24_Mercato_S_Severino",
    "25_Calitri",          "26_Calitri",          "27_Rionero_In_Vulture",
    "28_Rionero_In_Vulture", "29_Bisaccia",       "30_Bisaccia",
};

std::filesystem::path cartella_propria(const std::filesystem::path& cartella_programma)
{
    std::error_code errore;
    const std::filesystem::path installata = cartella_programma.parent_path() / "share" / "ondalia";
    if (!std::filesystem::exists(cartella_programma / "help.rtf", errore) &&
        std::filesystem::is_directory(installata, errore))
        return installata;
    return cartella_programma;
}

std::filesystem::path cartella_dati(const std::filesystem::path& cartella_programma)
{
    const char* dati = std::getenv("ONDALIA_DATI");
    if (dati && *dati)
        return dati;
    return cartella_propria(cartella_programma);
}

namespace {

// ASCII letters only, whatever the locale: under tr_TR, tolower('I') is not 'i'.
char minuscola(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool uguali_senza_maiuscole(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return minuscola(x) == minuscola(y); });
}

} // namespace

std::string percorso_fisso(std::string_view fisso, const std::filesystem::path& cartella_programma)
{
    const std::size_t separatore = fisso.find_last_of("\\/:");
    const std::string nome(separatore == std::string_view::npos ? fisso : fisso.substr(separatore + 1));
    const std::filesystem::path cartella = cartella_dati(cartella_programma);
    const std::filesystem::path esatto = cartella / nome;
    std::error_code errore;
    if (std::filesystem::exists(esatto, errore))
        return esatto.string();
    for (const auto& voce : std::filesystem::directory_iterator(cartella, errore)) {
        if (uguali_senza_maiuscole(voce.path().filename().string(), nome))
            return voce.path().string();
    }
    return esatto.string();
}

std::optional<std::string_view> voce_elenco(std::string_view nome)
{
    for (std::string_view voce : elenco_registrazioni)
        if (uguali_senza_maiuscole(voce, nome))
            return voce;
    return std::nullopt;
}

std::string percorso_registrazione(const std::filesystem::path& cartella_programma,
                                   std::string_view voce)
{
    std::string percorso = cartella_propria(cartella_programma).string();
    if (percorso.empty() || percorso.back() != '/')
        percorso += '/';
    return percorso + std::string(voce);
}
