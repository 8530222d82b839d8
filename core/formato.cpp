#include "core/formato.h"

#include <algorithm>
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

std::string testo_numero(double v)
{
    char buffer[32];
    const auto esito = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, esito.ptr);
}

std::string testo_numero_in_cella(double v)
{
    if (!(std::fabs(v) >= 1e-6 && std::fabs(v) < 1e15))
        return testo_numero(v);
    char buffer[48];
    const auto esito = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return std::string(buffer, esito.ptr);
}

std::string cifre_significative(double v, int n)
{
    char cifre[64];
    const auto esito = std::to_chars(cifre, cifre + sizeof cifre, v, std::chars_format::general, n);
    return std::string(cifre, esito.ptr);
}

std::string fisso_senza_zeri(double v, int d)
{
    std::string testo = formato_fisso(v, 0, d);
    if (testo.find('.') != std::string::npos) {
        while (testo.back() == '0')
            testo.pop_back();
        if (testo.back() == '.')
            testo.pop_back();
    }
    return testo;
}

namespace {

std::string scritto(double v, std::chars_format modo, int decimali)
{
    char testo[64];
    const auto fine = std::to_chars(testo, testo + sizeof testo, v, modo, decimali).ptr;
    return std::string(testo, fine);
}

} // namespace

std::string tre_cifre(double v)
{
    if (std::isnan(v))
        return "indefinito";
    if (std::isinf(v))
        return v > 0 ? "infinito" : "-infinito";
    if (v == 0.0)
        return "0";
    const std::string esponenziale = scritto(v, std::chars_format::scientific, 2);
    const char* e = esponenziale.data() + esponenziale.find('e') + 1;
    int esponente = 0;
    std::from_chars(*e == '+' ? e + 1 : e, esponenziale.data() + esponenziale.size(), esponente);
    if (esponente < -4 || esponente >= 7)
        return esponenziale;
    return scritto(v, std::chars_format::fixed, std::max(0, 2 - esponente));
}
