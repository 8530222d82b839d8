#include "core/testo_csv.h"

#include <QTest>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

const QString intestazione = "t_s,ag_g,y_m,v_m_s,Fin_N,Fel_N,Fvis_N,Fest_N,RES_N,Ek_J,Es_J,Ed_J,Ei_J";

// m = 2 kg, k = 100 N/m, c = 4 N s/m, from rest.
const parametri oscillatore{2.0, 100.0, 4.0};

// Four samples; the second was skipped and the fourth lies past the samples examined.
void quattro_campioni(registrazione& r, risposta& x)
{
    r.tempo = {0.0, 0.01, 0.02, 0.03};
    r.acc_suolo = {0.1, -0.25, 0.5, 1e-7};
    x.y = {0.001, 0.002, -0.0035, 0.004};
    x.v = {-0.5, 0.0, 2.25, 1.0};
    x.forza_inerzia = {12.5, 0.0, -1e-9, 1.0};
    x.forza_elastica = {-3.0, 0.0, 1234567.5, 1.0};
    x.forza_viscosa = {0.25, 0.0, -0.0, 1.0};
    x.forza_sismica = {981.0, 0.0, 4905.0, 1.0};
    x.residuo = {0.0, 0.0, 1.0 / 1024, 1.0};
    x.calcolato = {1, 0, 1, 1};
    x.esaminati = 3;
}

QStringList righe_di(const std::string& testo)
{
    QString t = QString::fromStdString(testo);
    if (!t.endsWith('\n'))
        return {"(manca l'a capo finale)"};
    t.chop(1);
    return t.split('\n');
}

std::uint64_t bit_di(double v) { return std::bit_cast<std::uint64_t>(v); }

// The first nine fields of a row: time, ground acceleration, state and forces.
QString senza_energie(const QString& riga, QChar separatore = ',') { return riga.section(separatore, 0, 8); }

double numero(const QString& campo)
{
    const std::string testo = campo.toStdString();
    double letto = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(testo.data(), testo.data() + testo.size(), letto);
    return letto;
}

} // namespace

class tst_testo_csv : public QObject {
    Q_OBJECT
private slots:
    void intestazione_e_righe_dei_campioni_calcolati();
    void ogni_numero_torna_identico_data();
    void ogni_numero_torna_identico();
    void variante_italiana();
    void serie_corte_non_lette_oltre_la_fine();
    void energie_dal_bilancio_campione_per_campione();
};

void tst_testo_csv::intestazione_e_righe_dei_campioni_calcolati()
{
    registrazione r;
    risposta x;
    quattro_campioni(r, x);
    const QStringList righe = righe_di(testo_csv(r, x, oscillatore, false));
    QCOMPARE(righe.size(), 3);
    QCOMPARE(righe[0], intestazione);
    QCOMPARE(senza_energie(righe[1]), QString("0,0.1,0.001,-0.5,12.5,-3,0.25,981,0"));
    QCOMPARE(senza_energie(righe[2]), QString("0.02,0.5,-0.0035,2.25,-1e-09,1234567.5,-0,4905,0.0009765625"));
    for (const QString& riga : righe)
        QCOMPARE(riga.count(','), 12);
}

void tst_testo_csv::ogni_numero_torna_identico_data()
{
    QTest::addColumn<double>("valore");
    QTest::newRow("un terzo") << 1.0 / 3;
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2;
    QTest::newRow("piu piccolo dei normali") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("il piu grande") << std::numeric_limits<double>::max();
    QTest::newRow("negativo piccolo") << -2.5e-17;
    QTest::newRow("molte cifre") << 123456789.12345679;
    QTest::newRow("zero negativo") << -0.0;
}

void tst_testo_csv::ogni_numero_torna_identico()
{
    QFETCH(double, valore);
    registrazione r;
    risposta x;
    quattro_campioni(r, x);
    // The value in every column of the first row.
    for (auto* serie : {&r.tempo, &r.acc_suolo, &x.y, &x.v, &x.forza_inerzia, &x.forza_elastica, &x.forza_viscosa,
                        &x.forza_sismica, &x.residuo})
        (*serie)[0] = valore;
    const QStringList campi = righe_di(testo_csv(r, x, oscillatore, false)).at(1).split(',');
    QCOMPARE(campi.size(), 13);
    for (const QString& campo : campi.mid(0, 9)) {
        const std::string testo = campo.toStdString();
        double letto = 0.0;
        const auto esito = std::from_chars(testo.data(), testo.data() + testo.size(), letto);
        QVERIFY(esito.ec == std::errc{} && esito.ptr == testo.data() + testo.size());
        QCOMPARE(bit_di(letto), bit_di(valore));
    }
}

void tst_testo_csv::variante_italiana()
{
    registrazione r;
    risposta x;
    quattro_campioni(r, x);
    const std::string testo = testo_csv(r, x, oscillatore, true);
    const QStringList righe = righe_di(testo);
    QCOMPARE(righe.size(), 3);
    QCOMPARE(righe[0], QString(intestazione).replace(',', ';'));
    QCOMPARE(senza_energie(righe[1], ';'), QString("0;0,1;0,001;-0,5;12,5;-3;0,25;981;0"));
    QVERIFY(!righe[2].contains('.'));
    // Each field reads back once its comma is a point again.
    const QStringList campi = righe[2].split(';');
    const double attesi[] = {0.02, 0.5, -0.0035, 2.25, -1e-9, 1234567.5, -0.0, 4905.0, 1.0 / 1024};
    QCOMPARE(campi.size(), 13);
    for (qsizetype c = 0; c < 9; ++c) {
        const std::string campo = QString(campi[c]).replace(',', '.').toStdString();
        double letto = 0.0;
        std::from_chars(campo.data(), campo.data() + campo.size(), letto);
        QCOMPARE(bit_di(letto), bit_di(attesi[c]));
    }
}

void tst_testo_csv::serie_corte_non_lette_oltre_la_fine()
{
    registrazione r;
    risposta x;
    quattro_campioni(r, x);
    x.esaminati = 100;
    x.residuo.resize(2);
    x.calcolato.assign(100, 1);
    const QStringList righe = righe_di(testo_csv(r, x, oscillatore, false));
    QCOMPARE(righe.size(), 3);
    QCOMPARE(senza_energie(righe.last()), QString("0.01,-0.25,0.002,0,0,0,0,0,0"));
    QCOMPARE(righe.last().count(','), 12);
}

// Ek = m v²/2, Es = k y²/2, and from sample to sample by the trapezoidal rule
// Ed += c (v0² + v1²)/2 Δt and Ei += 9.81 m (a0 + a1)/2 (y1 - y0); the skipped
// sample is stepped over.
void tst_testo_csv::energie_dal_bilancio_campione_per_campione()
{
    registrazione r;
    risposta x;
    quattro_campioni(r, x);
    const QStringList righe = righe_di(testo_csv(r, x, oscillatore, false));
    QCOMPARE(righe.size(), 3);
    const QStringList primo = righe[1].split(',').mid(9), terzo = righe[2].split(',').mid(9);
    QCOMPARE(primo.size(), 4);
    QCOMPARE(terzo.size(), 4);
    QCOMPARE(numero(primo[0]), 0.25);
    QCOMPARE(numero(primo[1]), 5e-5);
    QCOMPARE(numero(primo[2]), 0.0);
    QCOMPARE(numero(primo[3]), 0.0);
    QCOMPARE(numero(terzo[0]), 5.0625);
    QCOMPARE(numero(terzo[1]), 6.125e-4);
    QCOMPARE(numero(terzo[2]), 0.2125);
    QCOMPARE(numero(terzo[3]), -0.026487);
}

QTEST_APPLESS_MAIN(tst_testo_csv)
#include "tst_testo_csv.moc"
