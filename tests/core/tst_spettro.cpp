/*
 * Tests the response-spectrum kernel and the session that drives it. Peaks of damped single-degree
 * oscillators are compared with closed-form step and ramp responses; further tests cover sub-step
 * counts, period zero, cancellation, and bit-identical results across thread counts and
 * instruction sets. Input rejection, period grids, averaged spectra and the check of a mean
 * spectrum against a code spectrum are tested too. Anonymous-namespace helpers build records from
 * a function of time, compute expected peaks from an exact motion sampled at the same times
 * (picchi), compare results relatively or byte for byte, and prepare a session whose response is
 * already computed. Record accelerations are in g and are multiplied by g before entering the
 * closed forms.
 */
#include "core/spettro.h"
#include "core/sessione.h"

#include <QTest>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Turns accelerations in g into m/s² for the closed forms, and turns Sa and PSa back into g.
constexpr double g = 9.81;
constexpr double pi = 3.14159265358979323846;

struct moto {
    // Relative displacement y and velocity v of the oscillator at one instant.
    double y, v;
};

// From rest under a constant force f per unit mass (ξ < 1).
moto gradino(double periodo, double xi, double f, double t)
{
    // ω = 2π/T and ωd = ω√(1−ξ²). The displacement settles on f/ω² while the oscillation about it
    // decays as e^(−ξωt). For ξ ≥ 1 the terms stop being finite; the largest damping used is 0.7.
    const double w = 2.0 * pi / periodo, wd = w * std::sqrt(1.0 - xi * xi), e = std::exp(-xi * w * t);
    return {f / (w * w) * (1.0 - e * (std::cos(wd * t) + xi / std::sqrt(1.0 - xi * xi) * std::sin(wd * t))),
            f / wd * e * std::sin(wd * t)};
}

// From rest under a force r·t per unit mass (ξ < 1).
moto rampa(double periodo, double xi, double r, double t)
{
    const double w = 2.0 * pi / periodo, wd = w * std::sqrt(1.0 - xi * xi), e = std::exp(-xi * w * t);
    // c1 and c2 cancel the particular solution r/ω²·(t − 2ξ/ω) and its slope at t = 0, so the
    // motion starts from rest: y(0) = −2ξr/ω³ + c1 = 0. v is the time derivative of y.
    const double c1 = 2.0 * xi * r / (w * w * w), c2 = r * (2.0 * xi * xi - 1.0) / (w * w * wd);
    return {r / (w * w) * (t - 2.0 * xi / w) + e * (c1 * std::cos(wd * t) + c2 * std::sin(wd * t)),
            r / (w * w) + e * ((wd * c2 - xi * w * c1) * std::cos(wd * t) - (wd * c1 + xi * w * c2) * std::sin(wd * t))};
}

// Samples sit at i·passo for i from 0 to n−1, with acc read at each time; n = 0 leaves only passo
// set.
registrazione record(std::size_t n, double passo, const std::function<double(double)>& acc)
{
    registrazione r;
    r.passo = passo;
    for (std::size_t i = 0; i < n; ++i) {
        r.tempo.push_back(static_cast<double>(i) * passo);
        r.acc_suolo.push_back(acc(r.tempo.back()));
    }
    return r;
}

// Peaks of a closed-form motion over the samples and, between each two, at
// `sottopassi` - 1 evenly spaced times.
valori_spettro picchi(const registrazione& r, double periodo, double xi, std::size_t sottopassi,
                      const std::function<moto(double)>& m)
{
    // Sample 0 contributes t = 0 alone. Every later sample i also contributes sottopassi − 1
    // earlier times stepping back by passo/sottopassi. With passo 0.01 and 4 sub-steps, sample 2
    // gives t = 0.02, 0.0175, 0.015 and 0.0125.
    const double w = 2.0 * pi / periodo;
    valori_spettro p;
    for (std::size_t i = 0; i < r.tempo.size(); ++i)
        for (std::size_t k = 0; k < (i == 0 ? 1 : sottopassi); ++k) {
            const double t = r.tempo[i] - static_cast<double>(k) * r.passo / static_cast<double>(sottopassi);
            const moto x = m(t);
            p.sd = std::max(p.sd, std::fabs(x.y));
            p.sv = std::max(p.sv, std::fabs(x.v));
            // In the relative equation of motion the absolute acceleration is −(ω²y + 2ξωv), so
            // its magnitude gives Sa without differentiating the motion. PSv and PSa below come
            // from Sd alone.
            p.sa = std::max(p.sa, std::fabs(w * w * x.y + 2.0 * xi * w * x.v) / g);
        }
    p.psv = w * p.sd;
    p.psa = w * w * p.sd / g;
    return p;
}

QString differenza(const valori_spettro& a, const valori_spettro& b)
{
    // Prints Sd, Sv and Sa of both spectra to 15 significant digits for failure messages; PSv and
    // PSa are not shown.
    return QString("Sd %1/%2 Sv %3/%4 Sa %5/%6")
        .arg(a.sd, 0, 'g', 15).arg(b.sd, 0, 'g', 15)
        .arg(a.sv, 0, 'g', 15).arg(b.sv, 0, 'g', 15)
        .arg(a.sa, 0, 'g', 15).arg(b.sa, 0, 'g', 15);
}

bool vicini(const valori_spettro& a, const valori_spettro& b, double relativo)
{
    // All five fields must agree relative to b's value; a zero in b demands an exact zero in a.
    const auto v = [relativo](double x, double y) { return std::fabs(x - y) <= relativo * std::fabs(y); };
    return v(a.sd, b.sd) && v(a.sv, b.sv) && v(a.sa, b.sa) && v(a.psv, b.psv) && v(a.psa, b.psa);
}

void righe_periodi_smorzamenti()
{
    // Shared table for the closed-form test: 2 peak modes × 2 inputs × 6 periods × 5 dampings =
    // 120 rows. On a 0.01 s record the 0.03 s and 0.05 s periods take 4 and 2 sub-steps, and the
    // others take none.
    QTest::addColumn<bool>("rampa");
    QTest::addColumn<double>("periodo");
    QTest::addColumn<double>("xi");
    QTest::addColumn<bool>("solo_campioni");
    for (const bool solo_campioni : {false, true})
        for (const bool rampa : {false, true})
            for (const double periodo : {0.03, 0.05, 0.2, 0.5, 1.0, 3.0})
                for (const double xi : {0.0, 0.02, 0.05, 0.2, 0.7})
                    QTest::addRow("%s, T %g s, xi %g%s", rampa ? "rampa" : "gradino", periodo, xi,
                                  solo_campioni ? ", solo ai campioni" : "")
                        << rampa << periodo << xi << solo_campioni;
}

registrazione record_irregolare(std::size_t n)
{
    // A sum of three sinusoids 0.01 s apart, so the peaks fall at varied places between samples; n
    // sets the length.
    return record(n, 0.01, [](double t) {
        return 0.3 * std::sin(7.0 * t) + 0.2 * std::sin(31.0 * t + 1.0) - 0.1 * std::cos(2.3 * t);
    });
}

bool stessi_byte(const spettro& a, const spettro& b)
{
    // Bit-for-bit equality, stricter than any tolerance: it also tells −0.0 from 0.0.
    return a.valori.size() == b.valori.size() &&
           std::memcmp(a.valori.data(), b.valori.data(), a.valori.size() * sizeof(valori_spettro)) == 0;
}

parametri oscillatore_di_prova()
{
    // Only the stiffness is set; every other member keeps its default.
    parametri p;
    p.costante_elastica = 4000.0;
    return p;
}

// A session of r whose response to p is computed, ready for its spectrum.
sessione sessione_calcolata(const registrazione& r, const parametri& p)
{
    // Load, set parameters, then compute the response: the sequence the spectrum tests build on
    // before calling calcola_spettro.
    sessione s;
    s.carica(r);
    s.imposta_parametri(p);
    s.calcola();
    return s;
}

valori_spettro uno(const registrazione& r, double periodo, double xi,
                   picchi_spettro dove = picchi_spettro::tra_i_campioni)
{
    // One period and one damping, with 0 passed as the thread count, so the result holds a single
    // value.
    const double p[] = {periodo};
    const double s[] = {xi};
    return calcola_spettro(r, p, s, 0, dove).valori.front();
}

} // namespace

class tst_spettro : public QObject {
    Q_OBJECT
private slots:
    void gradino_e_rampa_come_la_forma_chiusa_data();
    void gradino_e_rampa_come_la_forma_chiusa();
    void sottopassi_dove_il_periodo_e_breve_data();
    void sottopassi_dove_il_periodo_e_breve();
    void gradino_a_periodo_breve_raddoppia_data();
    void gradino_a_periodo_breve_raddoppia();
    void sessione_sceglie_dove_cercare_i_picchi();
    void annullato_a_meta_non_lascia_spettro();
    void primo_picco_del_gradino_come_il_libro_data();
    void primo_picco_del_gradino_come_il_libro();
    void periodo_zero_da_la_pga();
    void stessi_numeri_con_1_2_3_fili();
    void stessi_numeri_con_ogni_insieme_di_istruzioni();
    void registrazioni_rifiutate_data();
    void registrazioni_rifiutate();
    void periodi_e_smorzamenti_rifiutati();
    void periodi_log_estremi_compresi();
    void periodi_della_finestra();
    void spettro_medio_valore_per_valore();
    void verifica_dell_insieme_data();
    void verifica_dell_insieme();
};

void tst_spettro::gradino_e_rampa_come_la_forma_chiusa_data() { righe_periodi_smorzamenti(); }

// A constant 0.2 g from the first sample, or 0.05 g/s rising from zero.
void tst_spettro::gradino_e_rampa_come_la_forma_chiusa()
{
    // The record lasts 20 s (2001 samples at 0.01 s), and both inputs are exactly linear between
    // samples. Expected peaks come from the exact motion evaluated at each sample, using the
    // sub-step count sottopassi_spettro reports for the same mode. The computed values must match
    // them to 1e-8 relative.
    QFETCH(bool, rampa);
    QFETCH(double, periodo);
    QFETCH(double, xi);
    QFETCH(bool, solo_campioni);
    const picchi_spettro dove = solo_campioni ? picchi_spettro::solo_campioni : picchi_spettro::tra_i_campioni;
    const double pendenza = rampa ? 0.05 : 0.0, costante = rampa ? 0.0 : 0.2;
    const registrazione r = record(2001, 0.01, [&](double t) { return costante + pendenza * t; });
    // g·pendenza and g·costante turn the input in g into a force per unit mass.
    const valori_spettro atteso = picchi(r, periodo, xi, sottopassi_spettro(periodo, r.passo, dove), [&](double t) {
        return rampa ? ::rampa(periodo, xi, g * pendenza, t) : gradino(periodo, xi, g * costante, t);
    });
    const valori_spettro calcolato = uno(r, periodo, xi, dove);
    QVERIFY2(vicini(calcolato, atteso, 1e-8), qPrintable(differenza(calcolato, atteso)));
}

void tst_spettro::sottopassi_dove_il_periodo_e_breve_data()
{
    // Every row matches ceil(10·dt/T), never below 1. 10·0.005/0.02 = 2.5 gives 3, 10·0.02/0.001 =
    // 200 gives 200, and T = 10·dt gives exactly 1.
    QTest::addColumn<double>("periodo");
    QTest::addColumn<double>("passo");
    QTest::addColumn<int>("sottopassi");
    QTest::newRow("T = 10 dt: ai campioni") << 0.1 << 0.01 << 1;
    QTest::newRow("T > 10 dt") << 0.5 << 0.02 << 1;
    QTest::newRow("10 dt / T intero") << 0.05 << 0.01 << 2;
    QTest::newRow("10 dt / T = 2.5") << 0.02 << 0.005 << 3;
    QTest::newRow("T = 0.08 s, dt = 0.02 s") << 0.08 << 0.02 << 3;
    QTest::newRow("il periodo piu breve") << 0.001 << 0.02 << 200;
}

void tst_spettro::sottopassi_dove_il_periodo_e_breve()
{
    QFETCH(double, periodo);
    QFETCH(double, passo);
    QFETCH(int, sottopassi);
    QCOMPARE(sottopassi_spettro(periodo, passo), static_cast<std::size_t>(sottopassi));
    // With peaks taken only at samples, no sub-step is used whatever the period.
    QCOMPARE(sottopassi_spettro(periodo, passo, picchi_spettro::solo_campioni), std::size_t{1});
}

// Undamped, a constant ground acceleration from rest gives y = (f/ω²)(1 − cos ωt):
// Sd = 2f/ω² and PSa = Sa = 2·a_g, reached at T/2. In these rows T/2 falls on a
// sub-step but between samples, where the samples see at most 1.5·a_g.
void tst_spettro::gradino_a_periodo_breve_raddoppia_data()
{
    // Each row has T = 3·dt, so the sub-step count is ceil(10/3) = 4 and T/2 = 1.5·dt lands on the
    // sixth sub-step. The samples at ωt = 2π/3 and 4π/3 both see 1 − cos = 1.5.
    QTest::addColumn<double>("periodo");
    QTest::addColumn<double>("passo");
    QTest::newRow("T = 0.03 s, dt = 0.01 s") << 0.03 << 0.01;
    QTest::newRow("T = 0.06 s, dt = 0.02 s") << 0.06 << 0.02;
    QTest::newRow("T = 0.015 s, dt = 0.005 s") << 0.015 << 0.005;
}

void tst_spettro::gradino_a_periodo_breve_raddoppia()
{
    QFETCH(double, periodo);
    QFETCH(double, passo);
    // A constant 0.3 g: doubled it gives 0.6, and 1.5·0.3 = 0.45 at the samples alone.
    const registrazione r = record(200, passo, [](double) { return 0.3; });
    const valori_spettro s = uno(r, periodo, 0.0);
    QVERIFY2(std::fabs(s.psa - 0.6) <= 1e-9, qPrintable(QString::number(s.psa, 'g', 17)));
    QVERIFY2(std::fabs(s.sa - 0.6) <= 1e-9, qPrintable(QString::number(s.sa, 'g', 17)));
    const valori_spettro ai_campioni = uno(r, periodo, 0.0, picchi_spettro::solo_campioni);
    QVERIFY2(std::fabs(ai_campioni.psa - 0.45) <= 1e-9, qPrintable(QString::number(ai_campioni.psa, 'g', 17)));
}

// The session's choice reaches the kernel, and changing it drops the spectrum
// computed before: at the window's shortest periods (0.02 s on a 0.01 s record)
// the peaks between samples are higher than those at the samples.
void tst_spettro::sessione_sceglie_dove_cercare_i_picchi()
{
    // A 7 rad/s sine plus a 0.2 g offset, over 4 s.
    const registrazione r = record(400, 0.01, [](double t) { return 0.3 * std::sin(7.0 * t) + 0.2; });
    const parametri p = oscillatore_di_prova();
    sessione s = sessione_calcolata(r, p);
    // The dampings come from the session's choice and the oscillator parameters, and the periods
    // from periodi_finestra. The session's spectrum must therefore equal a direct call byte for
    // byte.
    const std::vector<double> smorzamenti = smorzamenti_spettro(s.spettro_scelto(), p);
    const spettro tra = s.calcola_spettro();
    QVERIFY(stessi_byte(tra, calcola_spettro(r, periodi_finestra(), smorzamenti)));

    scelte_spettro solo = s.spettro_scelto();
    // Switching to sample-only peaks must discard the spectrum computed before, as
    // spettro_calcolato then reports.
    solo.solo_campioni = true;
    s.imposta_spettro(solo);
    QVERIFY(!s.spettro_calcolato());
    const spettro ai_campioni = s.calcola_spettro();
    QVERIFY(stessi_byte(ai_campioni, calcola_spettro(r, periodi_finestra(), smorzamenti, 0, picchi_spettro::solo_campioni)));
    // valori[1] must drop once the peaks between samples are no longer looked for.
    QVERIFY(ai_campioni.valori[1].sa < tra.valori[1].sa);
}

// "Annulla": the threads stop taking work, nothing is handed back, and the
// session computes the same spectrum afterwards.
void tst_spettro::annullato_a_meta_non_lascia_spettro()
{
    // 20 s of sine at 0.01 s, 1000 periods and three dampings: enough work to split into many
    // blocks.
    const registrazione r = record(2000, 0.01, [](double t) { return 0.3 * std::sin(7.0 * t); });
    const std::vector<double> periodi = periodi_log(0.05, 4.0, 1000), smorzamenti{0.02, 0.05, 0.1};
    int chiamate = 0;
    // Allows the first two checks and refuses the third; chiamate counts the checks made before
    // the throw.
    const auto fino_al_secondo = [&chiamate](double) { return ++chiamate < 3; };
    QVERIFY_THROWS_EXCEPTION(spettro_annullato, calcola_spettro(r, periodi, smorzamenti, 1, picchi_spettro::tra_i_campioni,
                                                                istruzioni_migliori(), fino_al_secondo));
    QCOMPARE(chiamate, 3);  // at the start and after each of two of the 48 blocks
    // With 2 and 3 threads, a callback that refuses at once must also end in spettro_annullato.
    for (const unsigned fili : {2u, 3u})
        QVERIFY_THROWS_EXCEPTION(spettro_annullato, calcola_spettro(r, periodi, smorzamenti, fili,
                                                                    picchi_spettro::tra_i_campioni,
                                                                    istruzioni_migliori(), [](double) { return false; }));
    const parametri p = oscillatore_di_prova();
    sessione s = sessione_calcolata(r, p);
    // A cancelled run leaves the session without a spectrum. The next full run must then equal a
    // direct call, so the cancelled run leaves nothing behind.
    QVERIFY_THROWS_EXCEPTION(spettro_annullato, s.calcola_spettro([](double) { return false; }));
    QVERIFY(!s.spettro_calcolato());
    const spettro dopo = s.calcola_spettro();
    QVERIFY(stessi_byte(dopo, calcola_spettro(r, periodi_finestra(), smorzamenti_spettro(s.spettro_scelto(), p))));
}

// The first overshoot of a step, (1 + exp(-ξπ/√(1-ξ²)))·f/ω², is the largest
// displacement; the damped half period is a whole number of steps here.
void tst_spettro::primo_picco_del_gradino_come_il_libro_data()
{
    // T is chosen so that the damped half period T/(2√(1−ξ²)) is 25, 20, 50 or 100 steps of 0.01
    // s, putting the first peak on a sample. At ξ = 0.05 the factor is 1 + e^(−0.15727) = 1.8545.
    QTest::addColumn<double>("xi");
    QTest::addColumn<double>("mezzo_periodo_smorzato");
    QTest::newRow("senza smorzamento: 2 f/w2") << 0.0 << 0.25;
    QTest::newRow("5 %") << 0.05 << 0.2;
    QTest::newRow("20 %") << 0.2 << 0.5;
    QTest::newRow("50 %") << 0.5 << 1.0;
}

void tst_spettro::primo_picco_del_gradino_come_il_libro()
{
    QFETCH(double, xi);
    QFETCH(double, mezzo_periodo_smorzato);
    const double periodo = 2.0 * mezzo_periodo_smorzato * std::sqrt(1.0 - xi * xi);
    const double w = 2.0 * pi / periodo;
    // A 0.2 g step lasting 3 s covers the latest first peak, at 1.0 s for ξ = 0.5.
    const registrazione r = record(301, 0.01, [](double) { return 0.2; });
    const double fattore = 1.0 + std::exp(-xi * pi / std::sqrt(1.0 - xi * xi));
    const valori_spettro s = uno(r, periodo, xi);
    // Sd is compared with fattore·f/ω² for f = 0.2·g, and PSa with fattore·0.2 g, since PSa =
    // ω²·Sd/g.
    QVERIFY2(std::fabs(s.sd - fattore * g * 0.2 / (w * w)) <= 1e-8 * s.sd, qPrintable(QString::number(s.sd, 'g', 15)));
    QVERIFY(std::fabs(s.psa - fattore * 0.2) <= 1e-8 * s.psa);
}

void tst_spettro::periodo_zero_da_la_pga()
{
    // Five zero samples are overwritten by hand. At T = 0 the largest |acceleration|, |−0.35|,
    // must be both Sa and PSa, while displacement and velocity peaks are zero.
    registrazione r = record(5, 0.02, [](double) { return 0.0; });
    r.acc_suolo = {0.1, -0.35, 0.2, 0.3, -0.05};
    const double periodi[] = {0.0, 0.5};
    const double smorzamenti[] = {0.05};
    const spettro s = calcola_spettro(r, periodi, smorzamenti);
    // valore takes the damping index first and the period index second, as the call valore(2, 156)
    // on 3 dampings and 157 periods shows.
    const valori_spettro& zero = s.valore(0, 0);
    QCOMPARE(zero.sa, 0.35);
    QCOMPARE(zero.psa, 0.35);
    QCOMPARE(zero.sd, 0.0);
    QCOMPARE(zero.sv, 0.0);
    QCOMPARE(zero.psv, 0.0);
    QVERIFY(s.valore(0, 1).sd > 0.0);
}

void tst_spettro::stessi_numeri_con_1_2_3_fili()
{
    // Output must be bit-identical for 2, 3 and 0 threads against 1 thread. The last value
    // (damping 0.3 at 6 s) must be non-zero, so the final block is really filled.
    const registrazione r = record_irregolare(3000);
    // Several blocks of periods, the last one short, and three dampings.
    const std::vector<double> periodi = periodi_log(0.01, 6.0, 157);
    const std::vector<double> smorzamenti{0.0, 0.05, 0.3};
    const spettro uno_solo = calcola_spettro(r, periodi, smorzamenti, 1);
    for (const unsigned fili : {2u, 3u, 0u}) {
        const spettro s = calcola_spettro(r, periodi, smorzamenti, fili);
        QCOMPARE(s.valori.size(), uno_solo.valori.size());
        QVERIFY2(std::memcmp(s.valori.data(), uno_solo.valori.data(), s.valori.size() * sizeof(valori_spettro)) == 0,
                 qPrintable(QString::number(fili)));
    }
    QVERIFY(uno_solo.valore(2, 156).sd > 0.0);
}

// Every vector width the processor runs, on periods that take sub-steps and
// that do not, several blocks of them and a period 0.
void tst_spettro::stessi_numeri_con_ogni_insieme_di_istruzioni()
{
    const registrazione r = record_irregolare(2000);
    // 203 log-spaced periods from 0.004 s up to 6 s. On a 0.01 s record the shortest needs
    // ceil(10·0.01/0.004) = 25 sub-steps. 0.0 is inserted as the eighth entry.
    std::vector<double> periodi = periodi_log(0.004, 6.0, 203);
    periodi.insert(periodi.begin() + 7, 0.0);
    const std::vector<double> smorzamenti{0.0, 0.05, 0.3};
    const spettro base = calcola_spettro(r, periodi, smorzamenti, 0, picchi_spettro::tra_i_campioni, istruzioni::base);
    // valore(1, 0) is damping 0.05 at 0.004 s; a non-zero value shows the shortest period was
    // computed. Every instruction set the processor runs must then reproduce istruzioni::base bit
    // for bit.
    QVERIFY(base.valore(1, 0).sd > 0.0);
    for (const istruzioni i : istruzioni_eseguibili()) {
        const spettro s = calcola_spettro(r, periodi, smorzamenti, 0, picchi_spettro::tra_i_campioni, i);
        QVERIFY2(std::memcmp(s.valori.data(), base.valori.data(), s.valori.size() * sizeof(valori_spettro)) == 0,
                 nome_istruzioni(i).data());
    }
    // Logs which instruction sets were exercised on this machine.
    for (const istruzioni i : istruzioni_eseguibili())
        qInfo("provate le istruzioni %s", nome_istruzioni(i).data());
}

void tst_spettro::registrazioni_rifiutate_data()
{
    // caso picks how the valid 10-sample record is spoiled, and the error text must contain
    // parole. Sample numbers in messages count from 1. Case 2 shifts times from index 4 onward by
    // 0.01 s, so the gap between the fourth and fifth samples becomes 0.02 s. Case 6 puts 1e308 at
    // index 2, which is reported as sample 3.
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("parole");
    QTest::newRow("un solo campione") << 0 << "almeno due campioni";
    QTest::newRow("nessun campione") << 1 << "almeno due campioni";
    QTest::newRow("passo che cambia") << 2 << "tra i campioni 4 e 5 passano 0.020000 s invece di 0.010000 s";
    QTest::newRow("tempi senza passo") << 3 << "passo della registrazione non è un numero positivo";
    QTest::newRow("accelerazione NaN") << 4 << "campione 3 non è un numero";
    QTest::newRow("colonne disuguali") << 5 << "in numero diverso";
    QTest::newRow("accelerazione di 1e308 g") << 6 << "campione 3 è fuori scala: 1e+308 g";
}

void tst_spettro::registrazioni_rifiutate()
{
    QFETCH(int, caso);
    QFETCH(QString, parole);
    registrazione r = record(10, 0.01, [](double t) { return std::sin(t); });
    switch (caso) {
    case 0: r = record(1, 0.01, [](double) { return 0.1; }); break;
    case 1: r = registrazione{}; break;
    case 2:
        for (std::size_t i = 4; i < r.tempo.size(); ++i)
            r.tempo[i] += 0.01;
        break;
    case 3:
        r.passo = 0.0;
        r.tempo[1] = r.tempo[0];
        break;
    case 4: r.acc_suolo[2] = std::nan(""); break;
    case 5: r.acc_suolo.pop_back(); break;
    case 6: r.acc_suolo[2] = 1e308; break;
    }
    const std::vector<double> periodi{0.5};
    const std::vector<double> smorzamenti{0.05};
    try {
        calcola_spettro(r, periodi, smorzamenti);
        // Reached only when no exception is thrown; an exception of another type ends the test
        // with an error.
        QFAIL("nessun errore");
    } catch (const errore_parametri& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(parole), e.what());
    }
}

void tst_spettro::periodi_e_smorzamenti_rifiutati()
{
    // Each call spoils one input of an otherwise valid run: a negative, NaN or sub-millisecond
    // period, or a damping of 1, negative or NaN.
    const registrazione r = record_irregolare(100);
    const std::vector<double> buoni{0.5};
    const std::vector<double> negativo{-0.1};
    const std::vector<double> sotto_il_millisecondo{0.0005};
    const std::vector<double> uno_intero{1.0};
    const std::vector<double> nan{std::nan("")};
    QVERIFY_THROWS_EXCEPTION(errore_parametri, calcola_spettro(r, negativo, buoni));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, calcola_spettro(r, nan, buoni));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, calcola_spettro(r, sotto_il_millisecondo, buoni));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, calcola_spettro(r, buoni, uno_intero));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, calcola_spettro(r, buoni, negativo));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, calcola_spettro(r, buoni, nan));
    // So long that its stiffness underflows: the oscillator's numbers are lost.
    const std::vector<double> lunghissimo{1e200};
    // At T = 1e200 s, ω² = (2π/1e200)² is about 4e-399, below the smallest positive double. The
    // message must name that period.
    try {
        calcola_spettro(r, lunghissimo, buoni);
        QFAIL("nessun errore");
    } catch (const errore_parametri& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("al periodo 1e+200 s non è un numero finito"), e.what());
    }
}

void tst_spettro::periodi_log_estremi_compresi()
{
    // Five points with both ends kept exactly. A zero start, a start above the end and a count of
    // 1 are each rejected.
    const std::vector<double> p = periodi_log(0.02, 4.0, 5);
    QCOMPARE(p.size(), std::size_t{5});
    QCOMPARE(p.front(), 0.02);
    QCOMPARE(p.back(), 4.0);
    // Steps of 200^(1/4) = 3.7606...
    for (std::size_t i = 1; i < p.size(); ++i)
        QVERIFY(std::fabs(p[i] / p[i - 1] - 3.7606030930863934) < 1e-13);
    QVERIFY_THROWS_EXCEPTION(errore_parametri, periodi_log(0.0, 4.0, 5));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, periodi_log(4.0, 0.02, 5));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, periodi_log(0.02, 4.0, 1));
}

void tst_spettro::periodi_della_finestra()
{
    // The window grid has 301 periods from 0 to 4 s, with 0.02 s as the first non-zero one,
    // strictly increasing.
    const std::vector<double> p = periodi_finestra();
    QCOMPARE(p.size(), std::size_t{301});
    QCOMPARE(p[0], 0.0);
    QCOMPARE(p[1], 0.02);
    QCOMPARE(p.back(), 4.0);
    QVERIFY(std::is_sorted(p.begin(), p.end()) && std::adjacent_find(p.begin(), p.end()) == p.end());
}

void tst_spettro::spettro_medio_valore_per_valore()
{
    const registrazione r = record_irregolare(800);
    // Both copies keep r's times and step; only their accelerations are negated or tripled.
    registrazione opposta = r, tripla = r;
    for (std::size_t i = 0; i < r.acc_suolo.size(); ++i) {
        opposta.acc_suolo[i] = -r.acc_suolo[i];
        tripla.acc_suolo[i] = 3.0 * r.acc_suolo[i];
    }
    const std::vector<double> periodi{0.0, 0.1, 0.7, 2.0};
    const std::vector<double> smorzamenti{0.02, 0.05};
    const spettro s = calcola_spettro(r, periodi, smorzamenti);
    // Peaks do not see the sign: the mean of a record and its opposite is its spectrum.
    const spettro coppia[] = {s, calcola_spettro(opposta, periodi, smorzamenti)};
    const spettro uguale = spettro_medio(coppia);
    // The mean of s and its mirror must reproduce s bit for bit.
    QVERIFY(std::memcmp(uguale.valori.data(), s.valori.data(), s.valori.size() * sizeof(valori_spettro)) == 0);
    // Linear oscillators: the mean of once and three times a record is twice its spectrum.
    const spettro una_e_tre[] = {s, calcola_spettro(tripla, periodi, smorzamenti)};
    const spettro doppio = spettro_medio(una_e_tre);
    for (std::size_t i = 0; i < s.valori.size(); ++i) {
        valori_spettro due = s.valori[i];
        // The field order sd, sv, sa, psv, psa matches the aggregate used below; (1 + 3)/2 = 2
        // times each value.
        due = {2 * due.sd, 2 * due.sv, 2 * due.sa, 2 * due.psv, 2 * due.psa};
        QVERIFY2(vicini(doppio.valori[i], due, 1e-12), qPrintable(differenza(doppio.valori[i], due)));
    }
    const std::vector<double> altri_periodi{0.0, 0.1, 0.7, 2.5};
    const spettro diversi[] = {s, calcola_spettro(r, altri_periodi, smorzamenti)};
    // Spectra whose last periods differ (2.0 against 2.5) and an empty list are both rejected.
    QVERIFY_THROWS_EXCEPTION(errore_parametri, spettro_medio(diversi));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, spettro_medio({}));
}

// A flat code spectrum of 1 g, so that the ratio is the mean PSa itself;
// the range is 0.15-2 s and the period 0.1 s lies outside it.
void tst_spettro::verifica_dell_insieme_data()
{
    // The worst value is the lowest ratio inside the range, and periods 0.15 and 2.0 count as
    // inside. The set passes while that ratio is at least 0.9: the row exactly at 0.9 passes and
    // the row at 0.8999 fails.
    QTest::addColumn<QList<double>>("psa");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("periodo_peggiore");
    QTest::addColumn<double>("rapporto_peggiore");
    // Periods:                       0.1   0.15  0.5   1.0   2.0   3.0
    QTest::newRow("sopra ovunque") << QList<double>{1.2, 1.1, 1.0, 0.95, 0.97, 0.2} << true << 1.0 << 0.95;
    QTest::newRow("15 % sotto a 0.5 s") << QList<double>{1.2, 1.1, 0.85, 0.95, 0.97, 0.2} << false << 0.5 << 0.85;
    QTest::newRow("basso solo fuori intervallo") << QList<double>{0.5, 0.92, 1.0, 1.0, 1.0, 0.1} << true << 0.15 << 0.92;
    QTest::newRow("esattamente 10 % sotto") << QList<double>{1.0, 1.0, 1.0, 0.9, 1.0, 1.0} << true << 1.0 << 0.9;
    QTest::newRow("appena oltre il 10 %") << QList<double>{1.0, 1.0, 1.0, 1.0, 0.8999, 1.0} << false << 2.0 << 0.8999;
}

void tst_spettro::verifica_dell_insieme()
{
    QFETCH(QList<double>, psa);
    QFETCH(bool, ok);
    QFETCH(double, periodo_peggiore);
    QFETCH(double, rapporto_peggiore);
    spettro medio;
    medio.periodi = {0.1, 0.15, 0.5, 1.0, 2.0, 3.0};
    medio.smorzamenti = {0.05};
    for (const double v : psa)
        medio.valori.push_back({0.0, 0.0, v, 0.0, v});
    // 1 g from TB = 0.05 s to TC = 10 s, so every listed period sits on the plateau.
    spettro_norma piatto;
    piatto.se_0 = piatto.plateau = 1.0;
    piatto.tb = 0.05;
    piatto.tc = 10.0;
    piatto.td = 20.0;
    const verifica_insieme v = verifica_media(medio, 0, piatto, 0.15, 2.0);
    QCOMPARE(v.ok, ok);
    QCOMPARE(v.periodo_peggiore, periodo_peggiore);
    QCOMPARE(v.rapporto_peggiore, rapporto_peggiore);
    // A 4–5 s range holding none of the spectrum's periods is rejected, and so is damping index 1
    // when only one damping exists.
    QVERIFY_THROWS_EXCEPTION(errore_parametri, verifica_media(medio, 0, piatto, 4.0, 5.0));
    QVERIFY_THROWS_EXCEPTION(errore_parametri, verifica_media(medio, 1, piatto, 0.15, 2.0));
}

// Runs the slots without a Qt application object; the .moc include compiles the Q_OBJECT class
// declared in this .cpp.
QTEST_APPLESS_MAIN(tst_spettro)
#include "tst_spettro.moc"
