#include "core/funzioni_fisse.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <random>

namespace {

using funzione = std::function<double(double, double)>;

const std::map<QString, funzione>& funzioni()
{
    static const std::map<QString, funzione> tabella{
        {"esponenziale", [](double x, double) { return esponenziale(x); }},
        {"logaritmo", [](double x, double) { return logaritmo(x); }},
        {"logaritmo_1_piu", [](double x, double) { return logaritmo_1_piu(x); }},
        {"potenza", [](double x, double y) { return potenza(x, y); }},
        {"seno", [](double x, double) { return seno(x); }},
        {"coseno", [](double x, double) { return coseno(x); }},
        {"arcoseno", [](double x, double) { return arcoseno(x); }},
        {"arcotangente2", [](double y, double x) { return arcotangente2(y, x); }},
        {"ipotenusa", [](double x, double y) { return ipotenusa(x, y); }},
    };
    return tabella;
}

// Distance in units in the last place.
double ulp_di_distanza(double a, double b) { return std::fabs(a - b) / (std::nextafter(std::fabs(b), INFINITY) - std::fabs(b)); }

} // namespace

class tst_funzioni_fisse : public QObject {
    Q_OBJECT
private slots:
    void arrotondate_come_il_valore_vero_data();
    void arrotondate_come_il_valore_vero();
    void casi_limite();
    void entro_un_ulp_dalla_libreria_c_data();
    void entro_un_ulp_dalla_libreria_c();
};

// The expected values are the true ones rounded to the nearest double,
// computed by mpmath at 200 bits.
void tst_funzioni_fisse::arrotondate_come_il_valore_vero_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("atteso");
    const auto riga = [](const char* caso, const char* nome, double x, double y, double atteso) {
        QTest::newRow(caso) << QString(nome) << x << y << atteso;
    };
    riga("e", "esponenziale", 1.0, 0.0, 0x1.5bf0a8b145769p+1);
    riga("e^-700", "esponenziale", -700.0, 0.0, 0x1.14f2b0fb9307fp-1010);
    riga("e^0.5", "esponenziale", 0.5, 0.0, 0x1.a61298e1e069cp+0);
    riga("ln 10", "logaritmo", 10.0, 0.0, 0x1.26bb1bbb55516p+1);
    riga("ln 200", "logaritmo", 200.0, 0.0, 0x1.5317a1b949c53p+2);
    riga("ln(1 + 2^-52)", "logaritmo", 0x1.0000000000001p+0, 0.0, 0x1.fffffffffffffp-53);
    riga("ln 1e-300", "logaritmo", 1e-300, 0.0, -0x1.5963447f87fb5p+9);
    riga("ln(1 + 1e-10)", "logaritmo_1_piu", 1e-10, 0.0, 0x1.b7cdfd9d1d693p-34);
    riga("0.3^-0.2", "potenza", 0.3, -0.2, 0x1.45b2cebaf5211p+0);
    riga("0.45^-0.33", "potenza", 0.45, -0.33, 0x1.4d2e4254249b8p+0);
    riga("sin 1", "seno", 1.0, 0.0, 0x1.aed548f090ceep-1);
    riga("sin 100", "seno", 100.0, 0.0, -0x1.03425b78c4db8p-1);
    riga("cos 0.75", "coseno", 0.75, 0.0, 0x1.769fec655211fp-1);
    riga("cos 3", "coseno", 3.0, 0.0, -0x1.fae04be85e5d2p-1);
    riga("asin 0.5", "arcoseno", 0.5, 0.0, 0x1.0c152382d7366p-1);
    riga("asin 0.999", "arcoseno", 0.999, 0.0, 0x1.86ac9ad18f803p+0);
    riga("atan2(1, -2)", "arcotangente2", 1.0, -2.0, 0x1.56c6e7397f5aep+1);
    riga("atan2(3, 0.1)", "arcotangente2", 3.0, 0.1, 0x1.8997fbb8b19c0p+0);
    riga("ipotenusa (3, 4)", "ipotenusa", 3.0, 4.0, 5.0);
    riga("ipotenusa (1e300, 1e300)", "ipotenusa", 1e300, 1e300, 0x1.0e4d50f99b211p+997);
}

void tst_funzioni_fisse::arrotondate_come_il_valore_vero()
{
    QFETCH(QString, nome);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, atteso);
    const double calcolato = funzioni().at(nome)(x, y);
    QVERIFY2(calcolato == atteso, qPrintable(QString::asprintf("%a invece di %a", calcolato, atteso)));
}

void tst_funzioni_fisse::casi_limite()
{
    QCOMPARE(esponenziale(0.0), 1.0);
    QCOMPARE(esponenziale(710.0), INFINITY);
    QCOMPARE(esponenziale(-746.0), 0.0);
    QVERIFY(std::isnan(esponenziale(NAN)));
    QCOMPARE(logaritmo(1.0), 0.0);
    QCOMPARE(logaritmo(0.0), -INFINITY);
    QVERIFY(std::isnan(logaritmo(-1.0)));
    QCOMPARE(logaritmo(INFINITY), INFINITY);
    QCOMPARE(potenza(0.0, 2.0), 0.0);
    QCOMPARE(potenza(5.0, 0.0), 1.0);
    QVERIFY(std::isnan(potenza(-2.0, 0.5)));
    QCOMPARE(seno(0.0), 0.0);
    QCOMPARE(coseno(0.0), 1.0);
    QVERIFY(std::isnan(seno(INFINITY)));
    QCOMPARE(arcoseno(1.0), 0x1.921fb54442d18p+0);
    QCOMPARE(arcoseno(-1.0), -0x1.921fb54442d18p+0);
    QVERIFY(std::isnan(arcoseno(1.5)));
    QCOMPARE(arcotangente2(0.0, -1.0), 0x1.921fb54442d18p+1);
    QCOMPARE(arcotangente2(0.0, 1.0), 0.0);
    QCOMPARE(ipotenusa(0.0, 0.0), 0.0);
}

// glibc keeps these within one ulp of the true value: so must they be, over
// the arguments the program gives them.
void tst_funzioni_fisse::entro_un_ulp_dalla_libreria_c_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<double>("da");
    QTest::addColumn<double>("a");
    QTest::newRow("esponenziale") << "esponenziale" << -30.0 << 30.0;
    QTest::newRow("logaritmo") << "logaritmo" << 1e-6 << 1e6;
    QTest::newRow("seno") << "seno" << -7.0 << 7.0;
    QTest::newRow("coseno") << "coseno" << -7.0 << 7.0;
    QTest::newRow("arcoseno") << "arcoseno" << -1.0 << 1.0;
    QTest::newRow("arcotangente2") << "arcotangente2" << -5.0 << 5.0;
    QTest::newRow("potenza") << "potenza" << 0.01 << 3.0;
}

void tst_funzioni_fisse::entro_un_ulp_dalla_libreria_c()
{
    QFETCH(QString, nome);
    QFETCH(double, da);
    QFETCH(double, a);
    const std::map<QString, funzione> libreria{
        {"esponenziale", [](double x, double) { return std::exp(x); }},
        {"logaritmo", [](double x, double) { return std::log(x); }},
        {"seno", [](double x, double) { return std::sin(x); }},
        {"coseno", [](double x, double) { return std::cos(x); }},
        {"arcoseno", [](double x, double) { return std::asin(x); }},
        {"arcotangente2", [](double y, double x) { return std::atan2(y, x); }},
        {"potenza", [](double x, double y) { return std::pow(x, y); }},
    };
    std::mt19937_64 generatore(20261215);
    std::uniform_real_distribution<double> tra(da, a), esponente(-3.0, 3.0);
    for (int i = 0; i < 5000; ++i) {
        const double x = tra(generatore), y = nome == "potenza" ? esponente(generatore) : tra(generatore);
        const double nostro = funzioni().at(nome)(x, y), loro = libreria.at(nome)(x, y);
        QVERIFY2(ulp_di_distanza(nostro, loro) <= 1.0, qPrintable(QString::asprintf("%a, %a: %a e %a", x, y, nostro, loro)));
    }
}

QTEST_APPLESS_MAIN(tst_funzioni_fisse)
#include "tst_funzioni_fisse.moc"
