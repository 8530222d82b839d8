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

// The lines a text reader sees: split at LF, one CR before it dropped, and a
// last piece without LF is a line as well.
std::vector<std::string_view> righe_del_testo(std::string_view testo)
{
    std::vector<std::string_view> righe;
    while (!testo.empty()) {
        const std::size_t a_capo = testo.find('\n');
        std::string_view riga = testo.substr(0, a_capo);
        testo.remove_prefix(a_capo == std::string_view::npos ? testo.size() : a_capo + 1);
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        righe.push_back(riga);
    }
    return righe;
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
    const std::string esito = leggi_accelerogramma(sessione_prova, percorso_file, colonne_fisse);

    const auto righe = righe_del_testo(std::string_view(reinterpret_cast<const char*>(dati), n));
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
