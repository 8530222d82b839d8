#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/dispositivi_file.h"
#include "lettori_esterni.h"
#include "plot/tela_registro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

QByteArray contenuto(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's lines, without their line ends.
QList<QByteArray> righe(const QString& percorso)
{
    QList<QByteArray> l = contenuto(percorso).split('\n');
    l.removeLast();
    for (auto& r : l)
        if (r.endsWith('\r'))
            r.chop(1);
    return l;
}

QByteArray con_cr_lf(const QList<QByteArray>& l)
{
    return l.join("\r\n") + "\r\n";
}

const QList<QByteArray> intestazione{"  0", "SECTION", "  2", "ENTITIES", "  0"};
const QList<QByteArray> fine_dxf{"ENDSEC", "  0", "EOF"};

constexpr double non_numero = std::numeric_limits<double>::quiet_NaN();

} // namespace

class tst_dispositivi_file : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void linea_dxf_completa();
    void testo_dxf_e_altezza_data();
    void testo_dxf_e_altezza();
    void testo_dxf_con_angolo_data();
    void testo_dxf_con_angolo();
    void numero_dxf_senza_spazi_data();
    void numero_dxf_senza_spazi();
    void colori_di_ogni_dispositivo_data();
    void colori_di_ogni_dispositivo();
    void contatore_numera_linee_e_testi();
    void oltre_65536_entita_letto_da_ezdxf();
    void ogni_pagina_dxf_ricrea_il_file();

    void lista_linea_e_testo();
    void lista_riga_tagliata_a_130();

    void dxf_non_creabile_avvisa_e_ferma_il_disegno();
    void dxf_su_dev_null_si_chiude();
    void plotter_su_file_senza_separatori();
    void plotter_porta_2_non_fa_nulla();
    void plotter_o_lista_non_creabili_fermano_la_pagina_data();
    void plotter_o_lista_non_creabili_fermano_la_pagina();
    void nome_file_al_massimo_130_caratteri();
    void percorso_esatto_per_ogni_dispositivo_data();
    void percorso_esatto_per_ogni_dispositivo();
    void errore_del_sistema_conservato();

    void pagina_letta_da_ezdxf();
    void pagina_disegnata_da_hp2xx();

private:
    QString percorso(const QString& nome) const { return cartella.filePath(nome); }
    void prepara(std::uint8_t uscita, const QString& nome);

    QTemporaryDir cartella;
    tela_registro finestra;
    QStringList messaggi;
};

void tst_dispositivi_file::init()
{
    WGEN = stato_WGEN{};
    Wgraf1g = stato_Wgraf1g{};
    finestra = tela_registro{};
    messaggi.clear();
    WGEN.tela_finestra = &finestra;
    mostra_messaggio = [this](const std::string& t) { messaggi << QString::fromStdString(t); };
}

void tst_dispositivi_file::cleanup()
{
    imposta_percorso_file({});
    WGEN = stato_WGEN{};
    mostra_messaggio = [](const std::string&) {};
}

void tst_dispositivi_file::prepara(std::uint8_t uscita, const QString& nome)
{
    imposta_nome_file(percorso(nome).toStdString());
    WGEN.uscita = uscita;
    imposta_uscita();
}

void tst_dispositivi_file::linea_dxf_completa()
{
    prepara(uscita_dxf, "linea.dxf");
    scegli_colore(4);
    sposta(0, 0);
    traccia(500, 300);
    chiudi_file_uscita();
    const QList<QByteArray> linea{"LINE", "  8", "0",    " 62",   "     1", "  5",    "1",
                                  " 10",  "0.00", " 20", "0.00",  " 30",    "0.0",   " 11",
                                  "500.00", " 21", "300.00", " 31", "0.0",  "  0"};
    QCOMPARE(contenuto(percorso("linea.dxf")), con_cr_lf(intestazione + linea + fine_dxf));
}

void tst_dispositivi_file::testo_dxf_e_altezza_data()
{
    QTest::addColumn<double>("prima");
    QTest::addColumn<QByteArray>("riga_altezza");
    QTest::addColumn<double>("dopo");
    QTest::newRow("0 diventa 8") << 0.0 << QByteArray(" 8.0") << 8.0;
    QTest::newRow("12 resta") << 12.0 << QByteArray("12.0") << 12.0;
    QTest::newRow("1 resta") << 1.0 << QByteArray(" 1.0") << 1.0;
    QTest::newRow("sopra 12 diventa 8") << 12.5 << QByteArray(" 8.0") << 8.0;
    QTest::newRow("sotto 1 diventa 8") << 0.99 << QByteArray(" 8.0") << 8.0;
    QTest::newRow("non numero diventa 8") << non_numero << QByteArray(" 8.0") << 8.0;
    QTest::newRow("decimali arrotondati") << 10.25 << QByteArray("10.3") << 10.25;
}

void tst_dispositivi_file::testo_dxf_e_altezza()
{
    QFETCH(double, prima);
    QFETCH(QByteArray, riga_altezza);
    WGEN.altezza_testo = prima;
    prepara(uscita_dxf, "testo.dxf");
    scegli_colore(1);
    scrivi("ab", 3.5, 4.25);
    chiudi_file_uscita();
    const QList<QByteArray> testo{"TEXT", "  8",  "0",   " 62", "     7",     "  5",
                                  "1",    " 10",  "3.50", " 20", "4.25",      " 30",
                                  "0.0",  " 40",  riga_altezza, "  1", " ab", "  0"};
    QCOMPARE(righe(percorso("testo.dxf")), intestazione + testo + fine_dxf);
    QTEST(WGEN.altezza_testo, "dopo");
}

void tst_dispositivi_file::testo_dxf_con_angolo_data()
{
    QTest::addColumn<double>("angolo");
    QTest::addColumn<QList<QByteArray>>("gruppo_50");
    QTest::newRow("zero: nessun gruppo") << 0.0 << QList<QByteArray>{};
    QTest::newRow("negativo: nessun gruppo") << -std::numbers::pi / 4 << QList<QByteArray>{};
    QTest::newRow("retto, in gradi") << std::numbers::pi / 2 << QList<QByteArray>{" 50", "  90.0"};
    QTest::newRow("non numero") << non_numero << QList<QByteArray>{" 50", "   NaN"};
}

void tst_dispositivi_file::testo_dxf_con_angolo()
{
    QFETCH(double, angolo);
    QFETCH(QList<QByteArray>, gruppo_50);
    prepara(uscita_dxf, "angolo.dxf");
    testo_dxf(" t", 7, 0, 1, 2, 8, angolo);
    chiudi_file_uscita();
    const QList<QByteArray> l = righe(percorso("angolo.dxf"));
    const qsizetype dopo_testo = l.indexOf(" t") + 1;
    QCOMPARE(l.mid(dopo_testo, l.size() - dopo_testo - fine_dxf.size() - 1), gruppo_50);
}

void tst_dispositivi_file::numero_dxf_senza_spazi_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<QByteArray>("riga");
    QTest::newRow("due decimali") << 12.3456 << QByteArray("12.35");
    QTest::newRow("negativo intero") << -3.0 << QByteArray("-3.00");
    QTest::newRow("zero") << 0.0 << QByteArray("0.00");
    QTest::newRow("piu' largo del campo") << 1234567.891 << QByteArray("1234567.89");
    QTest::newRow("negativo che arrotonda a zero") << -0.001 << QByteArray("-0.00");
}

void tst_dispositivi_file::numero_dxf_senza_spazi()
{
    QFETCH(double, valore);
    prepara(uscita_dxf, "numero.dxf");
    numero_dxf(valore);
    chiudi_file_uscita();
    const QList<QByteArray> l = righe(percorso("numero.dxf"));
    QCOMPARE(l.size(), intestazione.size() + 1 + fine_dxf.size());
    QTEST(l[intestazione.size()], "riga");
}

void tst_dispositivi_file::colori_di_ogni_dispositivo_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<QByteArray>("dxf");
    QTest::addColumn<QByteArray>("linea_lista");
    QTest::addColumn<QByteArray>("testo_lista");
    const int codici[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 200};
    const char* dxf[] = {"7", "7", "3", "5", "1", "7", "7", "7", "7", "7",
                         "7", "4", "7", "7", "2", "7", "7", "7"};
    const char* linee[] = {"1", "1", "1", "3", "2", "1", "1", "1", "1", "1",
                           "1", "5", "1", "1", "4", "6", "1", "1"};
    const char* testi[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                           "10", "1", "1", "1", "1", "1", "1", "1"};
    for (std::size_t i = 0; i < std::size(codici); ++i)
        QTest::addRow("codice %d", codici[i]) << codici[i] << QByteArray("     ") + dxf[i]
                                              << QByteArray("1,") + linee[i] + ","
                                              << QByteArray("1,") + testi[i] + ",";
}

void tst_dispositivi_file::colori_di_ogni_dispositivo()
{
    QFETCH(int, codice);
    prepara(uscita_dxf, "colore.dxf");
    scegli_colore(codice);
    traccia(1, 1);
    prepara(uscita_lista, "colore");
    scegli_colore(codice);
    traccia(1, 1);
    scrivi("a", 0, 0);
    chiudi_file_uscita();

    const QList<QByteArray> dxf = righe(percorso("colore.dxf"));
    QTEST(dxf[dxf.indexOf(" 62") + 1], "dxf");
    const QList<QByteArray> lista = righe(percorso("colore.lst"));
    QFETCH(QByteArray, linea_lista);
    QFETCH(QByteArray, testo_lista);
    QVERIFY2(lista.size() == 7 && lista[1].startsWith(linea_lista), lista.join('|'));
    QVERIFY2(lista[4].startsWith(testo_lista), lista[4]);
}

void tst_dispositivi_file::contatore_numera_linee_e_testi()
{
    prepara(uscita_dxf, "contatore.dxf");
    Wgraf1g.contatore = 65534;
    traccia(1, 1);
    scrivi("a", 0, 0);
    traccia(2, 2);
    chiudi_file_uscita();
    QList<QByteArray> numeri;
    const QList<QByteArray> l = righe(percorso("contatore.dxf"));
    for (qsizetype i = 0; i + 1 < l.size(); ++i)
        if (l[i] == "  5")
            numeri << l[i + 1];
    QCOMPARE(numeri, (QList<QByteArray>{"65535", "65536", "65537"}));
}

void tst_dispositivi_file::oltre_65536_entita_letto_da_ezdxf()
{
    constexpr int linee = 70000;
    const QString dxf = pagina_su_file(uscita_dxf, percorso("molte.dxf").toStdString(), [] {
        for (int i = 0; i < linee; ++i)
            segmento(i % 500, 0, i % 500, 300);
        scrivi("fine", 10, 10);
    });
    QString errore;
    const QMap<QString, int> conti = entita_dxf(dxf, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(conti.value("LINE"), linee);
    QCOMPARE(conti.value("TEXT"), 1);
}

void tst_dispositivi_file::ogni_pagina_dxf_ricrea_il_file()
{
    prepara(uscita_dxf, "pagine.dxf");
    traccia(1, 1);
    imposta_uscita();
    traccia(2, 2);
    WGEN.uscita = uscita_schermo;
    imposta_uscita();

    const QList<QByteArray> l = righe(percorso("pagine.dxf"));
    QCOMPARE(l.count("LINE"), 1);
    QCOMPARE(l[l.indexOf("  5") + 1], QByteArray("2"));
    QCOMPARE(l.mid(0, intestazione.size()), intestazione);
    QVERIFY2(l.mid(l.size() - fine_dxf.size()) == fine_dxf, "la pagina dello schermo chiude il disegno");
}

void tst_dispositivi_file::lista_linea_e_testo()
{
    prepara(uscita_lista, "lista");
    scegli_colore(14);
    sposta(1, 2);
    traccia(3.25, 4);
    scrivi("ab", 1, 2);
    chiudi_file_uscita();
    const QList<QByteArray> attese{"LINE", "1,4,1.000,2.000,3.250,4.000,1", "",
                                   "TEXT", "1,1,1.000,2.000,8.000,0.000,1", " ab", ""};
    QCOMPARE(contenuto(percorso("lista.lst")), con_cr_lf(attese));
    QCOMPARE(int(Wgraf1g.colore), 1);
}

void tst_dispositivi_file::lista_riga_tagliata_a_130()
{
    prepara(uscita_lista, "lunga");
    traccia(1e200, 0);
    chiudi_file_uscita();
    const QList<QByteArray> l = righe(percorso("lunga.lst"));
    QCOMPARE(l.size(), 3);
    QCOMPARE(l[1].size(), 130);
    QVERIFY(l[1].startsWith("1,1,0.000,0.000,"));
}

void tst_dispositivi_file::dxf_non_creabile_avvisa_e_ferma_il_disegno()
{
    imposta_nome_file(percorso("manca/x.dxf").toStdString());
    WGEN.uscita = uscita_dxf;
    imposta_uscita();
    QCOMPARE(messaggi, QStringList{"ERRORE DI I/O su disco!"});
    QCOMPARE(int(WGEN.errore_io), 1);
    QVERIFY_THROWS_EXCEPTION(errore_file, traccia(1, 1));

    // The flag stays: a file that can now be created gets the message again and no header.
    imposta_nome_file(percorso("dopo.dxf").toStdString());
    imposta_uscita();
    QCOMPARE(messaggi.size(), 2);
    traccia(2, 2);
    chiudi_file_uscita();
    const QList<QByteArray> l = righe(percorso("dopo.dxf"));
    QCOMPARE(l.value(0), QByteArray("LINE"));
    QVERIFY2(!l.contains("ENDSEC"), "senza intestazione nessuna chiusura della sezione");
}

void tst_dispositivi_file::dxf_su_dev_null_si_chiude()
{
    // /dev/null cannot be synced to a disk: that is no failure.
    imposta_nome_file("/dev/null");
    WGEN.uscita = uscita_dxf;
    imposta_uscita();
    traccia(1, 1);
    try {
        chiudi_file_uscita();
    } catch (const errore_file& e) {
        QFAIL(e.what());
    }
    QVERIFY(messaggi.isEmpty());
}

void tst_dispositivi_file::plotter_su_file_senza_separatori()
{
    imposta_porta_plotter(3);
    prepara(uscita_plotter, "disegno");
    scegli_colore(1);
    sposta(0, 0);
    traccia(100, 100);
    scrivi("a", 0, 0);
    chiudi_file_uscita();
    QCOMPARE(contenuto(percorso("disegno.plo")),
             QByteArray("SP 1;paPU 603,521;pdPA 703,621;LB a\x03\r\n"));
}

void tst_dispositivi_file::plotter_porta_2_non_fa_nulla()
{
    imposta_porta_plotter(2);
    prepara(uscita_plotter, "porta2");
    scegli_colore(1);
    sposta(0, 0);
    traccia(100, 100);
    QVERIFY(QDir(cartella.path()).entryList({"porta2*"}, QDir::Files).isEmpty());
}

void tst_dispositivi_file::plotter_o_lista_non_creabili_fermano_la_pagina_data()
{
    QTest::addColumn<int>("uscita");
    QTest::newRow("plotter") << int(uscita_plotter);
    QTest::newRow("lista di linee") << int(uscita_lista);
}

void tst_dispositivi_file::plotter_o_lista_non_creabili_fermano_la_pagina()
{
    QFETCH(int, uscita);
    imposta_porta_plotter(3);
    imposta_nome_file(percorso("manca/x").toStdString());
    WGEN.uscita = static_cast<std::uint8_t>(uscita);
    QVERIFY_THROWS_EXCEPTION(errore_file, imposta_uscita());
    QVERIFY_THROWS_EXCEPTION(errore_file, scrivi("a", 0, 0));
    QVERIFY(messaggi.isEmpty());
}

void tst_dispositivi_file::nome_file_al_massimo_130_caratteri()
{
    imposta_nome_file(std::string(200, 'a'));
    QCOMPARE(Wgraf1g.nome_file, std::string(130, 'a'));
}

void tst_dispositivi_file::percorso_esatto_per_ogni_dispositivo_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<QString>("estensione"); // of the name and folder's file
    QTest::newRow("dxf") << int(uscita_dxf) << "";
    QTest::newRow("plotter") << int(uscita_plotter) << ".plo";
    QTest::newRow("lista di linee") << int(uscita_lista) << ".lst";
}

// A path longer than 130 characters, without the device's extension: the
// file is there and nowhere else; set empty, the name and folder are back.
void tst_dispositivi_file::percorso_esatto_per_ogni_dispositivo()
{
    QFETCH(int, uscita);
    QFETCH(QString, estensione);
    imposta_porta_plotter(3);
    const QString sotto = QString(140, QChar('c')) + QString::number(uscita);
    QVERIFY(QDir(cartella.path()).mkdir(sotto));
    const QString esatto = percorso(sotto + "/.provvisorio-esatto");
    imposta_nome_file("nome");
    WGEN.cartella_file = cartella.path().toStdString();
    imposta_percorso_file(esatto.toStdString());
    WGEN.uscita = static_cast<std::uint8_t>(uscita);
    imposta_uscita();
    scegli_colore(1);
    sposta(0, 0);
    traccia(1, 1);
    chiudi_file_uscita();
    QVERIFY(contenuto(esatto).size() > 10);
    QCOMPARE(QDir(percorso(sotto)).entryList(QDir::Files | QDir::Hidden), QStringList{".provvisorio-esatto"});
    QVERIFY(!QFile::exists(percorso("nome" + estensione)));

    imposta_percorso_file({});
    imposta_uscita();
    traccia(2, 2);
    chiudi_file_uscita();
    QVERIFY(QFile::exists(percorso("nome" + estensione)));
}

// Why a file could not be made stays known after the device's own message.
void tst_dispositivi_file::errore_del_sistema_conservato()
{
    file_testo file;
    QVERIFY(!file.crea(percorso("manca/x.lst").toStdString()));
    QCOMPARE(file.errore_sistema(), ENOENT);
    QVERIFY(file.crea(percorso("c'è.lst").toStdString()));
    QCOMPARE(file.errore_sistema(), 0);
    file.scrivi_riga("LINE");
    QVERIFY(file.chiudi());
    QCOMPARE(file.errore_sistema(), 0);
}

namespace {

// A small page: a colour, three segments, two texts (one with a character
// beyond ASCII).
void pagina_di_prova()
{
    scegli_colore(colore_verde);
    segmento(10, 10, 400, 10);
    segmento(10, 10, 10, 250);
    segmento(10, 10, 400, 250);
    scrivi("velocit\xc3\xa0", 20, 260);
    scrivi("#12.5", 400, 20);
}

} // namespace

void tst_dispositivi_file::pagina_letta_da_ezdxf()
{
    const QString dxf = pagina_su_file(uscita_dxf, percorso("prova.dxf").toStdString(), pagina_di_prova);
    QString errore;
    const QMap<QString, int> conti = entita_dxf(dxf, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(conti, (QMap<QString, int>{{"LINE", 3}, {"TEXT", 2}}));
    QCOMPARE(testi_dxf(dxf, errore), (QStringList{" velocit\u00e0", " 12.5"}));

    const QString lista = pagina_su_file(uscita_lista, percorso("prova").toStdString(), pagina_di_prova);
    QCOMPARE(record_lista(lista), conti);
}

void tst_dispositivi_file::pagina_disegnata_da_hp2xx()
{
    const QString plo = pagina_su_file(uscita_plotter, percorso("prova").toStdString(), pagina_di_prova);
    QString uscita_hp2xx;
    QVERIFY2(hp2xx_disegna(plo, percorso("prova.png"), uscita_hp2xx), qPrintable(uscita_hp2xx));
}

QTEST_GUILESS_MAIN(tst_dispositivi_file)
#include "tst_dispositivi_file.moc"
