// The oscillator whose spring yields: the springs on their own, then the response
// against closed forms and against the elastic spring.
#include "core/calcolo.h"
#include "core/energia.h"
#include "core/schemi.h"

#include "campiona.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

Q_DECLARE_METATYPE(legame)
Q_DECLARE_METATYPE(schema_integrazione)
Q_DECLARE_METATYPE(legame_molla)

namespace {

using enum schema_integrazione;
constexpr double g = 9.81;
constexpr double due_pi = 2 * std::numbers::pi;

// Mass m, period T, damping ratio ξ, the scheme and the spring.
parametri oscillatore(double m, double periodo, double xi, schema_integrazione schema, legame_molla molla)
{
    const double omega = due_pi / periodo;
    parametri p{m, m * omega * omega, m * 2 * xi * omega, 0.0, 0.0, schema};
    p.molla = molla;
    return p;
}

// A shaking that rises and dies away over 8 s.
registrazione scossa(double passo)
{
    return campiona(8.0, passo, [](double t) {
        return 0.4 * std::sin(due_pi * 1.7 * t) * std::exp(-0.3 * t) * std::min(1.0, t) +
               0.25 * std::sin(due_pi * 0.6 * t + 0.5) * std::exp(-0.2 * t);
    });
}

template <typename T>
bool stessi_bit(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool stessi_bit(const estremi& a, const estremi& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Commits y on the piece prova gives and returns the force.
template <class Molla>
double porta(Molla& m, double y)
{
    const ramo r = m.prova(y);
    m.conferma(y, r);
    return r.forza(y);
}

} // namespace

class tst_anelastico : public QObject {
    Q_OBJECT

private slots:
    void springs_follow_their_cycle_data();
    void springs_follow_their_cycle();
    void strength_out_of_reach_is_the_elastic_response_bit_for_bit_data();
    void strength_out_of_reach_is_the_elastic_response_bit_for_bit();
    void slow_push_rides_the_backbone_data();
    void slow_push_rides_the_backbone();
    void free_vibration_after_a_yield_circles_the_residual_displacement();
    void step_load_ductility_is_biggs_closed_form_data();
    void step_load_ductility_is_biggs_closed_form();
    void energy_balance_closes_with_the_yield_energy_data();
    void energy_balance_closes_with_the_yield_energy();
    void bad_springs_are_refused_data();
    void bad_springs_are_refused();
};

// k = 1 N/m, F_y = 1 N: a displacement path and the force at each point, by hand from
// the laws' pieces.
void tst_anelastico::springs_follow_their_cycle_data()
{
    QTest::addColumn<legame>("tipo");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<std::vector<double>>("percorso");
    QTest::addColumn<std::vector<double>>("forze");
    QTest::newRow("elastoplastico") << legame::elastoplastico << 0.0 << std::vector{0.5, 3.0, 1.0, 0.0, 1.5}
                                    << std::vector{0.5, 1.0, -1.0, -1.0, 0.5};
    // Beyond yield 0.1·y + 0.9; back from y = 3 the elastic range is 2·0.9.
    QTest::newRow("bilineare") << legame::bilineare << 0.1 << std::vector{3.0, 1.5, 0.0, 2.0}
                               << std::vector{1.2, -0.3, -0.9, 1.1};
    // Unload with k to zero force at y = 2, reload towards the yield point (−1, −1) with
    // slope 1/3, yield at −2; unload to y = −1, reload towards the peak (3, 1) with slope 1/4.
    QTest::newRow("clough") << legame::clough << 0.0 << std::vector{3.0, 2.0, -0.5, -2.0, -1.0, 1.0, 3.0, 4.0}
                            << std::vector{1.0, 0.0, -2.5 / 3, -1.0, 0.0, 0.5, 1.0, 1.0};
}

void tst_anelastico::springs_follow_their_cycle()
{
    QFETCH(legame, tipo);
    QFETCH(double, alfa);
    QFETCH(std::vector<double>, percorso);
    QFETCH(std::vector<double>, forze);
    molla_bilineare bilineare(1.0, 1.0, alfa);
    molla_clough clough(1.0, 1.0, alfa);
    for (std::size_t i = 0; i < percorso.size(); ++i) {
        const double f = tipo == legame::clough ? porta(clough, percorso[i]) : porta(bilineare, percorso[i]);
        QVERIFY2(std::fabs(f - forze[i]) <= 1e-12, qPrintable(QString("y = %1: F = %2").arg(percorso[i]).arg(f)));
    }
}

void tst_anelastico::strength_out_of_reach_is_the_elastic_response_bit_for_bit_data()
{
    QTest::addColumn<schema_integrazione>("schema");
    QTest::addColumn<legame>("tipo");
    QTest::addColumn<double>("alfa");
    for (const schema_integrazione s :
         {eulero_semi_implicito, eulero_esplicito, differenze_centrali, newmark_media, newmark_lineare}) {
        const std::string nome(nome_schema(s));
        QTest::newRow((nome + " elastoplastico").c_str()) << s << legame::elastoplastico << 0.0;
        QTest::newRow((nome + " bilineare").c_str()) << s << legame::bilineare << 0.05;
        QTest::newRow((nome + " clough").c_str()) << s << legame::clough << 0.1;
    }
}

// Damped, from a displaced and moving start, under the shaking: F_y a million times the
// largest elastic force.
void tst_anelastico::strength_out_of_reach_is_the_elastic_response_bit_for_bit()
{
    QFETCH(schema_integrazione, schema);
    QFETCH(legame, tipo);
    QFETCH(double, alfa);
    const registrazione r = scossa(0.005);
    parametri p = oscillatore(120.0, 0.45, 0.05, schema, {});
    p.y0 = 0.002;
    p.v0 = -0.03;
    const risposta elastica = calcola(r, p);
    p.molla = {tipo, 1e6 * std::max(elastica.fel.massimo, -elastica.fel.minimo), alfa};
    const risposta x = calcola(r, p);
    QVERIFY(!elastica.instabile && !x.instabile);
    QVERIFY(stessi_bit(x.y, elastica.y));
    QVERIFY(stessi_bit(x.v, elastica.v));
    QVERIFY(stessi_bit(x.spostamento, elastica.spostamento));
    QVERIFY(stessi_bit(x.forza_elastica, elastica.forza_elastica));
    QVERIFY(stessi_bit(x.forza_inerzia, elastica.forza_inerzia));
    QVERIFY(stessi_bit(x.forza_viscosa, elastica.forza_viscosa));
    QVERIFY(stessi_bit(x.residuo, elastica.residuo));
    QVERIFY(stessi_bit(x.calcolato, elastica.calcolato));
    for (const auto e : {&risposta::acc, &risposta::fel, &risposta::fin, &risposta::fvis, &risposta::spost,
                         &risposta::vel})
        QVERIFY(stessi_bit(x.*e, elastica.*e));
    QCOMPARE(x.lavoro, elastica.lavoro);
    QVERIFY(x.snervamento && !elastica.snervamento);
    QCOMPARE(x.snervamento->escursioni, std::size_t{0});
}

void tst_anelastico::slow_push_rides_the_backbone_data()
{
    QTest::addColumn<legame>("tipo");
    QTest::addColumn<double>("alfa");
    QTest::newRow("elastoplastico") << legame::elastoplastico << 0.0;
    QTest::newRow("bilineare") << legame::bilineare << 0.1;
    QTest::newRow("clough") << legame::clough << 0.2;
}

// A ground acceleration rising by 0.02 g a second against a stiff, damped oscillator
// (T = 0.2 s): F_y = 0.1 g·m is reached at 5 s. Up to it F_s = k·y; past it, on every
// sample, F_s = α·k·y + (1 − α)·F_y — a plateau at F_y for α = 0.
void tst_anelastico::slow_push_rides_the_backbone()
{
    QFETCH(legame, tipo);
    QFETCH(double, alfa);
    const registrazione r = campiona(8.0, 0.002, [](double t) { return 0.02 * t; });
    const double fy = 0.1 * g;
    const parametri p = oscillatore(1.0, 0.2, 0.2, newmark_media, {tipo, fy, alfa});
    const risposta x = calcola(r, p);
    QVERIFY(!x.instabile);
    const double k = p.costante_elastica, uy = fy / k;
    std::size_t oltre = 0;
    for (std::size_t i = 0; i < r.num_punti(); ++i) {
        const double y = x.y[i], fs = -x.forza_elastica[i];
        if (y > 1.001 * uy) {
            ++oltre;
            QVERIFY2(std::fabs(fs - (alfa * k * y + (1 - alfa) * fy)) <= 1e-9 * fy, qPrintable(QString::number(i)));
        } else if (y < 0.999 * uy) {
            QVERIFY(std::fabs(fs - k * y) <= 1e-12 * fy);
        }
    }
    QVERIFY(oltre > 1000);
    QCOMPARE(x.snervamento->escursioni, std::size_t{1});
    QVERIFY(std::fabs(x.snervamento->duttilita - x.spost.massimo / uy) <= 1e-12 * x.snervamento->duttilita);
}

// Undamped, elastic–perfectly plastic, from y = 0 with v0 = 2 m/s, T = 1 s, F_y = 10 N:
// the kinetic energy ½·m·v0² goes into ½·F_y·u_y + F_y·(y_max − u_y), so
// y_max = u_y + (½·m·v0² − ½·F_y·u_y)/F_y; from there the spring unloads elastically and
// the mass swings between y_max and y_max − 2·u_y about y_max − u_y, with period T, and
// E_y = F_y·(y_max − u_y) stays.
void tst_anelastico::free_vibration_after_a_yield_circles_the_residual_displacement()
{
    const registrazione r = moto_libero(6.0, 0.0005);
    parametri p = oscillatore(1.0, 1.0, 0.0, newmark_media, {legame::elastoplastico, 10.0, 0.0});
    p.v0 = 2.0;
    const risposta x = calcola(r, p);
    const double uy = 10.0 / p.costante_elastica;
    const double y_max = uy + (0.5 * 4.0 - 0.5 * 10.0 * uy) / 10.0;
    const double residuo = y_max - uy;
    QVERIFY(std::fabs(x.spost.massimo - y_max) <= 1e-5 * y_max);
    QVERIFY(std::fabs(x.spost.minimo - (y_max - 2 * uy)) <= 1e-5 * y_max);
    QVERIFY(std::fabs(x.snervamento->spostamento_residuo - residuo) <= 1e-5 * y_max);
    QCOMPARE(x.snervamento->escursioni, std::size_t{1});
    // Upward crossings of the residual displacement after the yield, one period apart.
    std::vector<double> salite;
    for (std::size_t i = 1; i < r.num_punti(); ++i)
        if (r.tempo[i] > x.spost.t_massimo && x.y[i - 1] < residuo && x.y[i] >= residuo) {
            const double frazione = (residuo - x.y[i - 1]) / (x.y[i] - x.y[i - 1]);
            salite.push_back(r.tempo[i - 1] + frazione * 0.0005);
        }
    QVERIFY(salite.size() >= 4);
    for (std::size_t i = 1; i < salite.size(); ++i)
        QVERIFY(std::fabs(salite[i] - salite[i - 1] - 1.0) <= 1e-4);
    const energia e = calcola_energia(r, x, p);
    QVERIFY(std::fabs(e.isteretica.back() - 10.0 * residuo) <= 1e-4 * 10.0 * residuo);
}

void tst_anelastico::step_load_ductility_is_biggs_closed_form_data()
{
    QTest::addColumn<double>("carico");  // p0/F_y
    QTest::newRow("0.6") << 0.6;
    QTest::newRow("0.75") << 0.75;
    QTest::newRow("0.9") << 0.9;
}

// An undamped elastic–perfectly plastic oscillator under a force p0 applied at once and
// held (here a constant ground acceleration): the work p0·y_max equals ½·F_y·u_y +
// F_y·(y_max − u_y), so μ = 1 / (2·(1 − p0/F_y)) (Biggs, Introduction to Structural
// Dynamics, 1964, §2.6, the elastoplastic resistance under a constant force; 1.25, 2, 5).
void tst_anelastico::step_load_ductility_is_biggs_closed_form()
{
    QFETCH(double, carico);
    const registrazione r = campiona(2.0, 0.0002, [](double) { return 0.1; });
    const double fy = g * 0.1 / carico;
    const parametri p = oscillatore(1.0, 1.0, 0.0, newmark_media, {legame::elastoplastico, fy, 0.0});
    const risposta x = calcola(r, p);
    const double atteso = 1.0 / (2.0 * (1.0 - carico));
    QVERIFY2(std::fabs(x.snervamento->duttilita - atteso) <= 1e-4 * atteso,
             qPrintable(QString::number(x.snervamento->duttilita, 'g', 10)));
}

void tst_anelastico::energy_balance_closes_with_the_yield_energy_data()
{
    QTest::addColumn<legame>("tipo");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<schema_integrazione>("schema");
    QTest::newRow("elastoplastico newmark-media") << legame::elastoplastico << 0.0 << newmark_media;
    QTest::newRow("bilineare newmark-lineare") << legame::bilineare << 0.1 << newmark_lineare;
    QTest::newRow("clough newmark-media") << legame::clough << 0.05 << newmark_media;
}

// F_y a quarter of the elastic peak force: E_I = E_k + E_s + E_d + E_y up to the
// trapezoid's error on the damping integral (h²/4·c·Δv² a step), well under 0.2 % of E_I
// at 400 steps a period; E_y is never negative and never falls (every law here unloads with k)
// but for the trapezoid's error on a step across a corner of the law.
void tst_anelastico::energy_balance_closes_with_the_yield_energy()
{
    QFETCH(legame, tipo);
    QFETCH(double, alfa);
    QFETCH(schema_integrazione, schema);
    const registrazione r = scossa(0.002);
    parametri p = oscillatore(10.0, 0.8, 0.05, schema, {});
    const risposta elastica = calcola(r, p);
    p.molla = {tipo, 0.25 * std::max(elastica.fel.massimo, -elastica.fel.minimo), alfa};
    const risposta x = calcola(r, p);
    const energia e = calcola_energia(r, x, p);
    QVERIFY(x.snervamento->escursioni > 2);
    double ingresso_max = 0.0;
    for (const double ei : e.ingresso)
        ingresso_max = std::max(ingresso_max, std::fabs(ei));
    for (std::size_t i = 0; i < e.errore.size(); ++i) {
        QVERIFY2(std::fabs(e.errore[i]) <= 2e-3 * ingresso_max, qPrintable(QString::number(e.errore[i] / ingresso_max)));
        QVERIFY(e.isteretica[i] >= -1e-9 * ingresso_max);
        if (i > 0)
            QVERIFY(e.isteretica[i] >= e.isteretica[i - 1] - 1e-5 * ingresso_max);
    }
    QVERIFY(e.isteretica.back() > 0.1 * e.ingresso.back());
}

void tst_anelastico::bad_springs_are_refused_data()
{
    QTest::addColumn<legame_molla>("molla");
    QTest::addColumn<schema_integrazione>("schema");
    QTest::addColumn<QString>("parola");
    QTest::newRow("F_y zero") << legame_molla{legame::bilineare, 0.0, 0.1} << newmark_media << "snervamento";
    QTest::newRow("F_y NaN") << legame_molla{legame::clough, std::nan(""), 0.1} << newmark_media << "snervamento";
    QTest::newRow("alfa 1") << legame_molla{legame::bilineare, 5.0, 1.0} << newmark_media << "incrudimento";
    QTest::newRow("alfa negative") << legame_molla{legame::clough, 5.0, -0.1} << newmark_media << "incrudimento";
    QTest::newRow("elastoplastico with alfa") << legame_molla{legame::elastoplastico, 5.0, 0.1} << newmark_media
                                              << "bilineare";
    QTest::newRow("exact scheme") << legame_molla{legame::elastoplastico, 5.0, 0.0} << esatto << "esatto";
}

void tst_anelastico::bad_springs_are_refused()
{
    QFETCH(legame_molla, molla);
    QFETCH(schema_integrazione, schema);
    QFETCH(QString, parola);
    const parametri p = oscillatore(1.0, 0.5, 0.05, schema, molla);
    try {
        calcola(scossa(0.01), p);
        QFAIL("accepted");
    } catch (const std::invalid_argument& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(parola), e.what());
    }
}

QTEST_APPLESS_MAIN(tst_anelastico)
#include "tst_anelastico.moc"
