#include "registrazione.h"

#include "core/numeri.h"
#include "stato_ondalia.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>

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

namespace {

constexpr int campi_per_riga = 6;
constexpr std::size_t larghezza_campo = 6;

// The field of six characters at 0-based offset, cut short by the line's end.
double leggi_campo(std::string_view riga, std::size_t inizio)
{
    if (inizio >= riga.size())
        return 0.0;
    return converti_numero(riga.substr(inizio, larghezza_campo)).value_or(0.0);
}

// A folder opens here like a file and fails only at the first read.
bool e_cartella(std::FILE* file)
{
    struct stat dati {};
    return fstat(fileno(file), &dati) == 0 && S_ISDIR(dati.st_mode);
}

struct chiudi_file {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The line buffer of getline, freed however the reading ends.
struct riga_letta {
    char* dati = nullptr;
    std::size_t capacita = 0;
    riga_letta() = default;
    riga_letta(const riga_letta&) = delete;
    riga_letta& operator=(const riga_letta&) = delete;
    ~riga_letta() { std::free(dati); }
};

std::string messaggio(const char* azione, const std::string& percorso, int numero)
{
    return std::string("Impossibile ") + azione + " il file \"" + percorso + "\": " +
           testo_errore_sistema(numero) + ".";
}

// Opens a file for reading; a folder is refused before anything is read.
std::unique_ptr<std::FILE, chiudi_file> apri_in_lettura(const std::string& percorso)
{
    std::unique_ptr<std::FILE, chiudi_file> file(std::fopen(percorso.c_str(), "rb"));
    if (!file)
        throw errore_lettura(messaggio("aprire", percorso, errno));
    if (e_cartella(file.get()))
        throw errore_lettura(messaggio("aprire", percorso, EISDIR));
    return file;
}

// Stores the six samples of one data line; false when the buffers are full.
bool memorizza_riga(std::string_view riga)
{
    auto& u = unit_ondalia;
    for (int k = 0; k < campi_per_riga; ++k) {
        if (u.num_punti >= capacita_serie)
            return false;
        const std::size_t inizio = static_cast<std::size_t>(k) * 2 * larghezza_campo;
        const int n = u.num_punti + 1;
        u.tempo[n] = leggi_campo(riga, inizio);
        u.acc_suolo[n] = leggi_campo(riga, inizio + larghezza_campo);
        u.num_punti = static_cast<std::uint16_t>(n);
    }
    return true;
}

} // namespace

std::uint16_t pagine_per(std::uint16_t num_punti)
{
    return static_cast<std::uint16_t>(num_punti / 1000 + 1);
}

esito_lettura leggi_accelerogramma(const std::string& percorso)
{
    const auto file = apri_in_lettura(percorso);

    auto& u = unit_ondalia;
    u.num_punti = 0;
    esito_lettura esito;
    riga_letta buffer;
    int righe = 0;
    for (;;) {
        errno = 0;
        const ssize_t letti = getline(&buffer.dati, &buffer.capacita, file.get());
        if (letti < 0) {
            if (std::ferror(file.get()))
                throw errore_lettura(messaggio("leggere", percorso, errno));
            break;
        }
        std::string_view riga(buffer.dati, static_cast<std::size_t>(letti));
        if (!riga.empty() && riga.back() == '\n')
            riga.remove_suffix(1);
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        if (++righe <= 2)
            continue;
        if (!memorizza_riga(riga)) {
            esito.troncato = true;
            break;
        }
    }
    u.num_pagine = pagine_per(u.num_punti);
    return esito;
}

std::string avviso_troncato(const std::string& percorso)
{
    const std::string capacita = std::to_string(capacita_serie);
    return "La registrazione \"" + percorso + "\" ha più di " + capacita +
           " campioni: sono stati letti solo i primi " + capacita + ".";
}

std::string leggi_file(const std::string& percorso)
{
    const auto file = apri_in_lettura(percorso);
    std::string contenuto;
    char blocco[65536];
    std::size_t letti = 0;
    while ((letti = std::fread(blocco, 1, sizeof blocco, file.get())) > 0)
        contenuto.append(blocco, letti);
    if (std::ferror(file.get()))
        throw errore_lettura(messaggio("leggere", percorso, errno));
    return contenuto;
}

std::filesystem::path cartella_dati(const std::filesystem::path& cartella_programma)
{
    const char* dati = std::getenv("ONDALIA_DATI");
    if (dati && *dati)
        return dati;
    return cartella_programma;
}

namespace {

bool uguali_senza_maiuscole(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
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
    std::string percorso = cartella_programma.string();
    if (percorso.empty() || percorso.back() != '/')
        percorso += '/';
    return percorso + std::string(voce);
}

std::string testo_errore_sistema(int numero)
{
    switch (numero) {
    case ENOENT: return "il file non esiste";
    case EACCES:
    case EPERM: return "accesso negato";
    case EISDIR: return "è una cartella, non un file";
    case ENOTDIR: return "una parte del percorso non è una cartella";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EIO: return "errore di lettura del disco";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case ENOMEM: return "memoria insufficiente";
    default: return std::string("errore di sistema ") + std::to_string(numero) + " (" +
                    std::strerror(numero) + ")";
    }
}
