#include "core/numeri.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool e_cifra(char c) { return c >= '0' && c <= '9'; }

std::size_t salta_cifre(std::string_view t, std::size_t i)
{
    while (i < t.size() && e_cifra(t[i]))
        ++i;
    return i;
}

bool apre_esponente(char c, esponente lettere)
{
    return c == 'E' || c == 'e' || (lettere == esponente::e_o_d && (c == 'D' || c == 'd'));
}

// The power of ten of the first significant digit of a number of the grammar, without
// its sign: below 0 for a number under 1. Only its sign matters, to tell a number too
// small for a double from one too large.
long long ordine_di_grandezza(std::string_view t, esponente lettere)
{
    const auto lettera = std::ranges::find_if(t, [lettere](char c) { return apre_esponente(c, lettere); });
    const std::size_t fine_mantissa = static_cast<std::size_t>(lettera - t.begin());
    long long ordine = 0;
    if (fine_mantissa < t.size()) {
        std::string_view esponente_testo = t.substr(fine_mantissa + 1);
        const bool negativo = esponente_testo.front() == '-';
        if (esponente_testo.front() == '+' || negativo)
            esponente_testo.remove_prefix(1);
        // Beyond a billion the exponent's size no longer matters, only its sign.
        long long valore = 0;
        if (std::from_chars(esponente_testo.data(), esponente_testo.data() + esponente_testo.size(), valore).ec !=
            std::errc{})
            valore = 1'000'000'000;
        ordine = negativo ? -std::min(valore, 1'000'000'000LL) : std::min(valore, 1'000'000'000LL);
    }
    const std::string_view mantissa = t.substr(0, fine_mantissa);
    const std::size_t punto = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t prima_cifra = mantissa.find_first_not_of("0.");
    if (prima_cifra == std::string_view::npos)
        return ordine;
    if (prima_cifra < punto)
        return ordine + static_cast<long long>(punto - prima_cifra);
    return ordine - static_cast<long long>(prima_cifra - punto);
}

} // namespace

std::size_t lunghezza_numero(std::string_view t, esponente lettere)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    const std::size_t inizio_intero = i;
    i = salta_cifre(t, i);
    bool cifre = i > inizio_intero;
    if (i < t.size() && t[i] == '.') {
        const std::size_t inizio_frazione = ++i;
        i = salta_cifre(t, i);
        cifre = cifre || i > inizio_frazione;
    }
    if (!cifre)
        return 0;
    // An exponent counts only with its digits.
    if (i < t.size() && apre_esponente(t[i], lettere)) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        const std::size_t fine_esponente = salta_cifre(t, j);
        if (fine_esponente > j)
            i = fine_esponente;
    }
    return i;
}

std::optional<double> converti_numero(std::string_view testo, esponente lettere)
{
    const std::size_t primo = testo.find_first_not_of(' ');
    if (primo == std::string_view::npos)
        return 0.0;
    testo.remove_prefix(primo);
    if (lunghezza_numero(testo, lettere) != testo.size())
        return std::nullopt;
    // from_chars takes no '+' and does the correctly rounded conversion.
    const bool piu = testo.front() == '+', meno = testo.front() == '-';
    if (piu)
        testo.remove_prefix(1);
    std::string con_la_e;
    if (lettere == esponente::e_o_d && testo.find_first_of("Dd") != std::string_view::npos) {
        con_la_e = testo;
        std::ranges::replace_if(con_la_e, [](char c) { return c == 'D' || c == 'd'; }, 'E');
        testo = con_la_e;
    }
    double valore = 0.0;
    const auto esito = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (esito.ec == std::errc::result_out_of_range && ordine_di_grandezza(testo.substr(meno ? 1 : 0), lettere) < 0)
        return meno ? -0.0 : 0.0;
    if (esito.ec != std::errc{} || !std::isfinite(valore))
        return std::nullopt;
    return valore;
}
