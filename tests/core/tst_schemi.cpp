// The integration schemes against closed-form motions, their analysis against long free
// vibrations, and their stability limits just under and just over.
#include "core/energia.h"
#include "core/schemi.h"

#include "campiona.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

Q_DECLARE_METATYPE(schema_integrazione)

namespace {

using enum schema_integrazione;

constexpr double g = 9.81;
constexpr double due_pi = 2 * std::numbers::pi;

registrazione registrazione_di(std::vector<double> tempo, std::vector<double> acc, double passo)
{
    registrazione r;
    r.tempo = std::move(tempo);
    r.acc_suolo = std::move(acc);
    r.passo = passo;
    return r;
}

// Mass 1 kg, natural period 1 s, damping ratio ξ.
parametri oscillatore(schema_integrazione s, double xi, double y0 = 0.0, double v0 = 0.0)
{
    const double omega = due_pi;
    return {1.0, omega * omega, 2 * xi * omega, y0, v0, s};
}

// The rule of the program's own scheme, semi-implicit Euler, in free vibration: the
// displacements at the sample times.
std::vector<double> moto_eulero_semi_implicito(const parametri& p, double passo, std::size_t n)
{
    std::vector<double> y(n);
    double yy = p.y0, v = p.v0;
    for (std::size_t i = 0; i < n; ++i) {
        y[i] = yy;
        const double a = (-p.costante_elastica * yy - p.costante_viscosa * v) / p.massa;
        v += a * passo;
        yy += v * passo;
    }
    return y;
}

// Free vibration of the oscillator of period 1 s at ω·Δt for n steps, from y0 = 1 cm.
struct moto_libero_schema {
    std::vector<double> y;
    bool instabile = false;
    risposta ris;
};

moto_libero_schema vibra(schema_integrazione s, double omega_dt, double xi, std::size_t passi)
{
    const double passo = omega_dt / due_pi;
    const parametri p = oscillatore(s, xi, 0.01, 0.0);
    if (s == eulero_semi_implicito)
        return {moto_eulero_semi_implicito(p, passo, passi + 1), false, {}};
    moto_libero_schema m;
    m.ris = integra_schema(moto_libero(static_cast<double>(passi) * passo, passo), p);
    m.instabile = m.ris.instabile;
    m.y.assign(m.ris.y.begin(), m.ris.y.begin() + static_cast<std::ptrdiff_t>(m.ris.esaminati));
    return m;
}

// Closed forms for the oscillator y'' + 2ξω·y' + ω²·y = f, ξ < 1.
struct stato {
    double y, v;
};

stato libera(double omega, double xi, double y0, double v0, double t)
{
    const double wd = omega * std::sqrt(1 - xi * xi);
    const double e = std::exp(-xi * omega * t);
    const double c = std::cos(wd * t), s = std::sin(wd * t);
    return {e * (y0 * c + (v0 + xi * omega * y0) / wd * s),
            e * (v0 * c - (xi * omega * v0 + omega * omega * y0) / wd * s)};
}

// From rest under f = f0 + s·t: the particular solution plus the free vibration that
// makes up the rest.
stato forzata(double omega, double xi, double f0, double s, double t)
{
    const double k = omega * omega, c = 2 * xi * omega;
    const double yp0 = (f0 - c * s / k) / k;
    const stato h = libera(omega, xi, -yp0, -s / k, t);
    return {h.y + (f0 + s * t - c * s / k) / k, h.v + s / k};
}

// From (y0, v0) under f = F·sin(w·t): the steady harmonic plus the free vibration that
// makes up the initial state.
stato armonica(double omega, double xi, double forza, double w, double y0, double v0, double t)
{
    const double k = omega * omega, c = 2 * xi * omega;
    const double d = (k - w * w) * (k - w * w) + (c * w) * (c * w);
    const double a = forza * (k - w * w) / d, b = -forza * c * w / d;
    const stato l = libera(omega, xi, y0 - b, v0 - a * w, t);
    return {l.y + a * std::sin(w * t) + b * std::cos(w * t),
            l.v + a * w * std::cos(w * t) - b * w * std::sin(w * t)};
}

} // namespace

class tst_schemi : public QObject {
    Q_OBJECT

private slots:
    void names_go_both_ways();
    void exact_scheme_matches_closed_form_data();
    void exact_scheme_matches_closed_form();
    void rows_hold_the_state_and_balanced_forces_data();
    void rows_hold_the_state_and_balanced_forces();
    void schemes_converge_at_their_order_data();
    void schemes_converge_at_their_order();
    void work_of_a_constant_push_is_force_times_travel();
    void a_sample_not_after_the_last_is_skipped();
    void long_free_vibration_matches_period_and_decay_data();
    void long_free_vibration_matches_period_and_decay();
    void stability_limit_just_under_and_just_over_data();
    void stability_limit_just_under_and_just_over();
    void stop_message_names_time_quantity_and_limit();
    void stability_limits_in_closed_form_data();
    void stability_limits_in_closed_form();
    void largest_step_and_stiffness_sit_on_the_limit_data();
    void largest_step_and_stiffness_sit_on_the_limit();
    void verdict_of_a_free_mass_and_of_undamped_explicit_euler();
    void bad_parameters_are_refused_data();
    void bad_parameters_are_refused();
    void a_mass_too_small_for_its_constants_is_refused_in_the_grid();
    void a_run_stops_where_its_energy_overflows();
    void free_vibration_record();
    void free_vibration_record_refuses_bad_values_data();
    void free_vibration_record_refuses_bad_values();
};

void tst_schemi::names_go_both_ways()
{
    const std::vector<std::pair<schema_integrazione, std::string_view>> nomi = {
        {eulero_semi_implicito, "eulero-semi-implicito"},
        {eulero_esplicito, "eulero-esplicito"},
        {differenze_centrali, "differenze-centrali"},
        {newmark_media, "newmark-media"},
        {newmark_lineare, "newmark-lineare"},
        {esatto, "esatto"},
    };
    for (const auto& [s, nome] : nomi) {
        QCOMPARE(nome_schema(s), nome);
        QCOMPARE(schema_da_nome(nome), std::optional(s));
    }
    QCOMPARE(schema_in_parole(newmark_media), std::string("Newmark, accelerazione media (newmark-media)"));
    QCOMPARE(schema_da_nome("newmark"), std::nullopt);
    QCOMPARE(schema_da_nome("Esatto"), std::nullopt);
    QCOMPARE(schema_da_nome(""), std::nullopt);
}

// The exact scheme is exact for a ground acceleration linear between samples: it meets
// the closed forms at every sample, to the rounding of some 2000 steps (each step good
// to a few ulps, errors adding at most linearly: 2000 · 1e-15 = 2e-12 of the amplitude).
void tst_schemi::exact_scheme_matches_closed_form_data()
{
    QTest::addColumn<double>("xi");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("v0");
    QTest::addColumn<double>("acc0");     // g at t = 0
    QTest::addColumn<double>("pendenza");  // g/s
    QTest::newRow("libera non smorzata") << 0.0 << 0.02 << -0.1 << 0.0 << 0.0;
    QTest::newRow("libera smorzata, ξ = 0.05") << 0.05 << 0.02 << -0.1 << 0.0 << 0.0;
    QTest::newRow("libera smorzata, ξ = 0.5") << 0.5 << -0.01 << 0.3 << 0.0 << 0.0;
    QTest::newRow("gradino di 0.2 g, ξ = 0.05") << 0.05 << 0.0 << 0.0 << 0.2 << 0.0;
    QTest::newRow("rampa di 0.01 g/s, non smorzata") << 0.0 << 0.0 << 0.0 << 0.0 << 0.01;
    QTest::newRow("rampa di -0.02 g/s da 0.1 g, ξ = 0.1") << 0.1 << 0.0 << 0.0 << 0.1 << -0.02;
}

void tst_schemi::exact_scheme_matches_closed_form()
{
    QFETCH(double, xi);
    QFETCH(double, y0);
    QFETCH(double, v0);
    QFETCH(double, acc0);
    QFETCH(double, pendenza);
    const double omega = due_pi;
    const registrazione r = campiona(20.0, 0.01, [&](double t) { return acc0 + pendenza * t; });
    const risposta ris = integra_schema(r, oscillatore(esatto, xi, y0, v0));
    QVERIFY(!ris.instabile);
    QCOMPARE(ris.esaminati, r.num_punti());
    double scala = 0.0;
    for (std::size_t i = 0; i < r.num_punti(); ++i)
        scala = std::max(scala, std::fabs(ris.y[i]));
    for (std::size_t i = 0; i < r.num_punti(); ++i) {
        const double t = r.tempo[i];
        const stato l = libera(omega, xi, y0, v0, t);
        const stato f = forzata(omega, xi, g * acc0, g * pendenza, t);
        QVERIFY2(std::fabs(ris.y[i] - (l.y + f.y)) <= 1e-11 * scala,
                 qPrintable(QString("t = %1: y = %2, atteso %3").arg(t).arg(ris.y[i], 0, 'g', 17)
                                .arg(l.y + f.y, 0, 'g', 17)));
        QVERIFY(std::fabs(ris.v[i] - (l.v + f.v)) <= 1e-11 * scala * omega);
    }
}

// Entry i is the state at sample i, entry 0 the initial state, and the forces of a row
// are those of its state, in balance with the ground's.
void tst_schemi::rows_hold_the_state_and_balanced_forces_data()
{
    QTest::addColumn<schema_integrazione>("schema");
    for (const auto s : {eulero_esplicito, differenze_centrali, newmark_media, newmark_lineare, esatto})
        QTest::newRow(nome_schema(s).data()) << s;
}

void tst_schemi::rows_hold_the_state_and_balanced_forces()
{
    QFETCH(schema_integrazione, schema);
    const registrazione r = campiona(4.0, 0.005, [](double t) { return 0.3 * std::sin(7 * t); });
    const parametri p{250.0, 250.0 * 60.0, 250.0 * 0.8, 0.003, -0.02, schema};
    const risposta ris = integra_schema(r, p);
    QVERIFY(!ris.instabile);
    QCOMPARE(ris.esaminati, r.num_punti());
    QCOMPARE(ris.y.front(), p.y0);
    QCOMPARE(ris.v.front(), p.v0);
    QCOMPARE(ris.passo, r.passo);
    QCOMPARE(ris.tempo_max, r.tempo.back());
    for (std::size_t i = 0; i < r.num_punti(); ++i) {
        QCOMPARE(ris.calcolato[i], std::uint8_t{1});
        QCOMPARE(ris.spostamento[i], ris.y[i]);
        QCOMPARE(ris.forza_elastica[i], -p.costante_elastica * ris.y[i]);
        QCOMPARE(ris.forza_viscosa[i], -p.costante_viscosa * ris.v[i]);
        QCOMPARE(ris.forza_sismica[i], g * p.massa * r.acc_suolo[i]);
        const double fin = ris.forza_inerzia[i];
        const double scala = std::fabs(fin) + std::fabs(ris.forza_elastica[i]) +
                             std::fabs(ris.forza_viscosa[i]) + std::fabs(ris.forza_sismica[i]);
        QVERIFY(std::fabs(ris.residuo[i]) <= 1e-14 * scala);
    }
    // The extremes are those of the series, at the first time reached.
    const auto massimo = std::max_element(ris.y.begin(), ris.y.end());
    QCOMPARE(ris.spost.massimo, *massimo);
    QCOMPARE(ris.spost.t_massimo, r.tempo[std::size_t(massimo - ris.y.begin())]);
    const auto minimo = std::min_element(ris.forza_inerzia.begin(), ris.forza_inerzia.end());
    QCOMPARE(ris.fin.minimo, *minimo);
    QCOMPARE(ris.fin.t_minimo, r.tempo[std::size_t(minimo - ris.forza_inerzia.begin())]);
    QCOMPARE(ris.acc.massimo, *std::max_element(r.acc_suolo.begin(), r.acc_suolo.end()));
    QCOMPARE(ris.vel.minimo, *std::min_element(ris.v.begin(), ris.v.end()));
    QCOMPARE(ris.forza_max, std::max({ris.fel.massimo, ris.fin.massimo, p.massa * ris.acc.massimo * g}));
    QCOMPARE(ris.forza_min, std::min({ris.fel.minimo, ris.fin.minimo, p.massa * ris.acc.minimo * g}));
}

// Under a harmonic ground motion, halving the step divides the largest error over 3 s by
// 2 for Euler and by 4 for the second-order schemes, to within 10 %: the next term of the
// error is smaller by about ω·Δt ≤ 0.06 (for Euler by ω²·Δt·t/2, so its steps are smaller).
// The central difference keeps its order on steps alternating h and 2h, whose first-order
// local errors cancel in pairs.
void tst_schemi::schemes_converge_at_their_order_data()
{
    QTest::addColumn<schema_integrazione>("schema");
    QTest::addColumn<bool>("passi_alterni");
    QTest::addColumn<double>("passo");
    QTest::addColumn<double>("rapporto");
    QTest::newRow("eulero esplicito") << eulero_esplicito << false << 0.001 << 2.0;
    QTest::newRow("differenze centrali") << differenze_centrali << false << 0.01 << 4.0;
    QTest::newRow("differenze centrali, passi alterni") << differenze_centrali << true << 0.01 << 4.0;
    QTest::newRow("newmark media") << newmark_media << false << 0.01 << 4.0;
    QTest::newRow("newmark lineare") << newmark_lineare << false << 0.01 << 4.0;
    QTest::newRow("esatto (forza lineare a tratti)") << esatto << false << 0.01 << 4.0;
}

void tst_schemi::schemes_converge_at_their_order()
{
    QFETCH(schema_integrazione, schema);
    QFETCH(bool, passi_alterni);
    QFETCH(double, passo);
    QFETCH(double, rapporto);
    const double omega = due_pi, xi = 0.05, w = 3.0, ampiezza = 0.2;  // g
    const parametri p = oscillatore(schema, xi, 0.004, -0.03);
    // The largest error against the closed form over 3 s with steps h (or h, 2h, h, ...).
    const auto errore = [&](double h) {
        std::vector<double> t{0.0}, a{0.0};
        for (int i = 0; t.back() < 3.0; ++i) {
            t.push_back(t.back() + (passi_alterni && i % 2 ? 2 * h : h));
            a.push_back(ampiezza * std::sin(w * t.back()));
        }
        const risposta ris = integra_schema(registrazione_di(t, a, 0.0), p);
        double massimo = 0.0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const stato e = armonica(omega, xi, g * ampiezza, w, p.y0, p.v0, t[i]);
            massimo = std::max(massimo, std::fabs(ris.y[i] - e.y));
        }
        return massimo;
    };
    const double r = errore(passo) / errore(passo / 2);
    QVERIFY2(std::fabs(r / rapporto - 1) < 0.10, qPrintable(QString("rapporto %1").arg(r)));
}

// Overdamped from rest under a constant push the mass only moves forward, so the work of
// the seismic force is m·a_g times the travel, all of it positive.
void tst_schemi::work_of_a_constant_push_is_force_times_travel()
{
    const double m = 20.0, a_g = 0.1;
    const registrazione r = campiona(3.0, 0.01, [&](double) { return a_g; });
    const double omega = due_pi;
    const parametri p{m, m * omega * omega, m * 2 * 2.0 * omega, 0.0, 0.0, esatto};
    const risposta ris = integra_schema(r, p);
    const double corsa = ris.y.back();
    QVERIFY(corsa > 0.0);
    QVERIFY(std::fabs(ris.lavoro - m * a_g * corsa) <= 1e-13 * m * a_g * corsa);
    QCOMPARE(ris.lavoro_piu, ris.lavoro);
    QCOMPARE(ris.lavoro_meno, 0.0);
    QCOMPARE(ris.acc.massimo, a_g);
    QCOMPARE(ris.acc.t_massimo, 0.0);
    QCOMPARE(ris.acc.minimo, 0.0);
    QCOMPARE(ris.spost.massimo, corsa);
    QCOMPARE(ris.spost.t_massimo, r.tempo.back());
    QCOMPARE(ris.forza_max, m * a_g * g);
    QCOMPARE(ris.forza_min, std::min(ris.fel.minimo, ris.fin.minimo));
}

// Times that do not go forward are skipped; the step comes from the times, and the exact
// scheme stays exact across the uneven steps that remain.
void tst_schemi::a_sample_not_after_the_last_is_skipped()
{
    const registrazione r =
        registrazione_di({0.0, 0.01, 0.02, 0.02, 0.015, 0.035, 0.04}, std::vector(7, 0.1), 0.0);
    const risposta ris = integra_schema(r, oscillatore(esatto, 0.05));
    QVERIFY(!ris.instabile);
    QCOMPARE(ris.esaminati, r.num_punti());
    const std::vector<std::uint8_t> calcolati{1, 1, 1, 0, 0, 1, 1};
    QCOMPARE(ris.calcolato, calcolati);
    QCOMPARE(ris.y[3], 0.0);
    QCOMPARE(ris.passo, r.tempo[6] - r.tempo[5]);
    QCOMPARE(ris.tempo_max, 0.04);
    for (std::size_t i : {0u, 1u, 2u, 5u, 6u}) {
        const stato e = forzata(due_pi, 0.05, g * 0.1, 0.0, r.tempo[i]);
        QVERIFY(std::fabs(ris.y[i] - e.y) <= 1e-15);
    }
}

// The free vibration of every scheme is y_n = ρ^n·(C1·cos nφ + C2·sin nφ), with φ and ρ
// from the period error and the numerical damping. Rebuilt from y0 and y1 alone, it must
// meet the scheme's samples over some 30 cycles: an error of δ in T̄/T would show as a
// phase drift of about 30·2π·δ, so a match to 1e-10 of the amplitude pins both to about
// 1e-12, far below the O((ω·Δt)²) size of the effects. Rounding over the few thousand
// steps stays under 1e-12 of the amplitude.
void tst_schemi::long_free_vibration_matches_period_and_decay_data()
{
    QTest::addColumn<schema_integrazione>("schema");
    QTest::addColumn<double>("omega_dt");
    QTest::addColumn<double>("xi");
    const auto riga = [](schema_integrazione s, double omega_dt, double xi) {
        QTest::addRow("%s, ω·Δt = %g, ξ = %g", nome_schema(s).data(), omega_dt, xi)
            << s << omega_dt << xi;
    };
    riga(eulero_semi_implicito, 0.3, 0.0);
    riga(eulero_semi_implicito, 0.3, 0.05);
    riga(eulero_semi_implicito, 1.5, 0.1);
    riga(eulero_esplicito, 0.05, 0.0);
    riga(eulero_esplicito, 0.08, 0.05);
    riga(differenze_centrali, 0.5, 0.0);
    riga(differenze_centrali, 1.5, 0.05);
    riga(newmark_media, 0.5, 0.0);
    riga(newmark_media, 1.0, 0.1);
    riga(newmark_media, 3.0, 0.05);
    riga(newmark_lineare, 0.5, 0.0);
    riga(newmark_lineare, 2.0, 0.05);
    riga(esatto, 0.3, 0.0);
    riga(esatto, 1.0, 0.05);
}

void tst_schemi::long_free_vibration_matches_period_and_decay()
{
    QFETCH(schema_integrazione, schema);
    QFETCH(double, omega_dt);
    QFETCH(double, xi);
    const double allungamento = allungamento_periodo(schema, omega_dt, xi);
    const double xi_schema = smorzamento_numerico(schema, omega_dt, xi) + xi;
    QVERIFY(std::isfinite(allungamento) && std::isfinite(xi_schema));

    const double fase = omega_dt * std::sqrt(1 - xi * xi) / (1 + allungamento);
    const double log_rho = -xi_schema * fase / std::sqrt(1 - xi_schema * xi_schema);
    const auto passi = static_cast<std::size_t>(30 * due_pi / fase);
    const moto_libero_schema m = vibra(schema, omega_dt, xi, passi);
    QVERIFY(!m.instabile);
    QCOMPARE(m.y.size(), passi + 1);

    const double c1 = m.y[0];
    const double c2 = (m.y[1] * std::exp(-log_rho) - c1 * std::cos(fase)) / std::sin(fase);
    for (std::size_t n = 0; n <= passi; ++n) {
        const double inviluppo = std::exp(log_rho * double(n)) * std::hypot(c1, c2);
        const double atteso =
            std::exp(log_rho * double(n)) * (c1 * std::cos(fase * double(n)) + c2 * std::sin(fase * double(n)));
        QVERIFY2(std::fabs(m.y[n] - atteso) <= 1e-10 * inviluppo,
                 qPrintable(QString("passo %1 di %2: y = %3, atteso %4")
                                .arg(n).arg(passi).arg(m.y[n], 0, 'g', 17).arg(atteso, 0, 'g', 17)));
    }
}

// Free vibration from y0 = 1 cm, v0 = 5 cm/s over 60000 steps, at 0.98 and 1.02 times the
// largest stable step: below, the motion stays within its initial size (well under 1 m);
// above, it grows by a constant factor per step until it is no longer a finite number.
void tst_schemi::stability_limit_just_under_and_just_over_data()
{
    QTest::addColumn<schema_integrazione>("schema");
    QTest::addColumn<double>("k_m");
    QTest::addColumn<double>("c_m");
    QTest::addColumn<double>("limite");  // ω·Δt at the limit; for k_m = 0, c_m·Δt
    const double w = due_pi;
    const auto riga = [&](schema_integrazione s, double xi, double limite) {
        QTest::addRow("%s, ξ = %g", nome_schema(s).data(), xi) << s << w * w << 2 * xi * w << limite;
    };
    riga(eulero_semi_implicito, 0.0, 2.0);
    riga(eulero_semi_implicito, 0.3, 2 * (std::sqrt(1 + 0.09) - 0.3));
    riga(eulero_esplicito, 0.7, 1.4);
    riga(eulero_esplicito, 0.9, 1.8);
    riga(eulero_esplicito, 1.0, 2.0);
    riga(eulero_esplicito, 2.0, 2 * (2 - std::sqrt(3.0)));
    riga(differenze_centrali, 0.0, 2.0);
    riga(differenze_centrali, 0.3, 2.0);
    riga(newmark_lineare, 0.0, std::sqrt(12.0));
    riga(newmark_lineare, 0.3, std::sqrt(12.0));
    QTest::newRow("eulero-semi-implicito, smorzatore puro") << eulero_semi_implicito << 0.0 << 4.0 << 2.0;
    QTest::newRow("eulero-esplicito, smorzatore puro") << eulero_esplicito << 0.0 << 4.0 << 2.0;
}

void tst_schemi::stability_limit_just_under_and_just_over()
{
    QFETCH(schema_integrazione, schema);
    QFETCH(double, k_m);
    QFETCH(double, c_m);
    QFETCH(double, limite);
    const double omega = std::sqrt(k_m);
    const double passo_limite = omega > 0 ? limite / omega : limite / c_m;
    if (omega > 0)
        QVERIFY(std::fabs(limite_stabilita(schema, c_m / (2 * omega)) - limite) <= 1e-14 * limite);
    QVERIFY(std::fabs(verdetto_stabilita(schema, k_m, c_m, 0.01).passo_massimo - passo_limite) <=
            1e-14 * passo_limite);

    const std::size_t passi = 60000;
    const parametri p{1.0, k_m, c_m, 0.01, 0.05, schema};
    for (const double fattore : {0.98, 1.02}) {
        const double passo = fattore * passo_limite;
        QCOMPARE(verdetto_stabilita(schema, k_m, c_m, passo).stabile, fattore < 1);
        std::vector<double> y;
        if (schema == eulero_semi_implicito) {
            y = moto_eulero_semi_implicito(p, passo, passi + 1);
        } else {
            const risposta ris = integra_schema(moto_libero(double(passi) * passo, passo), p);
            QCOMPARE(ris.instabile, fattore > 1);
            QCOMPARE(ris.motivo_arresto.empty(), fattore < 1);
            y.assign(ris.y.begin(), ris.y.begin() + std::ptrdiff_t(ris.esaminati));
        }
        const bool finito = std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); });
        double massimo = 0.0;
        for (double v : y)
            massimo = std::max(massimo, std::fabs(v));
        if (fattore < 1)
            QVERIFY2(finito && massimo < 1.0, qPrintable(QString("massimo %1 m").arg(massimo)));
        else if (schema == eulero_semi_implicito)
            QVERIFY(!finito);
    }
}

void tst_schemi::stop_message_names_time_quantity_and_limit()
{
    const double omega = due_pi, passo = 2.04 / omega;
    const parametri p = oscillatore(differenze_centrali, 0.0, 0.01);
    const risposta ris = integra_schema(moto_libero(5000 * passo, passo), p);
    QVERIFY(ris.instabile);
    QVERIFY(ris.esaminati > 1);
    QCOMPARE(ris.calcolato[ris.esaminati - 1], std::uint8_t{0});
    QCOMPARE(ris.calcolato[ris.esaminati - 2], std::uint8_t{1});
    QVERIFY(std::isfinite(ris.y[ris.esaminati - 2]));
    const QString t = QString::number(double(ris.esaminati - 1) * passo, 'f', 3);
    const QRegularExpression atteso(
        "^Lo schema differenze centrali diverge: a t = " + QRegularExpression::escape(t) +
        " s (lo spostamento|la velocità|l'accelerazione|l'energia) non è più un numero finito "
        "\\(ω·Δt = 2\\.04, limite 2\\.00\\)\\.$");
    QVERIFY2(atteso.match(QString::fromStdString(ris.motivo_arresto)).hasMatch(),
             ris.motivo_arresto.c_str());

    // A ground acceleration too large for a double stops even the exact scheme, at once;
    // it has no limit to state.
    const registrazione r = registrazione_di({0.0, 0.01}, {1e308, 1e308}, 0.01);
    const risposta grande = integra_schema(r, oscillatore(esatto, 0.05));
    QVERIFY(grande.instabile);
    QCOMPARE(grande.esaminati, std::size_t{1});
    QCOMPARE(grande.calcolato[0], std::uint8_t{0});
    QCOMPARE(grande.motivo_arresto,
             std::string("Lo schema esatto diverge: a t = 0.000 s l'accelerazione non è più un "
                         "numero finito."));
}

// The closed-form limits: unconditional schemes and the undamped values of Chopra's table.
void tst_schemi::stability_limits_in_closed_form_data()
{
    QTest::addColumn<schema_integrazione>("schema");
    QTest::addColumn<double>("xi");
    QTest::addColumn<double>("limite");
    constexpr double infinito = std::numeric_limits<double>::infinity();
    QTest::newRow("eulero esplicito non smorzato") << eulero_esplicito << 0.0 << 0.0;
    QTest::newRow("eulero semi-implicito, ξ = 3/4") << eulero_semi_implicito << 0.75 << 1.0;
    QTest::newRow("newmark media") << newmark_media << 0.05 << infinito;
    QTest::newRow("esatto") << esatto << 0.05 << infinito;
    QTest::newRow("ξ negativo") << differenze_centrali << -0.1 << std::nan("");
}

void tst_schemi::stability_limits_in_closed_form()
{
    QFETCH(schema_integrazione, schema);
    QFETCH(double, xi);
    QFETCH(double, limite);
    const double l = limite_stabilita(schema, xi);
    if (std::isnan(limite))
        QVERIFY(std::isnan(l));
    else
        QCOMPARE(l, limite);
}

// The largest stable step and the largest stable k/m, each from its own formula, put ω·Δt
// on the limit for the damping ratio they give.
void tst_schemi::largest_step_and_stiffness_sit_on_the_limit_data()
{
    QTest::addColumn<schema_integrazione>("schema");
    QTest::addColumn<double>("k_m");
    QTest::addColumn<double>("c_m");
    QTest::addColumn<double>("dt");
    QTest::newRow("eulero semi-implicito stabile") << eulero_semi_implicito << 400.0 << 4.0 << 0.05;
    QTest::newRow("eulero semi-implicito instabile") << eulero_semi_implicito << 400.0 << 4.0 << 0.12;
    QTest::newRow("eulero esplicito stabile") << eulero_esplicito << 400.0 << 30.0 << 0.05;
    QTest::newRow("eulero esplicito sovrasmorzato") << eulero_esplicito << 100.0 << 40.0 << 0.1;
    QTest::newRow("differenze centrali instabile") << differenze_centrali << 400.0 << 8.0 << 0.11;
    QTest::newRow("newmark lineare stabile") << newmark_lineare << 900.0 << 6.0 << 0.1;
}

void tst_schemi::largest_step_and_stiffness_sit_on_the_limit()
{
    QFETCH(schema_integrazione, schema);
    QFETCH(double, k_m);
    QFETCH(double, c_m);
    QFETCH(double, dt);
    const verdetto v = verdetto_stabilita(schema, k_m, c_m, dt);
    const double omega = std::sqrt(k_m);
    QCOMPARE(v.omega_dt, omega * dt);
    QCOMPARE(v.limite, limite_stabilita(schema, c_m / (2 * omega)));
    QCOMPARE(v.stabile, v.omega_dt <= v.limite);
    QVERIFY(std::fabs(omega * v.passo_massimo / v.limite - 1) <= 1e-14);
    QVERIFY(v.k_m_massimo.has_value());
    const double omega_massimo = std::sqrt(*v.k_m_massimo);
    QVERIFY(std::fabs(omega_massimo * dt / limite_stabilita(schema, c_m / (2 * omega_massimo)) - 1) <=
            1e-14);
}

// Undamped explicit Euler grows at any step, so only k = 0 is stable for it; a free mass
// on a damper steps stably with semi-implicit Euler only while c/m·Δt ≤ 2, whatever k.
void tst_schemi::verdict_of_a_free_mass_and_of_undamped_explicit_euler()
{
    const verdetto esplicito = verdetto_stabilita(eulero_esplicito, 400.0, 0.0, 1e-4);
    QVERIFY(!esplicito.stabile);
    QCOMPARE(esplicito.passo_massimo, 0.0);
    QCOMPARE(esplicito.k_m_massimo, std::optional(0.0));
    QVERIFY(smorzamento_numerico(eulero_esplicito, 0.02, 0.0) < 0.0);

    const verdetto smorzatore = verdetto_stabilita(eulero_semi_implicito, 0.0, 4.0, 0.6);
    QVERIFY(!smorzatore.stabile);
    QCOMPARE(smorzatore.omega_dt, 0.0);
    QCOMPARE(smorzatore.passo_massimo, 0.5);
    QCOMPARE(smorzatore.k_m_massimo, std::nullopt);

    const verdetto massa_libera = verdetto_stabilita(differenze_centrali, 0.0, 0.0, 0.6);
    QVERIFY(massa_libera.stabile);
    QVERIFY(std::isinf(massa_libera.passo_massimo));
}

void tst_schemi::bad_parameters_are_refused_data()
{
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("y0");
    QTest::addColumn<schema_integrazione>("schema");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("massa zero") << 0.0 << 1.0 << 0.0 << 0.0 << esatto;
    QTest::newRow("massa negativa") << -1.0 << 1.0 << 0.0 << 0.0 << esatto;
    QTest::newRow("massa non numero") << std::nan("") << 1.0 << 0.0 << 0.0 << esatto;
    QTest::newRow("costante elastica negativa") << 1.0 << -1.0 << 0.0 << 0.0 << newmark_media;
    QTest::newRow("costante elastica infinita") << 1.0 << inf << 0.0 << 0.0 << newmark_media;
    QTest::newRow("costante viscosa negativa") << 1.0 << 1.0 << -0.5 << 0.0 << differenze_centrali;
    QTest::newRow("spostamento iniziale infinito") << 1.0 << 1.0 << 0.0 << -inf << eulero_esplicito;
    QTest::newRow("schema del programma") << 1.0 << 1.0 << 0.0 << 0.0 << eulero_semi_implicito;
    // Out of scale: k/m or c/m, or the initial state's force or energy, is not finite.
    QTest::newRow("massa che rende infinito k/m") << 1e-308 << 1e5 << 0.0 << 0.0 << esatto;
    QTest::newRow("massa che rende infinito c/m") << 1e-308 << 0.0 << 100.0 << 0.0 << newmark_media;
    QTest::newRow("spostamento iniziale di -1e308 m") << 100.0 << 1e5 << 100.0 << -1e308 << esatto;
    QTest::newRow("energia iniziale infinita") << 1.0 << 1e5 << 0.0 << 1e152 << differenze_centrali;
}

void tst_schemi::bad_parameters_are_refused()
{
    QFETCH(double, m);
    QFETCH(double, k);
    QFETCH(double, c);
    QFETCH(double, y0);
    QFETCH(schema_integrazione, schema);
    const registrazione r = moto_libero(1.0, 0.01);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, integra_schema(r, {m, k, c, y0, 0.0, schema}));
}

void tst_schemi::a_mass_too_small_for_its_constants_is_refused_in_the_grid()
{
    const lettura_parametri lettura = leggi_parametri("1e-308", "100000", "100");
    QVERIFY(!lettura.valori);
    QCOMPARE(lettura.messaggio, std::string(fuori_scala_per_la_massa));
    QVERIFY(leggi_parametri("1e-300", "100000", "100").valori);
}

// Undamped explicit Euler at ω·Δt = 1 grows by √2 a step: ½·k·y² leaves the doubles
// near y = 1e152, long before y itself. The run stops there and says so; every row
// kept, and the energies of its rows, are finite numbers.
void tst_schemi::a_run_stops_where_its_energy_overflows()
{
    const registrazione r = moto_libero(30.0, 0.01);
    const parametri p{1.0, 1e4, 0.0, 1.0, 0.0, eulero_esplicito};
    const risposta x = integra_schema(r, p);
    QVERIFY(x.instabile);
    QVERIFY2(QString::fromStdString(x.motivo_arresto).contains("l'energia non è più un numero finito"),
             x.motivo_arresto.c_str());
    // |y| doubles every two steps: 1e152 = 2^505 after about 1010 steps.
    QVERIFY2(x.esaminati > 900 && x.esaminati < 1100, qPrintable(QString::number(x.esaminati)));
    const energia e = calcola_energia(r, x, p);
    for (const std::vector<double>* serie : {&e.ingresso, &e.cinetica, &e.elastica, &e.smorzamento, &e.errore})
        QVERIFY(std::all_of(serie->begin(), serie->end(), [](double v) { return std::isfinite(v); }));
    for (std::size_t i = 0; i + 1 < x.esaminati; ++i)
        QVERIFY(std::isfinite(x.forza_elastica[i]) && std::isfinite(x.residuo[i]));
}

void tst_schemi::free_vibration_record()
{
    const registrazione r = moto_libero(2.0, 0.3);
    QCOMPARE(r.num_punti(), std::size_t{8});  // round(6.67) = 7 steps
    QCOMPARE(r.tempo.back(), 7 * 0.3);
    QCOMPARE(r.tempo[3], 3 * 0.3);
    QCOMPARE(r.acc_suolo, std::vector<double>(8, 0.0));
    QCOMPARE(r.passo, 0.3);
    QCOMPARE(r.origine.formato, std::string("moto libero"));
    QCOMPARE(r.origine.file, std::string("moto libero"));
    QCOMPARE(moto_libero(0.01, 0.3).num_punti(), std::size_t{1});
}

void tst_schemi::free_vibration_record_refuses_bad_values_data()
{
    QTest::addColumn<double>("durata");
    QTest::addColumn<double>("passo");
    QTest::newRow("durata zero") << 0.0 << 0.01;
    QTest::newRow("durata negativa") << -1.0 << 0.01;
    QTest::newRow("durata infinita") << std::numeric_limits<double>::infinity() << 0.01;
    QTest::newRow("passo zero") << 10.0 << 0.0;
    QTest::newRow("passo non numero") << 10.0 << std::nan("");
    QTest::newRow("più di un milione di campioni") << 1e4 << 1e-3;
}

void tst_schemi::free_vibration_record_refuses_bad_values()
{
    QFETCH(double, durata);
    QFETCH(double, passo);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, moto_libero(durata, passo));
}

QTEST_APPLESS_MAIN(tst_schemi)
#include "tst_schemi.moc"
