// Any text as a field of a recording or as the three cells of the grid.
#include "core/calcolo.h"
#include "controllo.h"
#include "core/numeri.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

namespace {

// std::regex recurses once a character: longer texts are only converted.
constexpr std::size_t lunghezza_confrontata = 64;

// The number grammar written once more, as a pattern.
bool secondo_la_grammatica(const std::string& testo)
{
    static const std::regex numero(R"( *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    return std::regex_match(testo, numero);
}

void controlla_conversione(std::string_view testo)
{
    const auto valore = converti_numero(testo);
    controlla(!valore || std::isfinite(*valore), "un valore non finito");
    if (testo.find_first_not_of(' ') == std::string_view::npos) {
        controlla(valore && *valore == 0.0, "blank o niente non danno 0");
        return;
    }
    if (testo.size() > lunghezza_confrontata)
        return;
    const std::string copia(testo);
    const bool valido = secondo_la_grammatica(copia);
    controlla(valido || !valore, "un testo fuori dalla grammatica ha un valore");
    if (!valido)
        return;
    // strtod reads a superset of the grammar and rounds correctly too.
    errno = 0;
    const double atteso = std::strtod(copia.c_str(), nullptr);
    if (valore)
        controlla(std::bit_cast<std::uint64_t>(*valore) == std::bit_cast<std::uint64_t>(atteso),
                  "il valore non è quello arrotondato correttamente");
    else
        controlla(errno == ERANGE && (atteso == 0.0 || std::isinf(atteso)),
                  "un numero rappresentabile senza valore");
}

// The grid's three cells, separated by line ends in the input.
void controlla_parametri(std::string_view testo)
{
    std::string_view celle[3];
    for (auto& cella : celle) {
        const auto fine = testo.find('\n');
        cella = testo.substr(0, fine);
        testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);
    }
    const auto letti = leggi_parametri(celle[0], celle[1], celle[2]);
    controlla(letti.valori.has_value() == letti.messaggio.empty(),
              "valori e messaggio insieme, o nessuno dei due");
    if (!letti.valori)
        return;
    const parametri& p = *letti.valori;
    controlla(p.massa > 0.0 && p.costante_elastica >= 0.0 && p.costante_viscosa >= 0.0,
              "parametri accettati fuori dai limiti");
    controlla(std::isfinite(p.massa) && std::isfinite(p.costante_elastica) &&
                  std::isfinite(p.costante_viscosa),
              "parametri accettati non finiti");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    controlla_conversione(testo);
    controlla_parametri(testo);
    return 0;
}
