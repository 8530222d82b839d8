// The energy balance of the relative motion on responses of the exact scheme, whose
// samples lie on the true motion, so that what is left is the trapezoidal rule's error.
#include "core/energia.h"
#include "core/schemi.h"

#include "campiona.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>
#include <numbers>

namespace {

using enum schema_integrazione;

constexpr double g = 9.81;
constexpr double omega = 2 * std::numbers::pi;  // natural period 1 s

// Mass m, period 1 s, damping ratio ξ, by the exact scheme.
parametri oscillatore(double m, double xi, double y0 = 0.0, double v0 = 0.0)
{
    return {m, m * omega * omega, m * 2 * xi * omega, y0, v0, esatto};
}

} // namespace

class tst_energia : public QObject {
    Q_OBJECT

private slots:
    void undamped_free_vibration_keeps_its_energy();
    void constant_push_stores_half_its_work_and_dissipates_half();
    void balance_closes_to_the_trapezoid_error_data();
    void balance_closes_to_the_trapezoid_error();
    void a_sample_without_a_row_repeats_the_one_before();
    void a_stopped_response_ends_at_its_last_row();
};

// No input, no damping: the elastic and kinetic energies trade the initial energy
// between them, to rounding.
void tst_energia::undamped_free_vibration_keeps_its_energy()
{
    const parametri p = oscillatore(50.0, 0.0, 0.02, -0.3);
    const registrazione r = moto_libero(10.0, 0.01);
    const energia e = calcola_energia(r, integra_schema(r, p), p);
    QCOMPARE(e.iniziale, 0.5 * 50.0 * 0.09 + 0.5 * p.costante_elastica * 0.0004);
    QCOMPARE(e.cinetica.size(), r.num_punti());
    for (std::size_t i = 0; i < r.num_punti(); ++i) {
        QCOMPARE(e.ingresso[i], 0.0);
        QCOMPARE(e.smorzamento[i], 0.0);
        QVERIFY(std::fabs(e.errore[i]) <= 1e-12 * e.iniziale);
    }
}

// From rest under a constant force F on an overdamped oscillator: the input is F·y
// exactly (the trapezoid is exact for a constant force), and once at rest at y = F/k
// half of the work F²/k is stored and half dissipated.
void tst_energia::constant_push_stores_half_its_work_and_dissipates_half()
{
    const double m = 10.0, a_g = 0.2, forza = g * m * a_g;
    const parametri p = oscillatore(m, 2.0);
    const registrazione r = campiona(20.0, 0.005, [&](double) { return a_g; });
    const risposta ris = integra_schema(r, p);
    const energia e = calcola_energia(r, ris, p);
    for (std::size_t i = 0; i < r.num_punti(); ++i)
        QVERIFY(std::fabs(e.ingresso[i] - forza * ris.y[i]) <= 1e-13 * forza * ris.y[i]);
    const double lavoro = forza * forza / p.costante_elastica;
    QVERIFY(std::fabs(e.ingresso.back() / lavoro - 1) <= 1e-12);
    QVERIFY(std::fabs(e.elastica.back() / lavoro - 0.5) <= 1e-12);
    QVERIFY(e.cinetica.back() <= 1e-20 * lavoro);
    // The trapezoid on g = c·v² errs by h²/12·[g']₀ᵀ − h⁴/720·[g''']₀ᵀ + … (Euler–Maclaurin).
    // g' = 2c·v·a is 0 at both ends, at rest; g''' = 2c·(3a·a' + v·a'') is 0 at the end and
    // −6c·c_m·(F/m)² at the start, where a = F/m and a' = −c_m·a: the dissipated energy
    // falls short of half the work by h⁴/120·c_m²·k_m of it.
    const double h = r.passo, c_m = p.costante_viscosa / m, k_m = p.costante_elastica / m;
    const double difetto = h * h * h * h / 120 * c_m * c_m * k_m;
    QVERIFY(std::fabs((0.5 - e.smorzamento.back() / lavoro) / difetto - 1) <= 0.02);
}

// Under a ground motion the balance is left with the trapezoidal rule's error: on one
// interval of length h, where the force f is linear, ∫f dy exceeds its trapezoid by
// h³/12·f'·y'', and ∫c·v² dt falls short of its trapezoid by h³/12·(c·v²)''. The sum of
// those terms' sizes, twice over for the terms of higher order, bounds the error at every
// sample; halving the step divides the final error by 4 (second order, within 10 %).
void tst_energia::balance_closes_to_the_trapezoid_error_data()
{
    QTest::addColumn<double>("xi");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("v0");
    QTest::addColumn<double>("w");  // rad/s of the ground motion
    QTest::newRow("da fermo, ξ = 0.05, w = 3 rad/s") << 0.05 << 0.0 << 0.0 << 3.0;
    QTest::newRow("con stato iniziale, ξ = 0.2, w = 9 rad/s") << 0.2 << 0.01 << 0.1 << 9.0;
    QTest::newRow("non smorzato, w = 5 rad/s") << 0.0 << 0.0 << -0.05 << 5.0;
}

void tst_energia::balance_closes_to_the_trapezoid_error()
{
    QFETCH(double, xi);
    QFETCH(double, y0);
    QFETCH(double, v0);
    QFETCH(double, w);
    const parametri p = oscillatore(80.0, xi, y0, v0);
    const double m = p.massa, c = p.costante_viscosa;
    // The final error, and the largest share of its bound that the error takes at a sample.
    const auto errore = [&](double h) {
        const registrazione r = campiona(10.0, h, [&](double t) {
            return 0.3 * std::sin(w * t) + 0.1 * std::sin(2.3 * w * t + 1);
        });
        const risposta ris = integra_schema(r, p);
        const energia e = calcola_energia(r, ris, p);
        double limite = 0.0, quota = 0.0;
        for (std::size_t j = 1; j < r.num_punti(); ++j) {
            const std::size_t i = j - 1;
            const double a_i = -ris.forza_inerzia[i] / m, a_j = -ris.forza_inerzia[j] / m;
            const double a = (a_i + a_j) / 2, v = (ris.v[i] + ris.v[j]) / 2;
            const double df = (ris.forza_sismica[j] - ris.forza_sismica[i]) / h;
            const double dv2 = 2 * (a * a + v * (a_j - a_i) / h);  // (v²)''
            limite += h * h * h / 12 * (std::fabs(df * a) + c * std::fabs(dv2));
            const double ammesso = 2 * limite + 1e-12 * (e.iniziale + std::fabs(e.ingresso[j]));
            quota = std::max(quota, std::fabs(e.errore[j]) / ammesso);
        }
        return std::pair(e.errore.back(), quota);
    };
    const auto [grosso, quota_grosso] = errore(0.01);
    const auto [fine, quota_fine] = errore(0.005);
    QVERIFY2(quota_grosso <= 1 && quota_fine <= 1,
             qPrintable(QString("errore a %1 e %2 del limite").arg(quota_grosso).arg(quota_fine)));
    QVERIFY2(std::fabs(grosso / fine / 4 - 1) < 0.1,
             qPrintable(QString("errori %1 e %2 J").arg(grosso).arg(fine)));
}

// A sample whose time does not go forward has no row: its energies are those before it.
void tst_energia::a_sample_without_a_row_repeats_the_one_before()
{
    registrazione r;
    r.tempo = {0.0, 0.01, 0.01, 0.02};
    r.acc_suolo = {0.1, 0.1, 0.5, 0.1};
    const parametri p = oscillatore(1.0, 0.05);
    const risposta ris = integra_schema(r, p);
    QCOMPARE(ris.calcolato[2], std::uint8_t{0});
    const energia e = calcola_energia(r, ris, p);
    QCOMPARE(e.ingresso.size(), std::size_t{4});
    QCOMPARE(e.ingresso[2], e.ingresso[1]);
    QCOMPARE(e.cinetica[2], e.cinetica[1]);
    QCOMPARE(e.ingresso[3], e.ingresso[1] + g * 0.1 * (ris.y[3] - ris.y[1]));
}

void tst_energia::a_stopped_response_ends_at_its_last_row()
{
    parametri p = oscillatore(1.0, 0.0, 0.01);
    p.schema = differenze_centrali;
    const double passo = 2.1 / omega;
    const registrazione r = moto_libero(5000 * passo, passo);
    const risposta ris = integra_schema(r, p);
    QVERIFY(ris.instabile);
    const energia e = calcola_energia(r, ris, p);
    QCOMPARE(e.errore.size(), ris.esaminati - 1);
    QCOMPARE(ris.calcolato[e.errore.size() - 1], std::uint8_t{1});
}

QTEST_APPLESS_MAIN(tst_energia)
#include "tst_energia.moc"
