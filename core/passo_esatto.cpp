#include "core/passo_esatto.h"

#include <array>
#include <cmath>
#include <limits>

// The step is the exponential of the augmented system (y, v, f, f') over h, taken
// by scaling and squaring with a Taylor core. One formula serves every damping and
// k_m = 0, where the closed forms (Nigam–Jennings) divide by ω or ω_d and need a
// case for each regime; and the Taylor sum builds each coefficient from its leading
// term up, so no digits are lost by cancellation when ω·h is small, where the closed
// forms subtract nearly equal terms (1 − cos ωh, ωh − sin ωh).
//
// The state is made dimensionless with τ = t/h: (y, h·v, h²·f, h²·(f1 − f0)). Then
// the matrix holds only a = k_m·h² and b = c_m·h besides ones, and its entries are
// all of one size.

namespace {

using matrice = std::array<std::array<double, 4>, 4>;

matrice prodotto(const matrice& p, const matrice& q)
{
    matrice r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int l = 0; l < 4; ++l)
                s += p[i][l] * q[l][j];
            r[i][j] = s;
        }
    return r;
}

// exp(N) for N = [[0,1,0,0],[−a,−b,1,0],[0,0,0,1],[0,0,0,0]].
matrice esponenziale(double a, double b)
{
    // 1-norm of N; scaled below 1, 18 Taylor terms leave less than 1/19! ≈ 8e-18.
    const double norma = std::fmax(a, 1.0 + b);
    int s = 0;
    std::frexp(norma, &s);
    if (s < 0)
        s = 0;
    const double scala = std::ldexp(1.0, -s);
    matrice n{};
    n[0][1] = scala;
    n[1][0] = -a * scala;
    n[1][1] = -b * scala;
    n[1][2] = scala;
    n[2][3] = scala;

    // Horner: I + N(I + N/2(I + N/3(... (I + N/18)))).
    constexpr int termini = 18;
    matrice e{};
    for (int i = 0; i < 4; ++i)
        e[i][i] = 1.0;
    for (int j = termini; j >= 1; --j) {
        e = prodotto(n, e);
        for (auto& riga : e)
            for (double& x : riga)
                x /= j;
        for (int i = 0; i < 4; ++i)
            e[i][i] += 1.0;
    }
    for (int i = 0; i < s; ++i)
        e = prodotto(e, e);
    return e;
}

} // namespace

passo_esatto coefficienti_passo_esatto(double k_m, double c_m, double h)
{
    const double a = k_m * h * h;
    const double b = c_m * h;
    if (!(k_m >= 0.0 && c_m >= 0.0 && h >= 0.0 && std::isfinite(a) && std::isfinite(b) &&
          std::isfinite(h))) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan, nan, nan};
    }
    if (h == 0.0)
        return {1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    const matrice x = esponenziale(a, b);
    const double h2 = h * h;
    passo_esatto p{};
    p.yy = x[0][0];
    p.yv = h * x[0][1];
    p.fy0 = h2 * (x[0][2] - x[0][3]);
    p.fy1 = h2 * x[0][3];
    p.vy = x[1][0] / h;
    p.vv = x[1][1];
    p.fv0 = h * (x[1][2] - x[1][3]);
    p.fv1 = h * x[1][3];
    return p;
}
