#include "core/numeri.h"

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

} // namespace

std::size_t lunghezza_numero(std::string_view t)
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
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        const std::size_t fine_esponente = salta_cifre(t, j);
        if (fine_esponente > j)
            i = fine_esponente;
    }
    return i;
}

std::optional<double> converti_numero(std::string_view testo)
{
    const std::size_t primo = testo.find_first_not_of(' ');
    if (primo == std::string_view::npos)
        return 0.0;
    testo.remove_prefix(primo);
    if (lunghezza_numero(testo) != testo.size())
        return std::nullopt;
    // from_chars takes no '+' and does the correctly rounded conversion.
    const bool piu = testo.front() == '+';
    if (piu)
        testo.remove_prefix(1);
    double valore = 0.0;
    const auto esito = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (esito.ec != std::errc{} || !std::isfinite(valore))
        return std::nullopt;
    return valore;
}
