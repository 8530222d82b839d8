#include "core/reticolo.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <string>

// maglie_strette.csv: rows 0.1° apart (ids 222·row + column), columns 0.01°
// apart, so a cell is ten times taller than wide; row 3 has only two nodes.
namespace {

std::string contenuto_di(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("manca %s", qPrintable(percorso));
    const QByteArray dati = file.readAll();
    return std::string(dati.constData(), static_cast<std::size_t>(dati.size()));
}

const reticolo& griglia_stretta()
{
    static const reticolo r = leggi_reticolo(contenuto_di(ONDALIA_DATI_RETICOLO "/maglie_strette.csv"));
    return r;
}

bool vicino(double a, double b, double relativo)
{
    return std::fabs(a - b) <= relativo * std::fabs(b);
}

// Annex A by another road: the spherical law of cosines for the distance.
double distanza(double lat1, double lon1, double lat2, double lon2)
{
    const double r = 3.14159265358979323846 / 180.0;
    return std::acos(std::sin(lat1 * r) * std::sin(lat2 * r) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r));
}

double interpola(double p1, double p2, double tr1, double tr2, double tr)
{
    return std::exp(std::log(p1) + std::log(p2 / p1) * std::log(tr / tr1) / std::log(tr2 / tr1));
}

} // namespace

class tst_reticolo : public QObject {
    Q_OBJECT
private slots:
    void maglia_che_contiene_il_sito_non_i_quattro_nodi_piu_vicini();
    void sito_su_un_nodo_prende_i_suoi_valori_data();
    void sito_su_un_nodo_prende_i_suoi_valori();
    void angoli_interpolati_in_tr_poi_pesati_con_l_inverso_della_distanza();
    void sito_fuori_da_maglie_complete_data();
    void sito_fuori_da_maglie_complete();
    void periodo_di_ritorno_fuori_dal_reticolo_data();
    void periodo_di_ritorno_fuori_dal_reticolo();
    void reticolo_mal_formato_nomina_la_riga_data();
    void reticolo_mal_formato_nomina_la_riga();
    void reticolo_nazionale_a_475_anni_data();
    void reticolo_nazionale_a_475_anni();
};

void tst_reticolo::maglia_che_contiene_il_sito_non_i_quattro_nodi_piu_vicini()
{
    // 0.01° below row 0, in the cell of columns 1-2: nodes 0 and 3 of row 0 are
    // nearer than corners 223 and 224, and carry other values.
    const double lat = 44.99, lon = 10.015;
    const std::array<int, 4> attesa{1, 2, 223, 224};
    QCOMPARE(maglia_del_sito(griglia_stretta(), lat, lon), attesa);
    const parametri_sito p = parametri_al_sito(griglia_stretta(), lat, lon, 475);
    QVERIFY(vicino(p.ag, 0.3, 1e-14));
    QVERIFY(vicino(p.f0, 2.56, 1e-14));
    QVERIFY(vicino(p.tc_stella, 0.39, 1e-14));
}

void tst_reticolo::sito_su_un_nodo_prende_i_suoi_valori_data()
{
    QTest::addColumn<double>("periodo_ritorno");
    QTest::addColumn<double>("ag");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("tc_stella");
    QTest::newRow("475 anni, tabulato") << 475.0 << 0.76525 << 2.936 << 0.52672;
    QTest::newRow("30 anni, il primo") << 30.0 << 0.39585 << 2.9 << 0.45;
    QTest::newRow("2475 anni, l'ultimo") << 2475.0 << 1.1599 << 2.948 << 0.55067;
    // By hand: log p linear in log TR between 201 and 475 years.
    QTest::newRow("300 anni, interpolato") << 300.0 << 0.671969962 << 2.93279247 << 0.520138558;
}

void tst_reticolo::sito_su_un_nodo_prende_i_suoi_valori()
{
    QFETCH(double, periodo_ritorno);
    QFETCH(double, ag);
    QFETCH(double, f0);
    QFETCH(double, tc_stella);
    // Node 447, at the corner of one complete cell and one that is not.
    const parametri_sito p = parametri_al_sito(griglia_stretta(), 44.8, 10.03, periodo_ritorno);
    QVERIFY2(vicino(p.ag, ag, 1e-8), qPrintable(QString::number(p.ag, 'g', 12)));
    QVERIFY2(vicino(p.f0, f0, 1e-8), qPrintable(QString::number(p.f0, 'g', 12)));
    QVERIFY2(vicino(p.tc_stella, tc_stella, 1e-8), qPrintable(QString::number(p.tc_stella, 'g', 12)));
}

void tst_reticolo::angoli_interpolati_in_tr_poi_pesati_con_l_inverso_della_distanza()
{
    const double lat = 44.83, lon = 10.027, tr = 300;
    const std::array<int, 4> attesa{224, 225, 446, 447};
    QCOMPARE(maglia_del_sito(griglia_stretta(), lat, lon), attesa);
    // ag of the corners at 201 and 475 years, from the fixture (g/10 there).
    struct angolo {
        double lat, lon, ag_201, ag_475;
    };
    const std::array<angolo, 4> angoli{{{44.9, 10.02, 0.2, 0.3},
                                        {44.9, 10.03, 0.3, 0.50821},
                                        {44.8, 10.02, 0.4, 0.70565},
                                        {44.8, 10.03, 0.6, 0.76525}}};
    double pesati = 0.0, pesi = 0.0, pesati_201 = 0.0, pesati_475 = 0.0;
    for (const angolo& a : angoli) {
        const double peso = 1.0 / distanza(lat, lon, a.lat, a.lon);
        pesati += peso * interpola(a.ag_201, a.ag_475, 201, 475, tr);
        pesati_201 += peso * a.ag_201;
        pesati_475 += peso * a.ag_475;
        pesi += peso;
    }
    const double ag = parametri_al_sito(griglia_stretta(), lat, lon, tr).ag;
    QVERIFY2(vicino(ag, pesati / pesi, 1e-9), qPrintable(QString::number(ag, 'g', 12)));
    // Weighting first and interpolating after would give another value.
    const double all_inverso = interpola(pesati_201 / pesi, pesati_475 / pesi, 201, 475, tr);
    QVERIFY(!vicino(ag, all_inverso, 1e-5));
}

void tst_reticolo::sito_fuori_da_maglie_complete_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("a nord del reticolo") << 45.05 << 10.015;
    QTest::newRow("a est del reticolo") << 44.95 << 10.05;
    QTest::newRow("maglia senza il nodo 668") << 44.75 << 10.015;
    QTest::newRow("coordinate NaN") << std::nan("") << 10.015;
}

void tst_reticolo::sito_fuori_da_maglie_complete()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    try {
        parametri_al_sito(griglia_stretta(), lat, lon, 475);
        QFAIL("nessun errore");
    } catch (const errore_parametri& e) {
        QVERIFY2(std::string(e.what()).find("non cade in una maglia completa del reticolo") != std::string::npos,
                 e.what());
    }
}

void tst_reticolo::periodo_di_ritorno_fuori_dal_reticolo_data()
{
    QTest::addColumn<double>("periodo_ritorno");
    QTest::newRow("29 anni") << 29.0;
    QTest::newRow("2476 anni") << 2476.0;
    QTest::newRow("NaN") << std::nan("");
}

void tst_reticolo::periodo_di_ritorno_fuori_dal_reticolo()
{
    QFETCH(double, periodo_ritorno);
    QVERIFY_THROWS_EXCEPTION(errore_parametri, parametri_al_sito(griglia_stretta(), 44.95, 10.015, periodo_ritorno));
}

void tst_reticolo::reticolo_mal_formato_nomina_la_riga_data()
{
    const std::string completo = contenuto_di(ONDALIA_DATI_RETICOLO "/maglie_strette.csv");
    const std::size_t fine_intestazione = completo.find('\n') + 1;
    const std::string intestazione = completo.substr(0, fine_intestazione);
    const std::string prima = completo.substr(fine_intestazione, completo.find('\n', fine_intestazione) + 1 - fine_intestazione);
    const auto con_prima_cambiata = [&](const std::string& da, const std::string& a) {
        std::string riga = prima;
        riga.replace(riga.find(da), da.size(), a);
        return QByteArray::fromStdString(intestazione + riga);
    };
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("parole");
    QTest::newRow("intestazione con un nome diverso")
        << QByteArray::fromStdString("\"OBJECTID\",\"ID\",\"LAT\",\"LON\"" + intestazione.substr(27) + prima)
        << "riga 1: la colonna 3 dovrebbe essere LON";
    QTest::newRow("intestazione corta") << QByteArray("\"OBJECTID\",\"ID\"\n") << "riga 1: l'intestazione ha 2 colonne";
    QTest::newRow("campo mancante") << con_prima_cambiata(",10.00,", ",") << "riga 2: 30 campi invece di 31";
    QTest::newRow("virgola decimale") << con_prima_cambiata("45.0", "45,0") << "riga 2: 32 campi invece di 31";
    QTest::newRow("lettere") << con_prima_cambiata("2.8", "2.8x") << "riga 2: la colonna T30F0 non è un numero";
    QTest::newRow("campo vuoto") << con_prima_cambiata(",2.8,", ",,") << "riga 2: la colonna T30F0";
    QTest::newRow("ag negativa") << con_prima_cambiata(",2.5,2.8,", ",-2.5,2.8,") << "riga 2: la colonna T30ag";
    QTest::newRow("ID decimale") << con_prima_cambiata("1,0,", "1,0.5,") << "riga 2: la colonna ID non è un intero";
    QTest::newRow("latitudine impossibile") << con_prima_cambiata("45.0", "95.0") << "riga 2: la colonna LAT";
    QTest::newRow("nodo ripetuto") << QByteArray::fromStdString(completo + prima) << "il nodo 0 compare due volte";
    QTest::newRow("solo intestazione") << QByteArray::fromStdString(intestazione) << "nessun nodo letto";
    QTest::newRow("vuoto") << QByteArray() << "nessun nodo letto";
}

void tst_reticolo::reticolo_mal_formato_nomina_la_riga()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, parole);
    try {
        leggi_reticolo(std::string_view(contenuto.constData(), static_cast<std::size_t>(contenuto.size())));
        QFAIL("nessun errore");
    } catch (const errore_lettura& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(parole), e.what());
    }
}

// The Ministry's grid as shipped, against the figures its README gives.
void tst_reticolo::reticolo_nazionale_a_475_anni_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("ag");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("tc_stella");
    QTest::newRow("L'Aquila") << 42.35 << 13.40 << 0.261 << 2.36 << 0.347;
    QTest::newRow("Milano") << 45.464 << 9.19 << 0.050 << 2.66 << 0.280;
    QTest::newRow("Cagliari, fuori dal reticolo") << 39.22 << 9.11 << 0.0 << 0.0 << 0.0;
}

void tst_reticolo::reticolo_nazionale_a_475_anni()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, ag);
    QFETCH(double, f0);
    QFETCH(double, tc_stella);
    static const reticolo italia = leggi_reticolo(contenuto_di(ONDALIA_RETICOLO_NAZIONALE));
    QCOMPARE(italia.nodi.size(), std::size_t{10751});
    if (ag == 0.0) {
        QVERIFY_THROWS_EXCEPTION(errore_parametri, parametri_al_sito(italia, lat, lon, 475));
        return;
    }
    const parametri_sito p = parametri_al_sito(italia, lat, lon, 475);
    QVERIFY2(std::fabs(p.ag - ag) <= 0.0005, qPrintable(QString::number(p.ag)));
    QVERIFY2(std::fabs(p.f0 - f0) <= 0.005, qPrintable(QString::number(p.f0)));
    QVERIFY2(std::fabs(p.tc_stella - tc_stella) <= 0.0005, qPrintable(QString::number(p.tc_stella)));
}

QTEST_APPLESS_MAIN(tst_reticolo)
#include "tst_reticolo.moc"
