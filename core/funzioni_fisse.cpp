#include "core/funzioni_fisse.h"

#include <cmath>
#include <limits>

namespace {

// A number as the unevaluated sum hi + lo, |lo| <= half an ulp of hi
// (Dekker 1971; Hida, Li and Bailey's double-double).
struct doppio {
    double hi = 0.0, lo = 0.0;
};

doppio somma(double a, double b)
{
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

// For |a| >= |b|.
doppio normalizza(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's split into halves of 26 bits, whose products are exact.
doppio metà(double x)
{
    constexpr double divisore = 134217729.0;  // 2^27 + 1
    const double c = divisore * x;
    const double alta = c - (c - x);
    return {alta, x - alta};
}

doppio prodotto(double a, double b)
{
    const doppio x = metà(a), y = metà(b);
    const double p = a * b;
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

doppio operator+(doppio a, doppio b)
{
    const doppio s = somma(a.hi, b.hi);
    return normalizza(s.hi, s.lo + (a.lo + b.lo));
}

doppio operator-(doppio a) { return {-a.hi, -a.lo}; }
doppio operator-(doppio a, doppio b) { return a + -b; }

doppio operator*(doppio a, doppio b)
{
    const doppio p = prodotto(a.hi, b.hi);
    return normalizza(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

doppio operator/(doppio a, doppio b)
{
    const double q1 = a.hi / b.hi;
    const doppio r1 = a - b * doppio{q1};
    const double q2 = r1.hi / b.hi;
    const doppio r2 = r1 - b * doppio{q2};
    return normalizza(q1, q2) + doppio{r2.hi / b.hi};
}

doppio per_2_alla(doppio a, int e) { return {std::ldexp(a.hi, e), std::ldexp(a.lo, e)}; }

doppio radice(doppio a)
{
    if (!(a.hi > 0.0))
        return {0.0};
    const double s = std::sqrt(a.hi);
    return doppio{s} + per_2_alla((a - prodotto(s, s)) / doppio{s}, -1);
}

// The constants to 106 bits and more, from mpmath at 300 bits.
constexpr double ln2[] = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56, 0x1.7b57a079a1934p-111};
constexpr double mezzo_pi[] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110};
constexpr doppio pi_doppio{0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr doppio mezzo_pi_doppio{mezzo_pi[0], mezzo_pi[1]};

// k·c for a constant in three parts, to about 2^-150 of k·c.
doppio multiplo(double k, const double (&c)[3])
{
    return prodotto(k, c[0]) + prodotto(k, c[1]) + doppio{k * c[2]};
}

// e^r for |r| <= 0.35: Taylor on r/1024, then ten squarings of 1 + e.
doppio esponenziale_ridotto(doppio r)
{
    constexpr int dimezzamenti = 10;
    const doppio x = per_2_alla(r, -dimezzamenti);
    doppio e{0.0};  // e^x − 1, by Horner: x(1 + x/2(1 + x/3(...)))
    for (int n = 9; n >= 1; --n)
        e = x * (doppio{1.0} + e) / doppio{static_cast<double>(n)};
    for (int i = 0; i < dimezzamenti; ++i)
        e = per_2_alla(e, 1) + e * e;  // (1 + e)² − 1
    return doppio{1.0} + e;
}

double esponenziale_di(doppio x)
{
    if (std::isnan(x.hi))
        return x.hi;
    if (x.hi > 709.79)
        return std::numeric_limits<double>::infinity();
    if (x.hi < -745.2)
        return 0.0;
    const double k = std::round(x.hi / ln2[0]);
    const doppio e = esponenziale_ridotto(x - multiplo(k, ln2));
    // Two steps, so that 2^k stays a normal number for k down to −1075.
    const int mezzo = static_cast<int>(k) / 2;
    return std::ldexp(std::ldexp(e.hi, mezzo), static_cast<int>(k) - mezzo);
}

// ln(1 + t) for |t| < 2^-10 by its series to t^11: near 1 the Newton step
// below would keep only the digits of 1 + t.
doppio logaritmo_vicino_a_1(doppio t)
{
    doppio s{0.0};  // t(1 − t(1/2 − t(1/3 − ...)))
    for (int n = 11; n >= 2; --n)
        s = t * (doppio{1.0 / n} - s);
    return t * (doppio{1.0} - s);
}

// ln a for a > 0, finite: a guess from the series of atanh, then one Newton
// step on e^y = a carried in pairs of doubles.
doppio logaritmo_di(doppio a)
{
    const doppio vicino = a - doppio{1.0};
    if (std::fabs(vicino.hi) < 0x1p-10)
        return logaritmo_vicino_a_1(vicino);
    int e = 0;
    double m = std::frexp(a.hi, &e);
    if (m < 0.70710678118654752) {
        m *= 2.0;
        --e;
    }
    const doppio mantissa = per_2_alla(a, -e);
    const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
    double serie = 0.0;
    for (int n = 25; n >= 3; n -= 2)
        serie = s2 * (1.0 / n + serie);
    const double y0 = 2.0 * s * (1.0 + serie);
    const doppio t = mantissa * esponenziale_ridotto(doppio{-y0}) - doppio{1.0};
    const doppio y = doppio{y0} + t - per_2_alla(t * t, -1);
    return y + multiplo(static_cast<double>(e), ln2);
}

double logaritmo_speciale(double x)
{
    if (x == 0.0)
        return -std::numeric_limits<double>::infinity();
    if (x < 0.0 || std::isnan(x))
        return std::numeric_limits<double>::quiet_NaN();
    return x;  // +inf
}

// sin r and cos r for |r| <= π/4 + a little, by Taylor to r^27 and r^26.
doppio seno_ridotto(doppio r)
{
    const doppio r2 = r * r;
    doppio s{1.0};
    for (int n = 26; n >= 2; n -= 2)
        s = doppio{1.0} - r2 * s / doppio{static_cast<double>(n * (n + 1))};
    return r * s;
}

doppio coseno_ridotto(doppio r)
{
    const doppio r2 = r * r;
    doppio c{1.0};
    for (int n = 26; n >= 2; n -= 2)
        c = doppio{1.0} - r2 * c / doppio{static_cast<double>(n * (n - 1))};
    return c;
}

// sin x (seno) or cos x: x = k·π/2 + r.
double circolare(double x, bool seno)
{
    if (!std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    const double k = std::round(x / mezzo_pi[0]);
    const doppio r = doppio{x} - multiplo(k, mezzo_pi);
    const long quarto = (static_cast<long>(std::fmod(k, 4.0)) + (seno ? 4 : 5)) % 4;
    switch (quarto) {
    case 0: return seno_ridotto(r).hi;
    case 1: return coseno_ridotto(r).hi;
    case 2: return -seno_ridotto(r).hi;
    default: return -coseno_ridotto(r).hi;
    }
}

// atan q for |q| <= 1: a guess by halving the argument three times and a
// series, then one Newton step on tan y = q carried in pairs of doubles.
doppio arcotangente_ridotta(doppio q)
{
    double x = q.hi;
    for (int i = 0; i < 3; ++i)
        x = x / (1.0 + std::sqrt(1.0 + x * x));
    const double x2 = x * x;
    double serie = 0.0;
    for (int n = 17; n >= 3; n -= 2)
        serie = x2 * ((n % 4 == 1 ? 1.0 : -1.0) / n + serie);
    const double y0 = 8.0 * x * (1.0 + serie);
    const doppio t = seno_ridotto(doppio{y0}) / coseno_ridotto(doppio{y0});
    return doppio{y0} + (q - t) / (doppio{1.0} + q * t);
}

} // namespace

double esponenziale(double x) { return esponenziale_di(doppio{x}); }

double logaritmo(double x)
{
    if (!(x > 0.0 && x < std::numeric_limits<double>::infinity()))
        return logaritmo_speciale(x);
    return logaritmo_di(doppio{x}).hi;
}

double logaritmo_1_piu(double x)
{
    if (!(x > -1.0 && x < std::numeric_limits<double>::infinity()))
        return logaritmo_speciale(1.0 + x);
    return logaritmo_di(somma(1.0, x)).hi;
}

double potenza(double x, double y)
{
    if (y == 0.0)
        return 1.0;
    if (x == 0.0)
        return y > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    if (!(x > 0.0 && x < std::numeric_limits<double>::infinity()))
        return x > 0.0 ? (y > 0.0 ? x : 0.0) : std::numeric_limits<double>::quiet_NaN();
    return esponenziale_di(logaritmo_di(doppio{x}) * doppio{y});
}

double seno(double x) { return x == 0.0 ? x : circolare(x, true); }
double coseno(double x) { return circolare(x, false); }

double arcoseno(double x)
{
    if (!(std::fabs(x) <= 1.0))
        return std::numeric_limits<double>::quiet_NaN();
    // asin x = atan(x / √(1 − x²)), the root taken from (1 − x)(1 + x) exactly.
    const doppio coseno_alfa = radice(somma(1.0, -x) * somma(1.0, x));
    if (std::fabs(x) <= coseno_alfa.hi)
        return arcotangente_ridotta(doppio{x} / coseno_alfa).hi;
    const doppio resto = arcotangente_ridotta(coseno_alfa / doppio{x});
    return (x > 0.0 ? mezzo_pi_doppio - resto : -mezzo_pi_doppio - resto).hi;
}

double arcotangente2(double y, double x)
{
    if (std::isnan(x) || std::isnan(y))
        return std::numeric_limits<double>::quiet_NaN();
    if (y == 0.0)
        return std::signbit(x) ? std::copysign(pi_doppio.hi, y) : y;
    if (std::fabs(y) <= std::fabs(x)) {
        const doppio a = arcotangente_ridotta(doppio{y} / doppio{x});
        if (x > 0.0)
            return a.hi;
        return (y > 0.0 ? a + pi_doppio : a - pi_doppio).hi;
    }
    const doppio a = arcotangente_ridotta(doppio{x} / doppio{y});
    return (y > 0.0 ? mezzo_pi_doppio - a : -mezzo_pi_doppio - a).hi;
}

double ipotenusa(double x, double y)
{
    x = std::fabs(x);
    y = std::fabs(y);
    if (std::isinf(x) || std::isinf(y))
        return std::numeric_limits<double>::infinity();
    const double grande = std::fmax(x, y);
    if (!(grande > 0.0))
        return grande + std::fmin(x, y);  // 0, or NaN
    // Scaled by a power of two near the larger, so the squares neither overflow nor underflow.
    int e = 0;
    std::frexp(grande, &e);
    const double a = std::ldexp(x, -e), b = std::ldexp(y, -e);
    return std::ldexp(radice(prodotto(a, a) + prodotto(b, b)).hi, e);
}
