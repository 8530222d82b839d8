#include "core/formato.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// True when v lies exactly halfway between two multiples of 10^-d. Writing
// v = M * 2^E with M odd, v * 10^d = M * 5^d * 2^(E + d); its fractional part
// is one half exactly when E + d = -1.
bool e_meta_esatta(double v, int d)
{
    if (v == 0.0 || !std::isfinite(v))
        return false;
    int esponente = 0;
    const double mantissa = std::frexp(std::fabs(v), &esponente);
    auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int e = esponente - 53;
    const int zeri = std::countr_zero(m);
    e += zeri;
    return e + d == -1;
}

void aggiungi_allineato(std::string& testo, std::string_view parte, int w)
{
    if (static_cast<int>(parte.size()) < w)
        testo.append(static_cast<std::size_t>(w) - parte.size(), ' ');
    testo += parte;
}

} // namespace

void aggiungi_fisso(std::string& testo, double v, int w, int d)
{
    if (!std::isfinite(v)) {
        aggiungi_allineato(testo, std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "+Inf"), w);
        return;
    }
    double modulo = std::fabs(v);
    // A tie is nudged one ulp outward so that correct rounding goes away from zero.
    if (e_meta_esatta(modulo, d))
        modulo = std::nextafter(modulo, std::numeric_limits<double>::infinity());
    char cifre[400];
    char* inizio = cifre + 1;
    const auto esito = std::to_chars(inizio, cifre + sizeof cifre, modulo, std::chars_format::fixed, d);
    if (v < 0.0)
        *--inizio = '-';
    aggiungi_allineato(testo, std::string_view(inizio, static_cast<std::size_t>(esito.ptr - inizio)), w);
}

std::string formato_fisso(double v, int w, int d)
{
    std::string testo;
    aggiungi_fisso(testo, v, w, d);
    return testo;
}

std::string formato_intero(long long v, int w)
{
    std::string testo;
    aggiungi_allineato(testo, std::to_string(v), w);
    return testo;
}
