#include "core/formato.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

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

std::string allinea_destra(std::string testo, int w)
{
    if (static_cast<int>(testo.size()) < w)
        testo.insert(0, static_cast<std::size_t>(w) - testo.size(), ' ');
    return testo;
}

} // namespace

std::string formato_fisso(double v, int w, int d)
{
    if (!std::isfinite(v))
        return allinea_destra(std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "+Inf"), w);
    const bool negativo = v < 0.0;
    double modulo = std::fabs(v);
    // A tie is nudged one ulp outward so that correct rounding goes away from zero.
    if (e_meta_esatta(modulo, d))
        modulo = std::nextafter(modulo, std::numeric_limits<double>::infinity());
    char cifre[400];
    const auto esito = std::to_chars(cifre, cifre + sizeof cifre, modulo, std::chars_format::fixed, d);
    std::string testo(cifre, esito.ptr);
    if (negativo)
        testo.insert(0, 1, '-');
    return allinea_destra(std::move(testo), w);
}

std::string formato_intero(long long v, int w)
{
    return allinea_destra(std::to_string(v), w);
}
