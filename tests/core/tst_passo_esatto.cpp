// The exact step against the closed-form motions of the oscillator, worked out in
// long double in the forms that lose no digits when ω·h is small.
#include "core/passo_esatto.h"

#include <QTest>

#include <cmath>
#include <numbers>

namespace {

struct stato {
    long double y, v;
};

constexpr long double due_pi = 2 * std::numbers::pi_v<long double>;

// Free vibration, ξ < 1.
stato libera(long double omega, long double xi, long double y0, long double v0, long double t)
{
    const long double wd = omega * std::sqrt(1 - xi * xi);
    const long double e = std::exp(-xi * omega * t);
    const long double b = (v0 + xi * omega * y0) / wd;
    const long double c = std::cos(wd * t), s = std::sin(wd * t);
    return {e * (y0 * c + b * s), e * (v0 * c - (xi * omega * v0 + omega * omega * y0) / wd * s)};
}

// From rest under a constant f, ξ < 1: f/ω²·[1 − e^{−ξωt}(cos ω_d t + ξω/ω_d sin ω_d t)],
// written so that the terms of order ωt cancel exactly.
stato gradino(long double omega, long double xi, long double f, long double t)
{
    const long double wd = omega * std::sqrt(1 - xi * xi);
    const long double x = xi * omega * t;
    const long double e = std::exp(-x);
    const long double mezzo = std::sin(wd * t / 2);
    const long double r =
        -std::expm1(-x) + e * 2 * mezzo * mezzo - e * xi * omega / wd * std::sin(wd * t);
    return {f / (omega * omega) * r, f / wd * e * std::sin(wd * t)};
}

// From rest under f = s·t, undamped: s/ω³·(ωt − sin ωt).
stato rampa_non_smorzata(long double omega, long double s, long double t)
{
    const long double mezzo = std::sin(omega * t / 2);
    return {s / (omega * omega * omega) * (omega * t - std::sin(omega * t)),
            s / (omega * omega) * 2 * mezzo * mezzo};
}

// Under f = f0 + s·t with damping, ξ < 1: the particular solution (f0 + s·t − c_m·s/k_m)/k_m
// plus the free vibration that makes up the initial state. Only for ω·t near 1.
stato rampa_smorzata(long double omega, long double xi, long double y0, long double v0,
                     long double f0, long double s, long double t)
{
    const long double k = omega * omega, c = 2 * xi * omega;
    const long double yp0 = (f0 - c * s / k) / k;
    const stato h = libera(omega, xi, y0 - yp0, v0 - s / k, t);
    return {h.y + (f0 + s * t - c * s / k) / k, h.v + s / k};
}

// ξ = 1, from (y0, v0) under a constant f.
stato critico(long double omega, long double y0, long double v0, long double f, long double t)
{
    const long double x = omega * t;
    const long double e = std::exp(-x);
    const long double a = v0 + omega * y0;
    return {e * (y0 + a * t) + f / (omega * omega) * (-std::expm1(-x) - x * e),
            e * (v0 - omega * a * t) + f * t * e};
}

// ξ > 1, free.
stato sovrasmorzato(long double omega, long double xi, long double y0, long double v0,
                    long double t)
{
    const long double q = omega * std::sqrt(xi * xi - 1);
    const long double r1 = -xi * omega + q, r2 = -xi * omega - q;
    const long double a = (v0 - r2 * y0) / (r1 - r2), b = y0 - a;
    return {a * std::exp(r1 * t) + b * std::exp(r2 * t),
            a * r1 * std::exp(r1 * t) + b * r2 * std::exp(r2 * t)};
}

// k_m = 0: a mass on a damper c_m under a constant f.
stato smorzatore(long double c, long double y0, long double v0, long double f, long double t)
{
    const long double e1 = std::expm1(-c * t);
    return {y0 - v0 * e1 / c + f / c * (t + e1 / c), v0 * (1 + e1) - f / c * e1};
}

// k_m = 0, c_m = 0: a free mass under f = f0 + s·t.
stato massa_libera(long double y0, long double v0, long double f0, long double s, long double t)
{
    return {y0 + v0 * t + f0 * t * t / 2 + s * t * t * t / 6, v0 + f0 * t + s * t * t / 2};
}

long double omega_di(long double periodo) { return due_pi / periodo; }

} // namespace

class tst_passo_esatto : public QObject {
    Q_OBJECT

private slots:
    void step_matches_closed_form_data();
    void step_matches_closed_form();
    void zero_step_keeps_the_state();
    void two_half_steps_make_one_step();
    void bad_input_gives_nan();
};

void tst_passo_esatto::step_matches_closed_form_data()
{
    QTest::addColumn<double>("k_m");
    QTest::addColumn<double>("c_m");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("v0");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("f1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("v1");

    // Rows in m, s and m/s²; ω and ξ give k_m = ω², c_m = 2ξω.
    const auto riga = [](const char* nome, long double omega, long double xi, long double h,
                         long double y0, long double v0, long double f0, long double f1,
                         stato atteso) {
        QTest::newRow(nome) << double(omega * omega) << double(2 * xi * omega) << double(h)
                            << double(y0) << double(v0) << double(f0) << double(f1)
                            << double(atteso.y) << double(atteso.v);
    };
    // The rows' inputs are rounded to double before the reference uses them.
    const auto d = [](long double x) { return static_cast<long double>(static_cast<double>(x)); };
    // ξ as the row's c_m = 2ξω, rounded to double, gives it back.
    const auto smorzamento = [&](long double xi, long double w) { return d(2 * xi * w) / (2 * w); };

    long double w = d(omega_di(1.0L));
    riga("libera non smorzata, T = 1 s", w, 0, 0.01L, 0.02L, -0.1L, 0, 0,
         libera(w, 0, 0.02L, -0.1L, 0.01L));
    w = d(omega_di(100.0L));
    riga("libera non smorzata, T = 100 s (ω·h = 3e-4)", w, 0, 0.005L, 0.02L, 0.1L, 0, 0,
         libera(w, 0, 0.02L, 0.1L, 0.005L));
    w = d(omega_di(0.5L));
    long double xi = smorzamento(0.05L, w);
    riga("libera smorzata, T = 0.5 s, ξ = 0.05", w, xi, 0.02L, -0.03L, 0.2L, 0, 0,
         libera(w, xi, -0.03L, 0.2L, 0.02L));
    w = d(omega_di(50.0L));
    xi = smorzamento(0.05L, w);
    riga("libera smorzata, T = 50 s (ω·h = 6e-4)", w, xi, 0.005L, 0.01L, -0.05L, 0, 0,
         libera(w, xi, 0.01L, -0.05L, 0.005L));
    w = d(omega_di(0.05L));
    riga("libera, passo lungo (ω·h = 20)", w, 0, 0.16L, 0.01L, 0.3L, 0, 0,
         libera(w, 0, 0.01L, 0.3L, 0.16L));

    w = d(omega_di(1.0L));
    xi = smorzamento(0.05L, w);
    {
        const stato l = libera(w, xi, 0.01L, 0.05L, 0.01L);
        const stato g = gradino(w, xi, 2.0L, 0.01L);
        riga("forza costante con transitorio, ξ = 0.05", w, xi, 0.01L, 0.01L, 0.05L, 2.0L, 2.0L,
             {l.y + g.y, l.v + g.v});
    }
    w = d(omega_di(100.0L));
    xi = smorzamento(0.02L, w);
    riga("forza costante da fermo, T = 100 s, ξ = 0.02", w, xi, 0.005L, 0, 0, 1.5L, 1.5L,
         gradino(w, xi, 1.5L, 0.005L));
    riga("forza costante da fermo, T = 100 s, non smorzata", w, 0, 0.005L, 0, 0, 1.5L, 1.5L,
         gradino(w, 0, 1.5L, 0.005L));

    w = d(omega_di(1.0L));
    riga("forza crescente da fermo, non smorzata", w, 0, 0.01L, 0, 0, 0, 3.0L,
         rampa_non_smorzata(w, 3.0L / 0.01L, 0.01L));
    w = d(omega_di(100.0L));
    riga("forza crescente da fermo, T = 100 s", w, 0, 0.01L, 0, 0, 0, 3.0L,
         rampa_non_smorzata(w, 3.0L / 0.01L, 0.01L));
    w = d(omega_di(0.3L));
    xi = smorzamento(0.1L, w);
    riga("forza lineare smorzata con transitorio", w, xi, 0.02L, 0.004L, -0.02L, 1.0L, -2.0L,
         rampa_smorzata(w, xi, 0.004L, -0.02L, 1.0L, -3.0L / 0.02L, 0.02L));

    w = d(omega_di(1.0L));
    riga("smorzamento critico, libera", w, 1, 0.05L, 0.02L, -0.3L, 0, 0,
         critico(w, 0.02L, -0.3L, 0, 0.05L));
    riga("smorzamento critico, forza costante", w, 1, 0.05L, 0.02L, 0.1L, -4.0L, -4.0L,
         critico(w, 0.02L, 0.1L, -4.0L, 0.05L));
    w = d(omega_di(100.0L));
    riga("smorzamento critico, T = 100 s", w, 1, 0.005L, 0, 0, 2.0L, 2.0L,
         critico(w, 0, 0, 2.0L, 0.005L));
    w = d(omega_di(0.4L));
    xi = smorzamento(2.5L, w);
    riga("sovrasmorzata, ξ = 2.5", w, xi, 0.03L, 0.02L, 0.4L, 0, 0,
         sovrasmorzato(w, xi, 0.02L, 0.4L, 0.03L));

    QTest::newRow("smorzatore puro (k = 0)")
        << 0.0 << 3.0 << 0.01 << 0.01 << 0.2 << 1.5 << 1.5
        << double(smorzatore(3, 0.01L, 0.2L, 1.5L, 0.01L).y)
        << double(smorzatore(3, 0.01L, 0.2L, 1.5L, 0.01L).v);
    QTest::newRow("smorzatore debole (c·h = 1e-5)")
        << 0.0 << 1e-3 << 0.01 << 0.0 << 0.0 << 1.5 << 1.5
        << double(smorzatore(d(1e-3L), 0, 0, 1.5L, 0.01L).y)
        << double(smorzatore(d(1e-3L), 0, 0, 1.5L, 0.01L).v);
    QTest::newRow("massa libera, forza lineare")
        << 0.0 << 0.0 << 0.02 << 0.01 << -0.3 << 2.0 << 5.0
        << double(massa_libera(0.01L, -0.3L, 2.0L, 3.0L / d(0.02L), d(0.02L)).y)
        << double(massa_libera(0.01L, -0.3L, 2.0L, 3.0L / d(0.02L), d(0.02L)).v);
}

void tst_passo_esatto::step_matches_closed_form()
{
    QFETCH(double, k_m);
    QFETCH(double, c_m);
    QFETCH(double, h);
    QFETCH(double, y0);
    QFETCH(double, v0);
    QFETCH(double, f0);
    QFETCH(double, f1);
    QFETCH(double, y1);
    QFETCH(double, v1);
    const passo_esatto p = coefficienti_passo_esatto(k_m, c_m, h);
    const double y = p.yy * y0 + p.yv * v0 + p.fy0 * f0 + p.fy1 * f1;
    const double v = p.vy * y0 + p.vv * v0 + p.fv0 * f0 + p.fv1 * f1;
    QVERIFY2(std::fabs(y - y1) <= 1e-12 * std::fabs(y1),
             qPrintable(QString("y = %1, atteso %2").arg(y, 0, 'g', 17).arg(y1, 0, 'g', 17)));
    QVERIFY2(std::fabs(v - v1) <= 1e-12 * std::fabs(v1),
             qPrintable(QString("v = %1, atteso %2").arg(v, 0, 'g', 17).arg(v1, 0, 'g', 17)));
}

void tst_passo_esatto::zero_step_keeps_the_state()
{
    const passo_esatto p = coefficienti_passo_esatto(40.0, 0.6, 0.0);
    QCOMPARE(p.yy, 1.0);
    QCOMPARE(p.vv, 1.0);
    for (double c : {p.yv, p.vy, p.fy0, p.fy1, p.fv0, p.fv1})
        QCOMPARE(c, 0.0);
}

// Free vibration over 2h is the step over h taken twice: the coefficient matrix squares.
void tst_passo_esatto::two_half_steps_make_one_step()
{
    const double k_m = 39.0, c_m = 0.7, h = 0.013;
    const passo_esatto p = coefficienti_passo_esatto(k_m, c_m, h);
    const passo_esatto q = coefficienti_passo_esatto(k_m, c_m, 2 * h);
    QVERIFY(std::fabs(p.yy * p.yy + p.yv * p.vy - q.yy) <= 1e-14);
    QVERIFY(std::fabs(p.yy * p.yv + p.yv * p.vv - q.yv) <= 1e-14 * std::fabs(q.yv));
    QVERIFY(std::fabs(p.vy * p.yy + p.vv * p.vy - q.vy) <= 1e-13 * std::fabs(q.vy));
    QVERIFY(std::fabs(p.vy * p.yv + p.vv * p.vv - q.vv) <= 1e-14);
}

void tst_passo_esatto::bad_input_gives_nan()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const auto& [k, c, h] : {std::array{-1.0, 0.0, 0.01}, std::array{1.0, -0.1, 0.01},
                                  std::array{1.0, 0.1, -0.01}, std::array{inf, 0.1, 0.01},
                                  std::array{1.0, std::nan(""), 0.01},
                                  std::array{1e300, 0.0, 1e10}}) {
        const passo_esatto p = coefficienti_passo_esatto(k, c, h);
        QVERIFY(std::isnan(p.yy) && std::isnan(p.fv1));
    }
}

QTEST_APPLESS_MAIN(tst_passo_esatto)
#include "tst_passo_esatto.moc"
