/*
 * Checks the code spectra against hand-worked values: the site coefficients S_S and C_C by subsoil
 * class, the horizontal and vertical NTC spectra and the EC8 spectra on each of their four
 * branches, and the damping factor η with its floor. It also covers the topographic coefficient
 * along the slope, the rejection of inadmissible inputs through errore_parametri, and the
 * captioned spectrum built from a scelta_norma. Every test is data-driven: a _data slot fills a
 * QTest table, and the matching slot fetches one row at a time, builds a spettro_norma and reads
 * it with ordinata. Most comparisons go through vicino, a tolerance relative to the expected
 * value.
 */
#include "core/scelta_norma.h"
#include "core/spettri_norma.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

// L'Aquila at TR = 475 years, as the Ministry's grid gives it (rounded).
namespace {
// Values in the brace order of parametri_sito used throughout the file: ag, F0, TC*, as the
// columns of sottosuolo_come_tab_3_2_iv show.
const parametri_sito aquila{0.261, 2.36, 0.347};

// Passes when a lies within relativo times |b|, so the tolerance scales with the expected value b.
// When b is zero only an exact match passes, and a NaN in either argument always fails.
bool vicino(double a, double b, double relativo = 1e-6)
{
    return std::fabs(a - b) <= relativo * std::fabs(b);
}
} // namespace

class tst_spettri_norma : public QObject {
    Q_OBJECT
private slots:
    void sottosuolo_come_tab_3_2_iv_data();
    void sottosuolo_come_tab_3_2_iv();
    void orizzontale_ntc_sui_quattro_rami_data();
    void orizzontale_ntc_sui_quattro_rami();
    void verticale_ntc_sui_quattro_rami_data();
    void verticale_ntc_sui_quattro_rami();
    void ec8_sui_quattro_rami_data();
    void ec8_sui_quattro_rami();
    void ec8_tabelle_3_2_e_3_3_data();
    void ec8_tabelle_3_2_e_3_3();
    void eta_con_il_suo_minimo_data();
    void eta_con_il_suo_minimo();
    void topografia_cala_con_la_quota_data();
    void topografia_cala_con_la_quota();
    void valori_non_ammessi_data();
    void valori_non_ammessi();
    void norma_disegnata_con_il_suo_nome_data();
    void norma_disegnata_con_il_suo_nome();
};

void tst_spettri_norma::sottosuolo_come_tab_3_2_iv_data()
{
    // The int column is cast to categoria_sottosuolo, and the row labels read 0 to 4 as A to E.
    // Each class has one row with a small ag·F0 (0.05·2.5 = 0.125), which gives the upper bound
    // named in the row. Another row uses a large product (0.45·2.5 = 1.125), which drives B, D and
    // E to their lower bound, while C stays between its bounds at 1.025. C_C depends only on TC*
    // here, so it is the same in every row of a class with TC* = 0.25.
    QTest::addColumn<int>("categoria");
    QTest::addColumn<double>("ag");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("tc_stella");
    QTest::addColumn<double>("ss");
    QTest::addColumn<double>("cc");
    // S_S 1.154 at L'Aquila on B, as in published site reports.
    QTest::newRow("B L'Aquila") << 1 << 0.261 << 2.36 << 0.347 << 1.153616 << 1.3593359;
    QTest::newRow("A") << 0 << 0.261 << 2.36 << 0.347 << 1.0 << 1.0;
    QTest::newRow("B tetto 1.20") << 1 << 0.05 << 2.5 << 0.25 << 1.20 << 1.4514587;
    QTest::newRow("B minimo 1.00") << 1 << 0.45 << 2.5 << 0.25 << 1.00 << 1.4514587;
    QTest::newRow("C tetto 1.50") << 2 << 0.05 << 2.5 << 0.25 << 1.50 << 1.6590868;
    QTest::newRow("C in mezzo") << 2 << 0.45 << 2.5 << 0.25 << 1.025 << 1.6590868;
    QTest::newRow("D tetto 1.80") << 3 << 0.05 << 2.5 << 0.25 << 1.80 << 2.5;
    QTest::newRow("D minimo 0.90") << 3 << 0.45 << 2.5 << 0.25 << 0.90 << 2.5;
    QTest::newRow("D in mezzo") << 3 << 0.2 << 2.5 << 0.25 << 1.65 << 2.5;
    QTest::newRow("E tetto 1.60") << 4 << 0.05 << 2.5 << 0.25 << 1.60 << 2.0022663;
    QTest::newRow("E minimo 1.00") << 4 << 0.45 << 2.5 << 0.25 << 1.00 << 2.0022663;
    QTest::newRow("E in mezzo") << 4 << 0.2 << 2.5 << 0.25 << 1.45 << 2.0022663;
}

void tst_spettri_norma::sottosuolo_come_tab_3_2_iv()
{
    QFETCH(int, categoria);
    QFETCH(double, ag);
    QFETCH(double, f0);
    QFETCH(double, tc_stella);
    QFETCH(double, ss);
    QFETCH(double, cc);
    const coefficienti_sottosuolo c =
        coefficienti_ntc(static_cast<categoria_sottosuolo>(categoria), {ag, f0, tc_stella});
    // C_C is held to 1e-7 and S_S to the default 1e-6. The failure message prints the computed
    // value to 12 digits.
    QVERIFY2(vicino(c.ss, ss), qPrintable(QString::number(c.ss, 'g', 12)));
    QVERIFY2(vicino(c.cc, cc, 1e-7), qPrintable(QString::number(c.cc, 'g', 12)));
}

// Expected ordinates written from eq. [3.2.2] by hand: S = 1.153616,
// TB = 0.157230 s, TC = 0.471690 s, TD = 2.644 s; Se(1 s) = 0.335 g agrees with
// the published 0.2233 g of the design spectrum with q = 1.5.
void tst_spettri_norma::orizzontale_ntc_sui_quattro_rami_data()
{
    // The rows agree with each other: Se(0) = 0.261·1.153616 = 0.30109, and the plateau is
    // Se(0)·F0 = 0.30109·2.36 = 0.71058. At 1 s it falls as TC/T to 0.71058·0.47169 = 0.33517, and
    // at 3 s as TC·TD/T² to 0.33517·2.644/9 = 0.098467. The first-branch row sits exactly at TB/2.
    QTest::addColumn<double>("periodo");
    QTest::addColumn<double>("se");
    QTest::newRow("T = 0: ag S") << 0.0 << 0.301093776;
    QTest::newRow("primo ramo, TB/2") << 0.0786149268 << 0.50583754;
    QTest::newRow("plateau") << 0.3 << 0.71058131;
    QTest::newRow("ramo 1/T") << 1.0 << 0.33517379;
    QTest::newRow("ramo 1/T2") << 3.0 << 0.098466610;
}

void tst_spettri_norma::orizzontale_ntc_sui_quattro_rami()
{
    QFETCH(double, periodo);
    QFETCH(double, se);
    // Soil B with T1 keeps S equal to S_S, and 5 % damping gives η = 1 (see the eta rows), so the
    // ordinates depend only on site and soil.
    const spettro_norma s =
        spettro_ntc_orizzontale(aquila, categoria_sottosuolo::B, categoria_topografica::T1, 1.0, 0.05);
    // TB is one third of TC here: 0.47168956/3 = 0.15722985.
    QVERIFY(vicino(s.tb, 0.15722985));
    QVERIFY(vicino(s.tc, 0.47168956));
    QVERIFY(vicino(s.td, 2.644));
    QVERIFY2(vicino(ordinata(s, periodo), se), qPrintable(QString::number(ordinata(s, periodo), 'g', 12)));
}

// Eq. [3.2.8]: Fv = 1.6276687; Se(0) = ag·Fv/F0 (the first branch divides by η·F0).
void tst_spettri_norma::verticale_ntc_sui_quattro_rami_data()
{
    // The row periods imply TB = 0.05 s (its half is 0.025), TC = 0.15 s and TD = 1.0 s. The
    // plateau 0.42482 is 0.261·1.6276687; at 0.5 s it falls to 0.42482·0.15/0.5 = 0.12745, and at
    // 2 s to 0.42482·0.15·1.0/4 = 0.015931.
    QTest::addColumn<double>("periodo");
    QTest::addColumn<double>("se");
    QTest::newRow("T = 0: 1.35 ag^1.5") << 0.0 << 0.18000913;
    QTest::newRow("primo ramo, TB/2") << 0.025 << 0.30241534;
    QTest::newRow("plateau") << 0.1 << 0.42482154;
    QTest::newRow("ramo 1/T") << 0.5 << 0.12744646;
    QTest::newRow("ramo 1/T2") << 2.0 << 0.015930808;
}

void tst_spettri_norma::verticale_ntc_sui_quattro_rami()
{
    QFETCH(double, periodo);
    QFETCH(double, se);
    // The vertical spectrum takes no subsoil class, and with T1 its S is 1, as
    // topografia_cala_con_la_quota checks.
    const spettro_norma s = spettro_ntc_verticale(aquila, categoria_topografica::T1, 1.0, 0.05);
    QVERIFY2(vicino(ordinata(s, periodo), se), qPrintable(QString::number(ordinata(s, periodo), 'g', 12)));
}

void tst_spettri_norma::ec8_sui_quattro_rami_data()
{
    // Columns tipo 0 and 1 are cast to tipo_spettro_ec8 for type 1 and type 2, as the row names
    // read. For type 1, soil C and ag 0.25: S = 1.15 gives Se(0) = 0.2875 and a plateau of
    // 0.2875·2.5 = 0.71875. At T = 0.1 s, which is TB/2, the ordinate is 0.2875·(1 + 0.5·(2.5·η −
    // 1)) = 0.503125 with η = 1. At 10 % damping η = 0.81650 lowers it to 0.43718.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("terreno");
    QTest::addColumn<double>("ag");
    QTest::addColumn<double>("smorzamento");
    QTest::addColumn<double>("periodo");
    QTest::addColumn<double>("se");
    QTest::newRow("1 C, T = 0") << 0 << 2 << 0.25 << 0.05 << 0.0 << 0.2875;
    QTest::newRow("1 C, primo ramo") << 0 << 2 << 0.25 << 0.05 << 0.1 << 0.503125;
    QTest::newRow("1 C, plateau") << 0 << 2 << 0.25 << 0.05 << 0.4 << 0.71875;
    QTest::newRow("1 C, ramo 1/T") << 0 << 2 << 0.25 << 0.05 << 1.0 << 0.43125;
    QTest::newRow("1 C, ramo 1/T2") << 0 << 2 << 0.25 << 0.05 << 3.0 << 0.095833333;
    QTest::newRow("1 C 10 %, primo ramo") << 0 << 2 << 0.25 << 0.10 << 0.1 << 0.43717846;
    QTest::newRow("1 C 10 %, ramo 1/T") << 0 << 2 << 0.25 << 0.10 << 1.0 << 0.35211415;
    QTest::newRow("2 D, T = 0") << 1 << 3 << 0.1 << 0.05 << 0.0 << 0.18;
    QTest::newRow("2 D, primo ramo") << 1 << 3 << 0.1 << 0.05 << 0.05 << 0.315;
    QTest::newRow("2 D, plateau") << 1 << 3 << 0.1 << 0.05 << 0.2 << 0.45;
    QTest::newRow("2 D, ramo 1/T") << 1 << 3 << 0.1 << 0.05 << 0.6 << 0.225;
    QTest::newRow("2 D, ramo 1/T2") << 1 << 3 << 0.1 << 0.05 << 2.0 << 0.0405;
}

void tst_spettri_norma::ec8_sui_quattro_rami()
{
    QFETCH(int, tipo);
    QFETCH(int, terreno);
    QFETCH(double, ag);
    QFETCH(double, smorzamento);
    QFETCH(double, periodo);
    QFETCH(double, se);
    const spettro_norma s = spettro_ec8(ag, static_cast<tipo_spettro_ec8>(tipo),
                                        static_cast<categoria_sottosuolo>(terreno), smorzamento);
    QVERIFY2(vicino(ordinata(s, periodo), se), qPrintable(QString::number(ordinata(s, periodo), 'g', 12)));
}

void tst_spettri_norma::ec8_tabelle_3_2_e_3_3_data()
{
    // The table values go through QCOMPARE, which for doubles allows only a tiny relative
    // difference. The plateau at 5 % damping must be ag·S·2.5, e.g. 0.2·1.35·2.5 = 0.675 for type
    // 2 on soil B.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("terreno");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("tb");
    QTest::addColumn<double>("tc");
    QTest::addColumn<double>("td");
    QTest::newRow("1 A") << 0 << 0 << 1.00 << 0.15 << 0.40 << 2.0;
    QTest::newRow("1 B") << 0 << 1 << 1.20 << 0.15 << 0.50 << 2.0;
    QTest::newRow("1 C") << 0 << 2 << 1.15 << 0.20 << 0.60 << 2.0;
    QTest::newRow("1 D") << 0 << 3 << 1.35 << 0.20 << 0.80 << 2.0;
    QTest::newRow("1 E") << 0 << 4 << 1.40 << 0.15 << 0.50 << 2.0;
    QTest::newRow("2 A") << 1 << 0 << 1.00 << 0.05 << 0.25 << 1.2;
    QTest::newRow("2 B") << 1 << 1 << 1.35 << 0.05 << 0.25 << 1.2;
    QTest::newRow("2 C") << 1 << 2 << 1.50 << 0.10 << 0.25 << 1.2;
    QTest::newRow("2 D") << 1 << 3 << 1.80 << 0.10 << 0.30 << 1.2;
    QTest::newRow("2 E") << 1 << 4 << 1.60 << 0.05 << 0.25 << 1.2;
}

void tst_spettri_norma::ec8_tabelle_3_2_e_3_3()
{
    QFETCH(int, tipo);
    QFETCH(int, terreno);
    QFETCH(double, s);
    QFETCH(double, tb);
    QFETCH(double, tc);
    QFETCH(double, td);
    const spettro_norma r = spettro_ec8(0.2, static_cast<tipo_spettro_ec8>(tipo),
                                        static_cast<categoria_sottosuolo>(terreno), 0.05);
    QCOMPARE(r.s, s);
    QCOMPARE(r.tb, tb);
    QCOMPARE(r.tc, tc);
    QCOMPARE(r.td, td);
    QVERIFY(vicino(r.plateau, 0.2 * s * 2.5, 1e-15));
}

void tst_spettri_norma::eta_con_il_suo_minimo_data()
{
    // Every row fits √(10/(5+ξ%)) with a floor of 0.55. 28 % gives √(10/33) = 0.55048, just above
    // the floor, while 30 % would give √(10/35) = 0.5345 and is raised to 0.55.
    QTest::addColumn<double>("smorzamento");
    QTest::addColumn<double>("eta");
    QTest::newRow("0 %") << 0.0 << std::sqrt(2.0);
    QTest::newRow("5 %") << 0.05 << 1.0;
    QTest::newRow("10 %") << 0.10 << 0.81649658;
    QTest::newRow("28 %, appena sopra il minimo") << 0.28 << 0.55048188;
    QTest::newRow("30 %, minimo") << 0.30 << 0.55;
    QTest::newRow("50 %, minimo") << 0.50 << 0.55;
}

void tst_spettri_norma::eta_con_il_suo_minimo()
{
    QFETCH(double, smorzamento);
    QFETCH(double, eta);
    QVERIFY2(vicino(fattore_eta(smorzamento), eta, 1e-8), qPrintable(QString::number(fattore_eta(smorzamento))));
    // The floor reaches the spectra themselves, at the plateau.
    const spettro_norma s =
        spettro_ntc_orizzontale(aquila, categoria_sottosuolo::A, categoria_topografica::T1, 0.0, smorzamento);
    QVERIFY(vicino(ordinata(s, s.tb), 0.261 * 2.36 * eta, 1e-8));
}

void tst_spettri_norma::topografia_cala_con_la_quota_data()
{
    // quota runs from 0 at the base to 1 at the crest, and S_T grows linearly from 1 to the
    // category's crest value. T2 at half height gives 1 + 0.2·0.5 = 1.1, and T4 at a quarter gives
    // 1 + 0.4·0.25 = 1.1. The int column maps to T1 through T4 in that order.
    QTest::addColumn<int>("categoria");
    QTest::addColumn<double>("quota");
    QTest::addColumn<double>("st");
    QTest::newRow("T1 in cresta") << 0 << 1.0 << 1.0;
    QTest::newRow("T2 in cresta") << 1 << 1.0 << 1.2;
    QTest::newRow("T2 a metà") << 1 << 0.5 << 1.1;
    QTest::newRow("T2 alla base") << 1 << 0.0 << 1.0;
    QTest::newRow("T3 a tre quarti") << 2 << 0.75 << 1.15;
    QTest::newRow("T4 in cresta") << 3 << 1.0 << 1.4;
    QTest::newRow("T4 a un quarto") << 3 << 0.25 << 1.1;
}

void tst_spettri_norma::topografia_cala_con_la_quota()
{
    QFETCH(int, categoria);
    QFETCH(double, quota);
    QFETCH(double, st);
    const auto topografia = static_cast<categoria_topografica>(categoria);
    QVERIFY(vicino(coefficiente_topografico(topografia, quota), st, 1e-15));
    // S = S_S·S_T, on the horizontal and on the vertical spectrum alike.
    const spettro_norma o = spettro_ntc_orizzontale(aquila, categoria_sottosuolo::B, topografia, quota, 0.05);
    // 1.153616 is S_S for this site on soil B, as in the first row of sottosuolo_come_tab_3_2_iv.
    // The vertical S carries S_T alone, with no subsoil factor.
    QVERIFY(vicino(o.s, 1.153616 * st, 1e-12));
    const spettro_norma v = spettro_ntc_verticale(aquila, topografia, quota, 0.05);
    QVERIFY(vicino(v.s, st, 1e-15));
}

void tst_spettri_norma::valori_non_ammessi_data()
{
    // Each row spoils one input while the others stay valid (ag 0.2, F0 2.4, quota 1.0, damping 5
    // %, period 1 s). The last row probes overflow: 10·1e308 already exceeds the largest double.
    QTest::addColumn<double>("ag");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("quota");
    QTest::addColumn<double>("smorzamento");
    QTest::addColumn<double>("periodo");
    QTest::newRow("ag negativa") << -0.1 << 2.4 << 1.0 << 0.05 << 1.0;
    QTest::newRow("ag NaN") << std::nan("") << 2.4 << 1.0 << 0.05 << 1.0;
    QTest::newRow("F0 nullo") << 0.2 << 0.0 << 1.0 << 0.05 << 1.0;
    QTest::newRow("quota sopra la cresta") << 0.2 << 2.4 << 1.5 << 0.05 << 1.0;
    QTest::newRow("smorzamento 100 %") << 0.2 << 2.4 << 1.0 << 1.0 << 1.0;
    QTest::newRow("smorzamento negativo") << 0.2 << 2.4 << 1.0 << -0.01 << 1.0;
    QTest::newRow("periodo negativo") << 0.2 << 2.4 << 1.0 << 0.05 << -1.0;
    QTest::newRow("periodo infinito") << 0.2 << 2.4 << 1.0 << 0.05 << std::numeric_limits<double>::infinity();
    QTest::newRow("ag di 1e308 g") << 1e308 << 2.4 << 1.0 << 0.05 << 1.0;
    QTest::newRow("ag oltre 10 g") << 10.5 << 2.4 << 1.0 << 0.05 << 1.0;
    QTest::newRow("F0 che porta il plateau oltre i double") << 10.0 << 1e308 << 1.0 << 0.05 << 1.0;
}

void tst_spettri_norma::valori_non_ammessi()
{
    QFETCH(double, ag);
    QFETCH(double, f0);
    QFETCH(double, quota);
    QFETCH(double, smorzamento);
    QFETCH(double, periodo);
    // Soil C, T2 and TC* 0.3 are fixed, so only the fetched values vary. The error may come either
    // while building the spectrum or while reading an ordinate, since both run inside the checked
    // block. An exception of any other type fails the row.
    QVERIFY_THROWS_EXCEPTION(errore_parametri, {
        const spettro_norma s = spettro_ntc_orizzontale({ag, f0, 0.3}, categoria_sottosuolo::C,
                                                        categoria_topografica::T2, quota, smorzamento);
        ordinata(s, periodo);
    });
}

void tst_spettri_norma::norma_disegnata_con_il_suo_nome_data()
{
    // An empty caption means no spectrum is expected at all. The horizontal NTC caption names soil
    // and topography, the vertical one only topography, and the EC8 ones only soil; all of them
    // end with the site's ag.
    QTest::addColumn<int>("norma");
    QTest::addColumn<QString>("nome");
    QTest::newRow("nessuna") << int(norma_spettro::nessuna) << QString();
    QTest::newRow("NTC orizzontale") << int(norma_spettro::ntc_orizzontale)
                                     << "NTC 2018 orizzontale, suolo C, T3, ag 0.25 g";
    QTest::newRow("NTC verticale") << int(norma_spettro::ntc_verticale) << "NTC 2018 verticale, T3, ag 0.25 g";
    QTest::newRow("EC8 tipo 1") << int(norma_spettro::ec8_tipo_1) << "EC8 tipo 1, suolo C, ag 0.25 g";
    QTest::newRow("EC8 tipo 2") << int(norma_spettro::ec8_tipo_2) << "EC8 tipo 2, suolo C, ag 0.25 g";
}

// The code spectrum both faces draw: the values of the choice at 5 %, its
// caption, and no grid read for a site typed by hand.
void tst_spettri_norma::norma_disegnata_con_il_suo_nome()
{
    QFETCH(int, norma);
    QFETCH(QString, nome);
    scelta_norma s;
    s.norma = static_cast<norma_spettro>(norma);
    s.sito = {0.25, 2.4, 0.3};
    s.sottosuolo = categoria_sottosuolo::C;
    s.topografia = categoria_topografica::T3;
    // Any call to this grid accessor throws std::logic_error, which ends the test with an error.
    // Every row therefore requires that the site typed into s.sito is used without reading a grid.
    const auto senza_griglia = []() -> const reticolo& { throw std::logic_error("griglia letta"); };
    const std::optional<norma_disegnata> n = norma_disegnata_di(s, senza_griglia);
    QCOMPARE(n.has_value(), !nome.isEmpty());
    if (!n)
        return;
    QCOMPARE(QString::fromStdString(n->nome), nome);
    // The dereference relies on a spectrum being present, which holds here because the row with
    // nessuna has already returned. The expected values are rebuilt through sito_scelto and
    // spettro_scelto at 5 % damping.
    const spettro_norma atteso = *spettro_scelto(s, sito_scelto(s, senza_griglia), 0.05);
    QCOMPARE(n->valori.plateau, atteso.plateau);
    QCOMPARE(n->valori.tc, atteso.tc);
    QCOMPARE(n->sito.ag, 0.25);
}

// QTEST_APPLESS_MAIN runs the slots without creating a Qt application object. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(tst_spettri_norma)
#include "tst_spettri_norma.moc"
