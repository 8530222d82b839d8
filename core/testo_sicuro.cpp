#include "core/testo_sicuro.h"

#include <cstdint>

namespace {

void come_byte(std::string& uscita, std::string_view byte)
{
    constexpr std::string_view cifre = "0123456789abcdef";
    for (char c : byte) {
        const auto b = static_cast<std::uint8_t>(c);
        uscita += "\\x";
        uscita += cifre[b >> 4];
        uscita += cifre[b & 0x0f];
    }
}

bool di_seguito(std::string_view testo, std::size_t i)
{
    return i < testo.size() && (static_cast<std::uint8_t>(testo[i]) & 0xc0) == 0x80;
}

// Bytes of the valid UTF-8 sequence at i, 0 when there is none: no overlong
// forms, no surrogates, nothing past U+10FFFF.
std::size_t lunghezza_utf8(std::string_view testo, std::size_t i)
{
    const auto b = static_cast<std::uint8_t>(testo[i]);
    const auto secondo = [&](std::uint8_t minimo, std::uint8_t massimo) {
        if (i + 1 >= testo.size())
            return false;
        const auto s = static_cast<std::uint8_t>(testo[i + 1]);
        return s >= minimo && s <= massimo;
    };
    std::size_t n = 0;
    if (b >= 0xc2 && b <= 0xdf)
        n = secondo(0x80, 0xbf) ? 2 : 0;
    else if (b == 0xe0)
        n = secondo(0xa0, 0xbf) ? 3 : 0;
    else if (b == 0xed)
        n = secondo(0x80, 0x9f) ? 3 : 0;
    else if (b >= 0xe1 && b <= 0xef)
        n = secondo(0x80, 0xbf) ? 3 : 0;
    else if (b == 0xf0)
        n = secondo(0x90, 0xbf) ? 4 : 0;
    else if (b >= 0xf1 && b <= 0xf3)
        n = secondo(0x80, 0xbf) ? 4 : 0;
    else if (b == 0xf4)
        n = secondo(0x80, 0x8f) ? 4 : 0;
    for (std::size_t k = 2; k < n; ++k)
        if (!di_seguito(testo, i + k))
            return 0;
    return n;
}

} // namespace

std::string senza_controlli(std::string_view testo)
{
    std::string uscita;
    uscita.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size();) {
        const auto b = static_cast<std::uint8_t>(testo[i]);
        if (b == '\n' || b == '\r' || b == '\t') {
            uscita += b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t";
            ++i;
        } else if (b < 0x20 || b == 0x7f) {
            come_byte(uscita, testo.substr(i, 1));
            ++i;
        } else if (b < 0x80) {
            uscita += testo[i];
            ++i;
        } else {
            const std::size_t n = lunghezza_utf8(testo, i);
            // U+0080 to U+009F: C2 80 to C2 9F.
            const bool c1 = n == 2 && b == 0xc2 && static_cast<std::uint8_t>(testo[i + 1]) < 0xa0;
            if (n == 0 || c1)
                come_byte(uscita, testo.substr(i, n == 0 ? 1 : n));
            else
                uscita += testo.substr(i, n);
            i += n == 0 ? 1 : n;
        }
    }
    return uscita;
}
