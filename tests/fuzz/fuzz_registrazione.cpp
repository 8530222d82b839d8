// Any bytes as a recording file, read back against the fixed-column rule.
#include "controllo.h"
#include "core/numeri.h"
#include "core/registrazione.h"
#include "finestre/stato_ondalia.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// The session the records are loaded into.
sessione sessione_prova;

std::string percorso_file;

void scrivi_file(const std::uint8_t* dati, std::size_t n)
{
    std::FILE* f = std::fopen(percorso_file.c_str(), "wb");
    controlla(f != nullptr, "il file di prova non si crea");
    controlla(std::fwrite(dati, 1, n, f) == n, "il file di prova non si scrive");
    std::fclose(f);
}

// The lines a text reader sees: split at LF, CR LF or a CR alone, and a last piece
// without an end is a line as well.
std::vector<std::string_view> righe_del_testo(std::string_view testo)
{
    std::vector<std::string_view> righe;
    while (!testo.empty()) {
        const std::size_t fine = std::min(testo.find_first_of("\r\n"), testo.size());
        righe.push_back(testo.substr(0, fine));
        const bool cr_lf = testo.substr(fine).starts_with("\r\n");
        testo.remove_prefix(std::min(testo.size(), fine + (cr_lf ? 2 : 1)));
    }
    return righe;
}

// Fixed columns take the bytes when the two header lines hold no NUL and, on each data
// line the reader reaches before the 5000th sample, every field of six characters in
// the first 72 columns is blank or wholly a number.
bool colonne_fisse_accettate(const std::vector<std::string_view>& righe)
{
    for (std::size_t r = 0; r < std::min<std::size_t>(2, righe.size()); ++r)
        if (righe[r].find('\0') != std::string_view::npos)
            return false;
    for (std::size_t r = 2; r < righe.size(); ++r) {
        bool un_numero = righe[r].find_first_not_of(" \t") == std::string_view::npos;
        bool tutti_numeri = true;
        for (std::size_t inizio = 0; inizio < 72 && inizio < righe[r].size(); inizio += 6) {
            const bool numero = converti_numero(righe[r].substr(inizio, 6)).has_value();
            un_numero = un_numero || numero;
            tutti_numeri = tutti_numeri && numero;
        }
        const bool raggiunta = 6 * (r - 2) < static_cast<std::size_t>(capacita_serie);
        if (!un_numero || (raggiunta && !tutti_numeri))
            return false;
    }
    return true;
}

// Characters da to a (from 1) of the line, as many of them as it holds.
double colonne(std::string_view riga, std::size_t da, std::size_t a)
{
    if (da > riga.size())
        return 0.0;
    return converti_numero(riga.substr(da - 1, std::min(a, riga.size()) - da + 1)).value_or(0.0);
}

bool stessi_bit(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Whatever format takes the bytes, it gives as many times as accelerations,
// or refuses them with errore_lettura.
void controlla_ogni_formato(std::string_view contenuto)
{
    try {
        const registrazione r = leggi_contenuto("fuzz", contenuto);
        controlla(r.tempo.size() == r.acc_suolo.size(), "tempi e accelerazioni in numero diverso");
    } catch (const errore_lettura&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    percorso_file = (std::filesystem::temp_directory_path() /
                     ("ondalia_fuzz_registrazione_" + std::to_string(getpid())))
                        .string();
    std::atexit([] { std::remove(percorso_file.c_str()); });
    unit_ondalia.crea_serie();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    scrivi_file(dati, n);
    auto& u = unit_ondalia;
    u.num_punti = 7;
    u.num_pagine = 3;
    opzioni_lettura colonne_fisse;
    colonne_fisse.formato = "colonne fisse";
    const auto righe = righe_del_testo(std::string_view(reinterpret_cast<const char*>(dati), n));
    std::string esito;
    try {
        esito = leggi_accelerogramma(sessione_prova, percorso_file, colonne_fisse);
    } catch (const errore_lettura&) {
        controlla(!colonne_fisse_accettate(righe), "un file a colonne fisse rifiutato");
        controlla(u.num_punti == 7, "un file rifiutato ha cambiato la registrazione");
        controlla_ogni_formato(std::string_view(reinterpret_cast<const char*>(dati), n));
        return 0;
    }
    controlla(colonne_fisse_accettate(righe), "un file che non è a colonne fisse letto come tale");

    const std::size_t nel_file = righe.size() > 2 ? 6 * (righe.size() - 2) : 0;
    const std::size_t letti = std::min<std::size_t>(nel_file, capacita_serie);
    const auto tempo_del_campione = [&righe](std::size_t i) {
        const std::size_t k = (i - 1) % 6 + 1;
        return colonne(righe[2 + (i - 1) / 6], 12 * k - 11, 12 * k - 6);
    };
    // Samples of time 0 at the end, after a later time, pad a short last line.
    std::size_t attesi = letti;
    while (attesi > 0 && tempo_del_campione(attesi) == 0.0)
        --attesi;
    if (attesi == 0 || !(tempo_del_campione(attesi) > 0.0))
        attesi = letti;
    controlla(u.num_punti == attesi, "numero di campioni diverso da 6 per riga di dati, al più 5000, meno il riempimento");
    // Blank fields past the cap are no samples left out.
    controlla(esito.empty() || nel_file > letti, "avviso di campioni lasciati senza campioni oltre il limite");
    controlla(u.num_pagine == u.num_punti / 1000 + 1, "numero di pagine");
    for (std::size_t i = 1; i <= u.num_punti; ++i) {
        const std::string_view riga = righe[2 + (i - 1) / 6];
        const std::size_t k = (i - 1) % 6 + 1;
        controlla(stessi_bit(u.tempo[i], colonne(riga, 12 * k - 11, 12 * k - 6)),
                  "il tempo non viene dalle sue colonne");
        controlla(stessi_bit(u.acc_suolo[i], colonne(riga, 12 * k - 5, 12 * k)),
                  "l'accelerazione non viene dalle sue colonne");
    }
    controlla_ogni_formato(std::string_view(reinterpret_cast<const char*>(dati), n));
    return 0;
}
