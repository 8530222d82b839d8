#include "core/formati.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/resource.h>

namespace {

const double nessuna = std::numeric_limits<double>::quiet_NaN();

QString percorso_fixture(const QString& nome) { return QStringLiteral(DATI_REGISTRAZIONI "/") + nome; }

std::string contenuto_di(const QString& nome)
{
    QFile file(percorso_fixture(nome));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture mancante: %s", qPrintable(nome));
    const QByteArray byte = file.readAll();
    return std::string(byte.constData(), static_cast<std::size_t>(byte.size()));
}

registrazione leggi_fixture(const QString& nome, const opzioni_lettura& opzioni = {})
{
    return leggi_contenuto(percorso_fixture(nome).toStdString(), contenuto_di(nome), opzioni);
}

// The message of the refusal, or a failure note when the content was read.
QString rifiuto(const std::string& percorso, const std::string& contenuto, const opzioni_lettura& opzioni)
{
    try {
        leggi_contenuto(percorso, contenuto, opzioni);
    } catch (const errore_lettura& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("(letto senza rifiuto)");
}

// Equal to the last bit; QCOMPARE on doubles only asks them to be close.
bool identici(double letto, double atteso)
{
    return std::memcmp(&letto, &atteso, sizeof letto) == 0;
}

QByteArray coppia(double letto, double atteso)
{
    return QByteArray::number(letto, 'g', 17) + " invece di " + QByteArray::number(atteso, 'g', 17);
}

#define CONFRONTA_ESATTO(letto, atteso) QVERIFY2(identici((letto), (atteso)), coppia((letto), (atteso)).constData())

double picco(const registrazione& r)
{
    double massimo = 0.0;
    for (double a : r.acc_suolo)
        massimo = std::max(massimo, std::fabs(a));
    return massimo;
}

// Sample i is at i times the step, the product and not a running sum.
bool tempi_per_prodotto(const registrazione& r)
{
    for (std::size_t i = 0; i < r.tempo.size(); ++i)
        if (r.tempo[i] != static_cast<double>(i) * r.passo)
            return false;
    return true;
}

// One column of n accelerations with a first line "n dt".
std::string una_colonna(std::size_t n, std::string_view testa)
{
    std::string testo(testa);
    testo.reserve(testo.size() + 6 * n);
    for (std::size_t i = 0; i < n; ++i)
        testo += "0.001\n";
    return testo;
}

// The fixture with each text of the pairs (text, replacement) replaced wherever it is.
std::string alterato(const QString& nome, const QStringList& sostituzioni)
{
    std::string contenuto = contenuto_di(nome);
    for (qsizetype k = 0; k + 1 < sostituzioni.size(); k += 2) {
        const std::string da = sostituzioni[k].toStdString(), a = sostituzioni[k + 1].toStdString();
        for (std::size_t dove = contenuto.find(da); dove != std::string::npos;
             dove = contenuto.find(da, dove + a.size()))
            contenuto.replace(dove, da.size(), a);
    }
    return contenuto;
}

// The largest resident set the process has had, in bytes.
std::size_t picco_di_memoria()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<std::size_t>(uso.ru_maxrss) * 1024;
}

// The locale for the test's length, then "C" again whatever happens.
struct locale_per_la_prova {
    bool attivo;
    explicit locale_per_la_prova(const char* nome) : attivo(std::setlocale(LC_ALL, nome) != nullptr) {}
    ~locale_per_la_prova() { std::setlocale(LC_ALL, "C"); }
};

} // namespace

class tst_formati : public QObject {
    Q_OBJECT
private slots:
    void legge_ogni_formato_data();
    void legge_ogni_formato();
    void il_nome_del_file_non_conta_data();
    void il_nome_del_file_non_conta();
    void csmip_sceglie_il_canale_data();
    void csmip_sceglie_il_canale();
    void cosmos_passo_ignoto_rifiutato();
    void knet_fattore_di_scala_e_media_tolta();
    void testo_a_una_colonna_col_passo_e_unita_dati_data();
    void testo_a_una_colonna_col_passo_e_unita_dati();
    void testo_con_tempi_che_non_partono_da_zero();
    void passo_del_testo_entro_la_tolleranza_data();
    void passo_del_testo_entro_la_tolleranza();
    void rifiuti_data();
    void rifiuti();
    void formato_scelto_per_nome_o_alias_data();
    void formato_scelto_per_nome_o_alias();
    void contenuto_non_riconosciuto_elenca_i_formati();
    void tabella_nell_ordine_in_cui_si_prova();
    void un_milione_di_campioni_e_il_limite_data();
    void un_milione_di_campioni_e_il_limite();
    void numeri_col_punto_anche_in_locale_italiano();
    void file_alterati_rifiutati_data();
    void file_alterati_rifiutati();
    void file_alterati_letti_come_l_originale_data();
    void file_alterati_letti_come_l_originale();
    void contenuti_rifiutati_data();
    void contenuti_rifiutati();
    void contenuti_letti_data();
    void contenuti_letti();
    void memoria_secondo_i_campioni_data();
    void memoria_secondo_i_campioni();
    void da_chiedere_solo_cio_che_il_file_non_dice_data();
    void da_chiedere_solo_cio_che_il_file_non_dice();
    void passo_di_una_registrazione_data();
    void passo_di_una_registrazione();
};

void tst_formati::legge_ogni_formato_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<int>("campioni");
    QTest::addColumn<double>("passo");
    QTest::addColumn<double>("primo");           // first acceleration, g; NaN: see its own test
    QTest::addColumn<double>("picco_g");         // largest |acceleration|, g
    QTest::addColumn<double>("scarto_picco");    // relative: the digits the header prints it with
    QTest::addColumn<double>("pga_dichiarata");  // in the file's unit
    QTest::addColumn<QString>("stazione");
    QTest::addColumn<QString>("componente");

    const double esatto = 1e-15;
    QTest::newRow("esm header of 64 lines")
        << "IT.AMT..HGE.D.20160824.013632.C.ACC.ASC" << "ESM/ITACA" << 40 << 0.005 << 0.0 << 345.836572 / 981
        << esatto << 345.836572 << "AMT" << "HGE";
    QTest::newRow("esm header of 63 lines, two keys on one")
        << "IT.NRC..HGN.D.20161030.064018.C.ACC (1).ASC" << "ESM/ITACA" << 36 << 0.01 << 345.988375 / 981
        << 689.541642 / 981 << esatto << 689.541642 << "NRC" << "HGN";
    QTest::newRow("esm header of 55 lines (DYNA 1.0)")
        << "IT.ARL..HGE.D.20140120.071240.X.ACC.ASC" << "ESM/ITACA" << 30 << 0.005 << 0.16882 / 981
        << 1.179566 / 981 << esatto << 1.179566 << "ARL" << "HGE";
    QTest::newRow("older itaca dat of 43 lines, CR LF")
        << "19971014_152309ITDPC_NCR__WEX.DAT" << "ESM/ITACA" << 32 << 0.005 << -181.144753 / 981
        << 469.986841 / 981 << esatto << -469.986841 << "NCR" << "WE";
    QTest::newRow("peer nga-west2 at2, CR LF")
        << "RSN125_FRIULI.A_A-TMZ000 (2).AT2" << "PEER NGA" << 37 << 0.005 << 0.1133874 << 0.4148823 << esatto
        << nessuna << "Tolmezzo" << "000";
    QTest::newRow("older peer at2, npts and dt first")
        << "vecchio PEER ELC180.AT2" << "PEER NGA" << 33 << 0.01 << 0.0953875 << 0.206673 << esatto << nessuna
        << "EL CENTRO ARRAY #9" << "180";
    QTest::newRow("cosmos with touching fields, step from real header 62")
        << "CE99001 (copia).v2c" << "COSMOS V2" << 40 << 0.01 << 81.76075 / 981 << 176.93487 / 981 << esatto
        << 176.93487 << "IT-TMZ  ENEL Tolmezzo - Diga Ambiesta" << "000 deg";
    QTest::newRow("csmip, first horizontal channel")
        << "CE99001 tre canali.V2" << "CSMIP V2" << 37 << 0.01 << 38.609241 / 981 << 84.092 / 981
        << 0.0005 / 84.092 << 84.092 << "Tolmezzo - Diga Ambiesta" << "360 Deg";
    QTest::newRow("k-net") << "MYG0121103111446.NS" << "K-NET" << 48 << 0.01
                           << nessuna << 1.573 / 981 << 0.0005 / 1.573 << 1.573
                           << "MYG012" << "N-S";
    QTest::newRow("two columns, tab, E format") << "SortedEQFile_(0001).txt" << "testo a colonne" << 41 << 0.005
                                                << 0.094489 << 0.345866 << esatto << nessuna << "" << "";
    const char* testi[] = {
        "accelerogramma con intestazione.txt",
        "accelerogramma spazi.txt",
        "accelerogramma virgole.csv",
        "accelerogramma punto e virgola.csv",
        "accelerogramma tabulazioni virgola decimale.txt",
        "senza a capo finale.txt",
        "righe CRLF.txt",
        "con BOM.txt",
    };
    for (const char* file : testi)
        QTest::newRow(file) << file << "testo a colonne" << 30 << 0.01 << 0.090845 << 0.192541 << esatto << nessuna
                            << "" << "";
    QTest::newRow("one column after a line npts dt") << "una colonna npts dt.txt" << "testo a colonne" << 25 << 0.02
                                                     << 0.07414 << 0.13828 << esatto << nessuna << "" << "";
}

void tst_formati::legge_ogni_formato()
{
    QFETCH(QString, file);
    QFETCH(QString, formato);
    QFETCH(int, campioni);
    QFETCH(double, passo);
    QFETCH(double, primo);
    QFETCH(double, picco_g);
    QFETCH(double, scarto_picco);
    QFETCH(double, pga_dichiarata);
    QFETCH(QString, stazione);
    QFETCH(QString, componente);

    const registrazione r = leggi_fixture(file);
    QCOMPARE(QString::fromStdString(r.origine.formato), formato);
    QCOMPARE(QString::fromStdString(r.origine.file), percorso_fixture(file));
    QCOMPARE(r.num_punti(), static_cast<std::size_t>(campioni));
    QCOMPARE(r.acc_suolo.size(), r.tempo.size());
    CONFRONTA_ESATTO(r.passo, passo);
    QVERIFY(tempi_per_prodotto(r));
    if (!std::isnan(primo))
        CONFRONTA_ESATTO(r.acc_suolo.front(), primo);
    QVERIFY2(std::fabs(picco(r) - picco_g) <= scarto_picco * picco_g,
             qPrintable(QString::number(picco(r), 'g', 17)));
    if (std::isnan(pga_dichiarata))
        QVERIFY(std::isnan(r.origine.pga_dichiarata));
    else
        CONFRONTA_ESATTO(r.origine.pga_dichiarata, pga_dichiarata);
    QCOMPARE(QString::fromStdString(r.origine.stazione), stazione);
    QCOMPARE(QString::fromStdString(r.origine.componente), componente);
    QVERIFY(r.avviso.empty());
}

void tst_formati::il_nome_del_file_non_conta_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("formato");

    QTest::newRow("esm named as at2") << "IT.AMT..HGE.D.20160824.013632.C.ACC.ASC" << "RSN1_X.AT2" << "ESM/ITACA";
    QTest::newRow("at2 named as esm") << "RSN125_FRIULI.A_A-TMZ000 (2).AT2" << "IT.X..HGE.ASC" << "PEER NGA";
    QTest::newRow("cosmos named as k-net") << "CE99001 (copia).v2c" << "ABC0011103111446.NS" << "COSMOS V2";
    QTest::newRow("csmip named as cosmos") << "CE99001 tre canali.V2" << "registrazione.v2c" << "CSMIP V2";
    QTest::newRow("k-net named as text") << "MYG0121103111446.NS" << "dati (3).txt" << "K-NET";
    QTest::newRow("text named as csmip") << "SortedEQFile_(0001).txt" << "CE12345.V2" << "testo a colonne";
}

void tst_formati::il_nome_del_file_non_conta()
{
    QFETCH(QString, file);
    QFETCH(QString, nome);
    QFETCH(QString, formato);
    const registrazione r = leggi_contenuto(nome.toStdString(), contenuto_di(file), {});
    QCOMPARE(QString::fromStdString(r.origine.formato), formato);
}

void tst_formati::csmip_sceglie_il_canale_data()
{
    QTest::addColumn<int>("canale");
    QTest::addColumn<QString>("componente");
    QTest::addColumn<double>("primo");
    QTest::addColumn<double>("pga_dichiarata");

    QTest::newRow("0: first horizontal, past the vertical") << 0 << "360 Deg" << 38.609241 / 981 << 84.092;
    QTest::newRow("1: the vertical") << 1 << "Up" << 10.798798 / 981 << 39.513;
    QTest::newRow("3") << 3 << "90 Deg" << 34.598838 / 981 << 68.727;
}

void tst_formati::csmip_sceglie_il_canale()
{
    QFETCH(int, canale);
    QFETCH(QString, componente);
    QFETCH(double, primo);
    QFETCH(double, pga_dichiarata);
    opzioni_lettura opzioni;
    opzioni.canale = canale;
    const registrazione r = leggi_fixture("CE99001 tre canali.V2", opzioni);
    QCOMPARE(QString::fromStdString(r.origine.componente), componente);
    QCOMPARE(r.num_punti(), std::size_t{37});
    CONFRONTA_ESATTO(r.acc_suolo.front(), primo);
    CONFRONTA_ESATTO(r.origine.pga_dichiarata, pga_dichiarata);
}

void tst_formati::cosmos_passo_ignoto_rifiutato()
{
    // Real-header value 62, the step in ms, written as -999: unknown.
    std::string contenuto = contenuto_di("CE99001 (copia).v2c");
    const std::size_t dove = contenuto.find("-999.0000010.0000000");
    QVERIFY(dove != std::string::npos);
    contenuto.replace(dove + 10, 10, "-999.00000");
    QVERIFY(rifiuto("ignoto.v2c", contenuto, {}).contains("passo temporale"));
}

void tst_formati::knet_fattore_di_scala_e_media_tolta()
{
    const registrazione r = leggi_fixture("MYG0121103111446.NS");
    // The counts of the fixture average 8005.25; each becomes (count - mean) * 3920 / 6182761 gal.
    const double fattore = 3920.0 / 6182761.0;
    const double attesi[] = {(9236 - 8005.25) * fattore / 981, (9026 - 8005.25) * fattore / 981,
                             (8000 - 8005.25) * fattore / 981};
    const std::size_t posti[] = {0, 1, 8};
    for (std::size_t k = 0; k < 3; ++k)
        QVERIFY(std::fabs(r.acc_suolo[posti[k]] - attesi[k]) <= 1e-15);
    double somma = 0.0;
    for (double a : r.acc_suolo)
        somma += a;
    QVERIFY(std::fabs(somma) < 1e-15);
    QCOMPARE(QString::fromStdString(r.origine.unita), QString("gal"));
    QCOMPARE(QString::fromStdString(r.origine.data), QString("2011/03/11 14:46:00"));
}

void tst_formati::testo_a_una_colonna_col_passo_e_unita_dati_data()
{
    QTest::addColumn<QString>("unita");
    QTest::addColumn<double>("primo");  // g

    QTest::newRow("g") << "g" << 0.07414;
    QTest::newRow("m/s2") << "m/s2" << 0.07414 / 9.81;
    QTest::newRow("m/s^2") << "m/s^2" << 0.07414 / 9.81;
    QTest::newRow("cm/s2") << "cm/s2" << 0.07414 / 981;
    QTest::newRow("cm/s^2") << "cm/s^2" << 0.07414 / 981;
    QTest::newRow("gal") << "gal" << 0.07414 / 981;
    QTest::newRow("mg") << "mg" << 0.07414 / 1000;
    QTest::newRow("mm/s2") << "mm/s2" << 0.07414 / 9810;
    QTest::newRow("m/s²") << "m/s²" << 0.07414 / 9.81;
}

void tst_formati::testo_a_una_colonna_col_passo_e_unita_dati()
{
    QFETCH(QString, unita);
    QFETCH(double, primo);
    opzioni_lettura opzioni;
    opzioni.passo = 0.025;
    opzioni.unita = unita.toStdString();
    const registrazione r = leggi_fixture("una colonna.txt", opzioni);
    QCOMPARE(r.num_punti(), std::size_t{25});
    CONFRONTA_ESATTO(r.passo, 0.025);
    QVERIFY(tempi_per_prodotto(r));
    CONFRONTA_ESATTO(r.acc_suolo.front(), primo);
    QCOMPARE(QString::fromStdString(r.origine.unita), unita);
}

void tst_formati::testo_con_tempi_che_non_partono_da_zero()
{
    const registrazione r = leggi_contenuto("taglio.txt", "1.50 0.1\n1.51 0.2\n1.52 -0.3\n1.53 0.4\n", {});
    CONFRONTA_ESATTO(r.passo, 0.01);
    CONFRONTA_ESATTO(r.tempo.front(), 0.0);
    CONFRONTA_ESATTO(r.tempo.back(), 3 * 0.01);
    QVERIFY(QString::fromStdString(r.avviso).contains("1.5 s"));
}

void tst_formati::passo_del_testo_entro_la_tolleranza_data()
{
    QTest::addColumn<int>("sposta");         // index of a time moved off the grid, -1 none
    QTest::addColumn<double>("spostamento");  // s
    QTest::addColumn<bool>("accettato");

    // Times at a step of 1/300 s printed with three decimals: each is off the grid by up
    // to half a unit of its last digit, and that is accepted.
    QTest::newRow("rounded to the printed digits") << -1 << 0.0 << true;
    QTest::newRow("one time a digit off") << 40 << 0.001 << true;
    QTest::newRow("one time two digits off") << 40 << 0.002 << false;
}

void tst_formati::passo_del_testo_entro_la_tolleranza()
{
    QFETCH(int, sposta);
    QFETCH(double, spostamento);
    QFETCH(bool, accettato);
    const int n = 300;
    std::string testo;
    for (int i = 0; i < n; ++i) {
        const double t = i / 300.0 + (i == sposta ? spostamento : 0.0);
        testo += QString::asprintf("%.3f %.4f\n", t, 0.01 * (i % 7)).toStdString();
    }
    if (!accettato) {
        QVERIFY(rifiuto("passo.txt", testo, {}).contains("riga 41"));
        return;
    }
    const registrazione r = leggi_contenuto("passo.txt", testo, {});
    QCOMPARE(r.num_punti(), static_cast<std::size_t>(n));
    // The step fits every printed time: off 1/300 by less than a digit over the record.
    QVERIFY(std::fabs(r.passo - 1.0 / 300) * (n - 1) <= 0.001 + 1e-12);
}

void tst_formati::rifiuti_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("unita");
    QTest::addColumn<int>("canale");
    QTest::addColumn<QStringList>("parti");  // pieces the message must hold

    QTest::newRow("count that does not match") << "RSN9998_CONTEGGIO_ERRATO.AT2" << "" << "g" << 0
                                               << QStringList{"dichiara 20 campioni", "ne contiene 19"};
    QTest::newRow("response spectrum") << "spettro ESM (acc).ASC" << "" << "g" << 0 << QStringList{"spettro di risposta"};
    QTest::newRow("velocity time series") << "RSN9997_FRIULI.A_A-TMZ000.VT2" << "" << "g" << 0 << QStringList{"velocità"};
    QTest::newRow("non-uniform step") << "passo non uniforme.txt" << "" << "g" << 0
                                      << QStringList{"passo non uniforme", "riga 13", "0.125"};
    QTest::newRow("not a number") << "numero sbagliato.txt" << "" << "g" << 0 << QStringList{"riga 10", "\"0.0x12\""};
    QTest::newRow("zero step") << "passo zero.ASC" << "" << "g" << 0 << QStringList{"passo"};
    QTest::newRow("one column without a step") << "una colonna.txt" << "" << "g" << 0 << QStringList{"passo"};
    QTest::newRow("unknown unit") << "accelerogramma spazi.txt" << "" << "ft/s2" << 0 << QStringList{"\"ft/s2\""};
    QTest::newRow("unknown format asked for") << "accelerogramma spazi.txt" << "sac" << "g" << 0
                                              << QStringList{"\"sac\"", "ESM/ITACA", "testo a colonne"};
    QTest::newRow("channel that is not there") << "CE99001 tre canali.V2" << "" << "g" << 4
                                               << QStringList{"ha 3 canali", "canale 4"};
}

void tst_formati::rifiuti()
{
    QFETCH(QString, file);
    QFETCH(QString, formato);
    QFETCH(QString, unita);
    QFETCH(int, canale);
    QFETCH(QStringList, parti);
    opzioni_lettura opzioni;
    opzioni.formato = formato.toStdString();
    opzioni.unita = unita.toStdString();
    opzioni.canale = canale;
    const QString messaggio = rifiuto(percorso_fixture(file).toStdString(), contenuto_di(file), opzioni);
    QVERIFY2(messaggio.startsWith("Il file \"" + percorso_fixture(file) + "\""), qPrintable(messaggio));
    QVERIFY2(!messaggio.contains('\n'), qPrintable(messaggio));
    for (const QString& parte : parti)
        QVERIFY2(messaggio.contains(parte), qPrintable(messaggio));
}

void tst_formati::formato_scelto_per_nome_o_alias_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("letto_come");

    QTest::newRow("alias esm") << "IT.AMT..HGE.D.20160824.013632.C.ACC.ASC" << "esm" << "ESM/ITACA";
    QTest::newRow("alias in capitals") << "RSN125_FRIULI.A_A-TMZ000 (2).AT2" << "PEER" << "PEER NGA";
    QTest::newRow("name in other case") << "MYG0121103111446.NS" << "k-net" << "K-NET";
    QTest::newRow("alias csmip") << "CE99001 tre canali.V2" << "csmip" << "CSMIP V2";
    QTest::newRow("alias cosmos") << "CE99001 (copia).v2c" << "cosmos" << "COSMOS V2";
    QTest::newRow("alias testo") << "accelerogramma spazi.txt" << "testo" << "testo a colonne";
}

void tst_formati::formato_scelto_per_nome_o_alias()
{
    QFETCH(QString, file);
    QFETCH(QString, formato);
    QFETCH(QString, letto_come);
    opzioni_lettura opzioni;
    opzioni.formato = formato.toStdString();
    QCOMPARE(QString::fromStdString(leggi_fixture(file, opzioni).origine.formato), letto_come);
}

void tst_formati::contenuto_non_riconosciuto_elenca_i_formati()
{
    // A binary file of three lines (an empty one is a record without samples in the program's own format).
    const QString messaggio = rifiuto("binario.dat", std::string("BM\x36\0\0\0\n\x01\x02\n\xff\xfe\x03\n", 15), {});
    QVERIFY2(messaggio.startsWith("Il file \"binario.dat\" non è in un formato di registrazione riconosciuto"),
             qPrintable(messaggio));
    for (const formato_registrazione& f : formati_registrazione())
        QVERIFY2(messaggio.contains(QString::fromUtf8(f.nome.data(), static_cast<qsizetype>(f.nome.size()))),
                 qPrintable(messaggio));
}

void tst_formati::tabella_nell_ordine_in_cui_si_prova()
{
    const QStringList primi{"ESM/ITACA", "PEER NGA", "COSMOS V2", "CSMIP V2", "K-NET", "testo a colonne"};
    const auto tabella = formati_registrazione();
    QVERIFY(tabella.size() >= static_cast<std::size_t>(primi.size()));
    for (qsizetype k = 0; k < primi.size(); ++k)
        QCOMPARE(QString::fromUtf8(tabella[k].nome.data(), static_cast<qsizetype>(tabella[k].nome.size())), primi[k]);
}

void tst_formati::un_milione_di_campioni_e_il_limite_data()
{
    QTest::addColumn<int>("campioni");
    QTest::addColumn<bool>("testa");  // a first line "npts dt"
    QTest::addColumn<bool>("accettato");

    QTest::newRow("a million") << 1'000'000 << true << true;
    QTest::newRow("the limit") << static_cast<int>(massimo_campioni) << true << true;
    QTest::newRow("declared beyond the limit") << static_cast<int>(massimo_campioni) + 1 << true << false;
    QTest::newRow("lines beyond the limit") << static_cast<int>(massimo_campioni) + 1 << false << false;
}

void tst_formati::un_milione_di_campioni_e_il_limite()
{
    QFETCH(int, campioni);
    QFETCH(bool, testa);
    QFETCH(bool, accettato);
    const auto n = static_cast<std::size_t>(campioni);
    const std::string testo = una_colonna(n, testa ? std::to_string(n) + " 0.01\n" : std::string{});
    opzioni_lettura opzioni;
    if (!testa)
        opzioni.passo = 0.01;
    if (!accettato) {
        QVERIFY(rifiuto("lungo.txt", testo, opzioni).contains(QString::number(massimo_campioni)));
        return;
    }
    const registrazione r = leggi_contenuto("lungo.txt", testo, opzioni);
    QCOMPARE(r.num_punti(), n);
    CONFRONTA_ESATTO(r.tempo.back(), static_cast<double>(n - 1) * 0.01);
}

void tst_formati::numeri_col_punto_anche_in_locale_italiano()
{
    const locale_per_la_prova italiano("it_IT.UTF-8");
    if (!italiano.attivo)
        QSKIP("locale it_IT.UTF-8 non installato");
    CONFRONTA_ESATTO(leggi_fixture("RSN125_FRIULI.A_A-TMZ000 (2).AT2").acc_suolo.front(), 0.1133874);
    CONFRONTA_ESATTO(leggi_fixture("accelerogramma spazi.txt").passo, 0.01);
    CONFRONTA_ESATTO(leggi_fixture("IT.NRC..HGN.D.20161030.064018.C.ACC (1).ASC").acc_suolo.front(),
                     345.988375 / 981);
}

void tst_formati::file_alterati_rifiutati_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sostituzioni");  // pairs: a text of the file, what takes its place
    QTest::addColumn<QString>("formato");
    QTest::addColumn<int>("canale");
    QTest::addColumn<QStringList>("parti");  // pieces the message must hold

    const QString knet = "MYG0121103111446.NS", esm = "IT.AMT..HGE.D.20160824.013632.C.ACC.ASC";
    const QString cosmos = "CE99001 (copia).v2c", csmip = "CE99001 tre canali.V2";
    const QString peer = "RSN125_FRIULI.A_A-TMZ000 (2).AT2";
    QTest::newRow("k-net, scale factor 0") << knet << QStringList{"3920(gal)", "0(gal)"} << "" << 0
                                            << QStringList{"fattore di scala", "\"0(gal)/6182761\""};
    QTest::newRow("k-net, negative scale factor") << knet << QStringList{"3920(gal)", "-3920(gal)"} << "" << 0
                                                   << QStringList{"fattore di scala"};
    QTest::newRow("k-net, scale factor out of range") << knet << QStringList{"/6182761", "/1e-320"} << "" << 0
                                                       << QStringList{"fattore di scala"};
    QTest::newRow("cosmos, count below the data")
        << cosmos << QStringList{"     40  acceleration", "     32  acceleration"} << "" << 0
        << QStringList{"riga 47", "dichiara 32 campioni", "di più"};
    QTest::newRow("cosmos, count that ends within a line")
        << cosmos << QStringList{"     40  acceleration", "     38  acceleration"} << "" << 0
        << QStringList{"riga 47", "dichiara 38 campioni", "di più"};
    QTest::newRow("cosmos, fewer fields a line than written")
        << cosmos << QStringList{"Format=(8F10.5)", "Format=(6F10.5)"} << "" << 0 << QStringList{"riga 43", "6 di 10"};
    QTest::newRow("cosmos, fields wider than written")
        << cosmos << QStringList{"Format=(8F10.5)", "Format=(8F11.5)"} << "" << 0 << QStringList{"riga 43"};
    QTest::newRow("csmip, count below the data") << csmip << QStringList{"    37 points of accel", "    30 points of accel"}
                                                 << "" << 0 << QStringList{"dichiara 30 campioni", "di più"};
    QTest::newRow("csmip, fewer fields a line than written") << csmip << QStringList{"(8f10.6)", "(7f10.6)"} << ""
                                                             << 0 << QStringList{"7 di 10"};
    QTest::newRow("esm without NDATA, a bad first sample")
        << esm << QStringList{"NDATA:", "NDATA_NO:", "\n0.000000\n", "\n0.0x0000\n"} << "" << 0
        << QStringList{"riga 65", "\"0.0x0000\""};
    QTest::newRow("esm without NDATA, two numbers on a line")
        << esm << QStringList{"NDATA:", "NDATA_NO:", "\n0.000000\n", "\n0.0 1.0\n"} << "" << 0
        << QStringList{"riga 65", "più di 1 numero"};
    QTest::newRow("esm with NDATA, two numbers on a line") << esm << QStringList{"\n0.000000\n", "\n0.0 1.0\n"} << ""
                                                           << 0 << QStringList{"riga 65", "più di 1 numero"};
    QTest::newRow("a word of a megabyte quoted short")
        << "accelerogramma spazi.txt" << QStringList{"0.108128", "0.1081" + QString(1 << 20, 'x')} << "" << 0
        << QStringList{"riga 11", "\"0.1081xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…\""};
    QTest::newRow("channel 2 of a file of one") << peer << QStringList{} << "" << 2
                                                << QStringList{"ha un solo canale", "canale 2"};
    QTest::newRow("channel 4 of three") << csmip << QStringList{} << "" << 4
                                        << QStringList{"ha 3 canali", "canale 4"};
    QTest::newRow("k-net asked of a peer file") << peer << QStringList{} << "knet" << 0
                                               << QStringList{"non è nel formato K-NET"};
    QTest::newRow("fixed columns asked of a text file") << "accelerogramma virgole.csv" << QStringList{}
                                                        << "colonne fisse" << 0 << QStringList{"colonne fisse"};
}

void tst_formati::file_alterati_rifiutati()
{
    QFETCH(QString, file);
    QFETCH(QStringList, sostituzioni);
    QFETCH(QString, formato);
    QFETCH(int, canale);
    QFETCH(QStringList, parti);
    opzioni_lettura opzioni;
    opzioni.formato = formato.toStdString();
    opzioni.canale = canale;
    const QString messaggio = rifiuto("alterato", alterato(file, sostituzioni), opzioni);
    QVERIFY2(messaggio.startsWith("Il file \"alterato\""), qPrintable(messaggio.left(300)));
    QVERIFY2(messaggio.size() < 300, qPrintable(messaggio.left(300)));
    for (const QString& parte : parti)
        QVERIFY2(messaggio.contains(parte), qPrintable(messaggio));
}

void tst_formati::file_alterati_letti_come_l_originale_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sostituzioni");
    QTest::addColumn<int>("canale");

    QTest::newRow("peer with Fortran's D exponent") << "RSN125_FRIULI.A_A-TMZ000 (2).AT2"
                                                    << QStringList{"E+", "D+", "E-", "d-"} << 0;
    QTest::newRow("cosmos with d exponents") << "CE99001 (copia).v2c"
                                             << QStringList{"  81.76075", "8.176075d1", "   -.00000", "-0.0000D00"} << 0;
    QTest::newRow("csmip with D exponents") << "CE99001 tre canali.V2" << QStringList{"  -.000000", "-0.000D+00"} << 1;
    QTest::newRow("text, lines ending in CR alone") << "accelerogramma spazi.txt" << QStringList{"\n", "\r"} << 0;
    QTest::newRow("esm, lines ending in CR alone") << "IT.AMT..HGE.D.20160824.013632.C.ACC.ASC"
                                                   << QStringList{"\n", "\r"} << 0;
    QTest::newRow("csmip, lines ending in CR alone") << "CE99001 tre canali.V2" << QStringList{"\n", "\r"} << 2;
    QTest::newRow("channel 1 of a file of one") << "MYG0121103111446.NS" << QStringList{} << 1;
}

void tst_formati::file_alterati_letti_come_l_originale()
{
    QFETCH(QString, file);
    QFETCH(QStringList, sostituzioni);
    QFETCH(int, canale);
    opzioni_lettura opzioni;
    opzioni.canale = canale;
    const registrazione originale = leggi_fixture(file, opzioni);
    const std::string contenuto = alterato(file, sostituzioni);
    QVERIFY(sostituzioni.isEmpty() || contenuto != contenuto_di(file));
    const registrazione r = leggi_contenuto("alterato", contenuto, opzioni);
    QCOMPARE(r.origine.formato, originale.origine.formato);
    QCOMPARE(r.num_punti(), originale.num_punti());
    CONFRONTA_ESATTO(r.passo, originale.passo);
    for (std::size_t i = 0; i < r.num_punti(); ++i)
        CONFRONTA_ESATTO(r.acc_suolo[i], originale.acc_suolo[i]);
}

void tst_formati::contenuti_rifiutati_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QStringList>("parti");

    // A record at 0.02 s whose rows 10 to 19 are gone, the first time printed "0".
    QByteArray lacuna = "0 0\n";
    for (int i = 1; i < 40; ++i)
        if (i < 10 || i >= 20)
            lacuna += QByteArray::number(i * 0.02, 'f', 2) + " 0.01\n";
    QTest::newRow("text, ten rows missing after a time 0") << lacuna << QStringList{"passo non uniforme", "riga 10"};
    QTest::newRow("text, time that goes back") << QByteArray("0.00 0\n0.01 0.1\n0.02 0.2\n0.015 0.1\n0.03 0\n")
                                               << QStringList{"non crescono", "riga 3 (t = 0.02 s)",
                                                              "riga 4 (t = 0.015 s)"};
    QTest::newRow("text, time repeated") << QByteArray("0.00 0\n0.01 0.1\n0.01 0.2\n0.02 0.1\n")
                                         << QStringList{"non crescono", "riga 2", "riga 3"};
    QTest::newRow("fixed columns, a table of the grid")
        << QByteArray("ID,LON,LAT,ag30,F030,Tc30\n\n13111,6.5448,45.0,0.0263,2.50,0.18\n")
        << QStringList{"riga 3", "colonna 1", "\"13111,\"", "colonne fisse"};
    QTest::newRow("fixed columns, a spectrum by tabs")
        << QByteArray("spettro\nT\tSa\n0.00\t0.10\n") << QStringList{"riga 3", "colonna 1", "colonne fisse"};
    QTest::newRow("fixed columns, a field with text after the number")
        << QByteArray("a\nb\n  0.00 0.000  0.01 0.0x0\n") << QStringList{"riga 3", "colonna 19", "\"0.0x0\""};
}

void tst_formati::contenuti_rifiutati()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QStringList, parti);
    const QString messaggio = rifiuto("prova.txt", contenuto.toStdString(), {});
    for (const QString& parte : parti)
        QVERIFY2(messaggio.contains(parte), qPrintable(messaggio));
}

void tst_formati::contenuti_letti_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QList<double>>("accelerazioni");
    QTest::addColumn<double>("passo");

    QTest::newRow("empty file") << QByteArray() << "colonne fisse" << QList<double>{} << 0.0;
    QTest::newRow("one header line of two") << QByteArray("solo una riga\n") << "colonne fisse" << QList<double>{}
                                            << 0.0;
    QTest::newRow("fixed columns, lines ending in CR alone")
        << QByteArray("a\rb\r  0.00 0.010  0.01-0.020\r") << "colonne fisse"
        << QList<double>{0.01, -0.02} << 0.0;
    QTest::newRow("text, an acceleration below the smallest double")
        << QByteArray("0 1e-400\n0.01 0.5\n0.02 -1e-400\n") << "testo a colonne" << QList<double>{0.0, 0.5, -0.0}
        << 0.01;
    QTest::newRow("text, times printed with fewer digits where they can")
        << QByteArray("0 0.1\n0.005 0.2\n0.01 0.3\n0.015 0.4\n") << "testo a colonne"
        << QList<double>{0.1, 0.2, 0.3, 0.4} << 0.005;
}

void tst_formati::contenuti_letti()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, formato);
    QFETCH(QList<double>, accelerazioni);
    QFETCH(double, passo);
    const registrazione r = leggi_contenuto("prova.txt", contenuto.toStdString(), {});
    QCOMPARE(QString::fromStdString(r.origine.formato), formato);
    QCOMPARE(r.num_punti(), static_cast<std::size_t>(accelerazioni.size()));
    for (std::size_t i = 0; i < r.num_punti(); ++i)
        CONFRONTA_ESATTO(r.acc_suolo[i], accelerazioni[static_cast<qsizetype>(i)]);
    CONFRONTA_ESATTO(r.passo, passo);
}

void tst_formati::memoria_secondo_i_campioni_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    constexpr qsizetype mega = 1 << 20;
    QTest::newRow("64 MB of empty lines between samples")
        << "0 0\n0.01 0.1\n" + QByteArray(64 * mega, '\n') + "0.02 0.2\n";
    QTest::newRow("a line of 32 M words") << "0 0\n0.01 0.1\n" + QByteArray(32 * mega, ' ').replace("  ", "0 ") + "\n";
    QTest::newRow("64 MB of empty lines in fixed columns") << "a\nb\n" + QByteArray(64 * mega, '\n');
}

// Reading keeps the samples, not a piece of memory for each line or word of the file.
void tst_formati::memoria_secondo_i_campioni()
{
    QFETCH(QByteArray, contenuto);
    const std::string testo = contenuto.toStdString();
    contenuto.clear();
    const std::size_t prima = picco_di_memoria();
    try {
        leggi_contenuto("grande.txt", testo, {});
    } catch (const errore_lettura&) {
    }
    QVERIFY2(picco_di_memoria() - prima < (std::size_t{16} << 20),
             qPrintable(QString::number((picco_di_memoria() - prima) >> 20) + " MB in più"));
}

void tst_formati::da_chiedere_solo_cio_che_il_file_non_dice_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<bool>("unita");
    QTest::addColumn<bool>("passo");
    QTest::addColumn<QStringList>("canali");
    QTest::newRow("two columns") << "accelerogramma spazi.txt" << "testo a colonne" << true << false << QStringList{};
    QTest::newRow("one column") << "una colonna.txt" << "testo a colonne" << true << true << QStringList{};
    QTest::newRow("one column after npts dt")
        << "una colonna npts dt.txt" << "testo a colonne" << true << false << QStringList{};
    QTest::newRow("CSMIP, three channels")
        << "CE99001 tre canali.V2" << "CSMIP V2" << false << false << QStringList{"Up", "360 Deg", "90 Deg"};
    QTest::newRow("ESM") << "IT.AMT..HGE.D.20160824.013632.C.ACC.ASC" << "ESM/ITACA" << false << false << QStringList{};
    QTest::newRow("K-NET") << "MYG0121103111446.NS" << "K-NET" << false << false << QStringList{};
}

void tst_formati::da_chiedere_solo_cio_che_il_file_non_dice()
{
    QFETCH(QString, file);
    QFETCH(QString, formato);
    QFETCH(bool, unita);
    QFETCH(bool, passo);
    QFETCH(QStringList, canali);
    const da_chiedere chiesto = cosa_chiedere(contenuto_di(file));
    QVERIFY2(QString::fromUtf8(chiesto.formato.data(), static_cast<qsizetype>(chiesto.formato.size())).startsWith(formato),
             chiesto.formato.data());
    QCOMPARE(chiesto.unita, unita);
    QCOMPARE(chiesto.passo, passo);
    QStringList letti;
    for (const std::string& c : chiesto.canali)
        letti << QString::fromStdString(c);
    QCOMPARE(letti, canali);
}

void tst_formati::passo_di_una_registrazione_data()
{
    QTest::addColumn<QList<double>>("tempi");
    QTest::addColumn<double>("dichiarato");
    QTest::addColumn<double>("passo");
    QTest::newRow("no sample") << QList<double>{} << 0.0 << 0.0;
    QTest::newRow("one sample") << QList<double>{0.0} << 0.0 << 0.0;
    QTest::newRow("stated, whatever the times") << QList<double>{0.0, 0.01, 0.02} << 0.004 << 0.004;
    QTest::newRow("even times") << QList<double>{0.0, 0.005, 0.01, 0.015} << 0.0 << 0.005;
    QTest::newRow("uneven: the longest step") << QList<double>{0.0, 0.02, 0.05, 0.06} << 0.0 << 0.03;
    QTest::newRow("a time going back is skipped") << QList<double>{0.0, 0.01, 0.005, 0.03} << 0.0 << 0.02;
}

void tst_formati::passo_di_una_registrazione()
{
    QFETCH(QList<double>, tempi);
    QFETCH(double, dichiarato);
    QFETCH(double, passo);
    registrazione r;
    r.tempo.assign(tempi.begin(), tempi.end());
    r.acc_suolo.assign(tempi.size(), 0.0);
    r.passo = dichiarato;
    QCOMPARE(passo_registrazione(r), passo);
}

QTEST_APPLESS_MAIN(tst_formati)
#include "tst_formati.moc"
