#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/dispositivi_file.h"
#include "plot/tela_registro.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

using azione = std::function<void()>;
Q_DECLARE_METATYPE(azione)

namespace {

class pagina_finta : public pagina_stampante {
public:
    int larghezza_punti() const override { return 4961; }
    int altezza_punti() const override { return 7016; }
};

QStringList a_qt(const std::vector<std::string>& righe)
{
    QStringList lista;
    for (const auto& r : righe)
        lista << QString::fromLatin1(r.data(), static_cast<int>(r.size()));
    return lista;
}

constexpr double non_numero = std::numeric_limits<double>::quiet_NaN();
constexpr double infinito = std::numeric_limits<double>::infinity();

} // namespace

class tst_Wgraf1g : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void imposta_uscita_prepara_la_pagina_data();
    void imposta_uscita_prepara_la_pagina();
    void imposta_uscita_fissa_la_dimensione_del_font();
    void cornice_blu_sulla_finestra_e_sulla_carta();

    void fissa_scala_riempie_l_area_dall_origine();
    void fissa_scala_con_estremi_uguali_abbandona_la_pagina_data();
    void fissa_scala_con_estremi_uguali_abbandona_la_pagina();
    void mappa_per_dispositivo_data();
    void mappa_per_dispositivo();

    void primitive_sulle_tele_data();
    void primitive_sulle_tele();
    void scegli_colore_memorizza_il_codice_data();
    void scegli_colore_memorizza_il_codice();
    void comandi_del_plotter_data();
    void comandi_del_plotter();
    void coordinata_non_finita_non_arriva_al_dispositivo_data();
    void coordinata_non_finita_non_arriva_al_dispositivo();

private:
    tela_registro finestra;
    tela_registro carta;
    pagina_finta pagina;
    std::vector<std::string> comandi;
    QTemporaryDir cartella;
};

void tst_Wgraf1g::init()
{
    WGEN = stato_WGEN{};
    Wgraf1g = stato_Wgraf1g{};
    finestra = tela_registro{};
    carta = tela_registro{};
    comandi.clear();
    WGEN.tela_finestra = &finestra;
    WGEN.tela_stampante = &carta;
    WGEN.stampante = &pagina;
    WGEN.larghezza_finestra = 1280;
    WGEN.altezza_finestra = 1024;
    linea_seriale_plotter = [this](const std::string& c) { comandi.push_back(c); };
    imposta_nome_file(cartella.filePath("pagina").toStdString());
}

void tst_Wgraf1g::cleanup()
{
    linea_seriale_plotter = nullptr;
    WGEN = stato_WGEN{};
}

void tst_Wgraf1g::imposta_uscita_prepara_la_pagina_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<int>("formato");
    QTest::addColumn<bool>("quadrato");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("altezza");
    QTest::addColumn<double>("cella_x");
    QTest::addColumn<double>("cella_y");
    QTest::addColumn<double>("margine_x");
    QTest::addColumn<double>("margine_y");

    // Before each row: page 1 x 2, cells 3 x 4, margins 7 and 8 (what "unchanged" keeps).
    QTest::newRow("schermo 1280 x 1024") << 0 << 0 << false << 1270 << 914 << 6.0 << 6.0 << 0.0 << 10.0;
    QTest::newRow("stampante 4961 x 7016") << 1 << 0 << false << 4464 << 6314 << 44.64 << 78.925 << 446.4 << 446.4;
    QTest::newRow("stampante, foglio quadrato") << 1 << 0 << true << 4464 << 4464 << 44.64 << 55.8 << 446.4 << 446.4;
    QTest::newRow("plotter, carta 0") << 3 << 0 << false << 10000 << 7200 << 115.0 << 162.0 << 7.0 << 8.0;
    QTest::newRow("plotter, carta 1") << 3 << 1 << false << 15552 << 9648 << 175.0 << 228.0 << 7.0 << 8.0;
    QTest::newRow("plotter, carta sconosciuta") << 3 << 2 << false << 1 << 2 << 3.0 << 4.0 << 7.0 << 8.0;
    QTest::newRow("dxf") << 5 << 0 << false << 500 << 300 << 8.0 << 8.0 << 0.0 << 0.0;
    QTest::newRow("lista di linee") << 6 << 0 << false << 9 << 9 << 0.18 << 0.18 << 7.0 << 8.0;
    QTest::newRow("codice sconosciuto") << 2 << 0 << false << 1 << 2 << 3.0 << 4.0 << 7.0 << 8.0;
}

void tst_Wgraf1g::imposta_uscita_prepara_la_pagina()
{
    QFETCH(int, uscita);
    QFETCH(int, formato);
    QFETCH(bool, quadrato);
    auto& g = Wgraf1g;
    g.larghezza_pagina = 1;
    g.altezza_pagina = 2;
    g.cella_x = 3;
    g.cella_y = 4;
    g.margine_x = 7;
    g.margine_y = 8;
    g.mappa_attiva = 1;
    g.foglio_quadrato = quadrato ? 1 : 0;
    WGEN.uscita = static_cast<std::uint8_t>(uscita);
    WGEN.formato_foglio = static_cast<std::uint8_t>(formato);

    imposta_uscita();

    QTEST(int(g.larghezza_pagina), "larghezza");
    QTEST(int(g.altezza_pagina), "altezza");
    QTEST(g.cella_x, "cella_x");
    QTEST(g.cella_y, "cella_y");
    QTEST(g.margine_x, "margine_x");
    QTEST(g.margine_y, "margine_y");
    QCOMPARE(int(g.mappa_attiva), 0);
}

void tst_Wgraf1g::imposta_uscita_fissa_la_dimensione_del_font()
{
    imposta_uscita();
    QCOMPARE(a_qt(finestra.righe), QStringList{"dimensione 8"});
    QVERIFY(carta.righe.empty());

    finestra.righe.clear();
    WGEN.uscita = uscita_stampante;
    imposta_uscita();
    QCOMPARE(a_qt(carta.righe), QStringList{"dimensione 10"});
    QVERIFY2(finestra.righe.empty(), "la stampante non tocca il font della finestra");
}

void tst_Wgraf1g::cornice_blu_sulla_finestra_e_sulla_carta()
{
    imposta_uscita();
    finestra.righe.clear();
    cornice();
    QCOMPARE(a_qt(finestra.righe), (QStringList{"penna 0 0 255", "rettangolo 1 1 1270 914"}));

    WGEN.uscita = uscita_stampante;
    imposta_uscita();
    finestra.righe.clear();
    carta.righe.clear();
    Wgraf1g.mappa_attiva = 1;
    cornice();
    QCOMPARE(a_qt(finestra.righe), (QStringList{"penna 0 0 255", "rettangolo 1 1 1270 914"}));
    QCOMPARE(a_qt(carta.righe), QStringList{"rettangolo 1 1 4463 6314"});
    QCOMPARE(int(Wgraf1g.mappa_attiva), 0);
}

void tst_Wgraf1g::fissa_scala_riempie_l_area_dall_origine()
{
    auto& g = Wgraf1g;
    g.larghezza_pagina = 1270;
    g.altezza_pagina = 914;
    g.origine_x = 60;
    g.origine_y = 70;
    fissa_scala(0, 10, -1, 1);
    QCOMPARE(g.ampiezza_x, 1210.0);
    QCOMPARE(g.ampiezza_y, 844.0);
    QCOMPARE(g.scala_x, 121.0);
    QCOMPARE(g.scala_y, 422.0);
    QCOMPARE(g.mondo_xmin, 0.0);
    QCOMPARE(g.mondo_xmax, 10.0);
    QCOMPARE(g.mondo_ymin, -1.0);
    QCOMPARE(g.mondo_ymax, 1.0);
}

void tst_Wgraf1g::fissa_scala_con_estremi_uguali_abbandona_la_pagina_data()
{
    QTest::addColumn<double>("xmin");
    QTest::addColumn<double>("xmax");
    QTest::addColumn<double>("ymin");
    QTest::addColumn<double>("ymax");
    QTest::newRow("x uguali") << 5.0 << 5.0 << -1.0 << 1.0;
    QTest::newRow("y uguali") << 0.0 << 10.0 << 2.0 << 2.0;
    QTest::newRow("tutto zero") << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("estremo non numerico") << non_numero << 10.0 << -1.0 << 1.0;
}

void tst_Wgraf1g::fissa_scala_con_estremi_uguali_abbandona_la_pagina()
{
    QFETCH(double, xmin);
    QFETCH(double, xmax);
    QFETCH(double, ymin);
    QFETCH(double, ymax);
    auto& g = Wgraf1g;
    g.larghezza_pagina = 1270;
    g.altezza_pagina = 914;
    g.scala_x = 3;
    g.scala_y = 4;
    QVERIFY_THROWS_EXCEPTION(errore_pagina, fissa_scala(xmin, xmax, ymin, ymax));
    QVERIFY2(g.scala_x == 3 && g.scala_y == 4, "la scala precedente resta");
}

void tst_Wgraf1g::mappa_per_dispositivo_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<int>("formato");
    QTest::addColumn<bool>("mappa");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("xd");
    QTest::addColumn<double>("yd");

    // Page 1270 x 914, origins (60, 70), world (0, 10) x (-1, 1).
    QTest::newRow("schermo: y 0 e' il bordo basso") << 0 << 0 << false << 0.0 << 0.0 << 0.0 << 914.0;
    QTest::newRow("schermo: non mappato") << 0 << 0 << false << 10.9 << 0.7 << 10.9 << 913.3;
    QTest::newRow("schermo: angolo in alto a destra") << 0 << 0 << true << 10.0 << 1.0 << 1270.0 << 0.0;
    QTest::newRow("schermo: minimo del mondo") << 0 << 0 << true << 0.0 << -1.0 << 60.0 << 844.0;
    QTest::newRow("stampante: y non rovesciata") << 1 << 0 << true << 10.0 << 1.0 << 1270.0 << 914.0;
    QTest::newRow("plotter carta 0, non mappato") << 3 << 0 << false << 0.0 << 0.0 << 603.0 << 521.0;
    QTest::newRow("plotter carta 0, mappato") << 3 << 0 << true << 0.0 << -1.0 << 663.0 << 70.0;
    QTest::newRow("plotter carta 1, non mappato") << 3 << 1 << false << 0.0 << 0.0 << 170.0 << 602.0;
    QTest::newRow("plotter carta 1, mappato") << 3 << 1 << true << 0.0 << -1.0 << 230.0 << 70.0;
    QTest::newRow("plotter carta 2: nessuno scostamento") << 3 << 2 << false << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("dxf: unita' del disegno") << 5 << 0 << false << 3.5 << 4.5 << 3.5 << 4.5;
}

void tst_Wgraf1g::mappa_per_dispositivo()
{
    QFETCH(int, uscita);
    QFETCH(int, formato);
    QFETCH(bool, mappa);
    QFETCH(double, x);
    QFETCH(double, y);
    auto& g = Wgraf1g;
    g.larghezza_pagina = 1270;
    g.altezza_pagina = 914;
    g.origine_x = 60;
    g.origine_y = 70;
    fissa_scala(0, 10, -1, 1);
    g.mappa_attiva = mappa ? 1 : 0;
    WGEN.uscita = static_cast<std::uint8_t>(uscita);
    WGEN.formato_foglio = static_cast<std::uint8_t>(formato);
    QTEST(mappa_x(x), "xd");
    QTEST(mappa_y(y), "yd");
}

void tst_Wgraf1g::primitive_sulle_tele_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<azione>("disegno");
    QTest::addColumn<QStringList>("sulla_finestra");
    QTest::addColumn<QStringList>("sulla_carta");

    const QStringList niente;
    const auto oliva = [] { Wgraf1g.testo_colore_corrente = 0; };

    // Screen page 1270 x 914, printer page 4464 x 6314.
    QTest::newRow("sposta tronca") << 0 << azione([] { sposta(10.9, 0.7); })
                                   << QStringList{"muovi 10 913"} << niente;
    QTest::newRow("tronca verso zero sotto lo zero")
        << 0 << azione([] { sposta(-10.7, 914.5); }) << QStringList{"muovi -10 0"} << niente;
    QTest::newRow("traccia dalla posizione della tela")
        << 0 << azione([] { sposta(1, 1); traccia(20.9, 100.2); })
        << QStringList{"muovi 1 913", "linea 20 813"} << niente;
    QTest::newRow("stampante: sposta rovescia e poi tronca")
        << 1 << azione([] { sposta(0, 100.5); }) << niente << QStringList{"muovi 0 6213"};
    QTest::newRow("stampante: traccia tronca e poi rovescia")
        << 1 << azione([] { traccia(0, 100.5); }) << niente << QStringList{"linea 0 6214"};
    QTest::newRow("scrivi: spazio davanti, font e dimensione")
        << 0 << azione([] { scrivi("12.5", 48, 34); })
        << QStringList{"font times new roman", "dimensione 12", "testo  12.5 @ 48,880"} << niente;
    QTest::newRow("scrivi con # e colore automatico: nessun colore")
        << 0 << azione([=] { oliva(); scrivi("#12.5", 48, 34); })
        << QStringList{"font times new roman", "dimensione 12", "testo  12.5 @ 48,880"} << niente;
    QTest::newRow("scrivi senza # e colore automatico: oliva")
        << 0 << azione([=] { oliva(); scrivi("12.5", 48, 34); })
        << QStringList{"penna 128 128 0", "colore_font 128 128 0", "font times new roman",
                       "dimensione 12", "testo  12.5 @ 48,880"}
        << niente;
    QTest::newRow("scrivi vuoto: uno spazio")
        << 0 << azione([] { scrivi("", 48, 34); })
        << QStringList{"font times new roman", "dimensione 12", "testo   @ 48,880"} << niente;
    QTest::newRow("scrivi solo #: uno spazio")
        << 0 << azione([] { scrivi("#", 48, 34); })
        << QStringList{"font times new roman", "dimensione 12", "testo   @ 48,880"} << niente;
    QTest::newRow("stampante: scrivi senza dimensione, y rovesciata")
        << 1 << azione([] { scrivi("a", 100.7, 200.2); }) << niente
        << QStringList{"font times new roman", "testo  a @ 100,6114"};
    QTest::newRow("scegli_colore 2: verde")
        << 0 << azione([] { scegli_colore(2); })
        << QStringList{"penna 0 128 0", "colore_font 0 128 0"} << niente;
    QTest::newRow("scegli_colore 9: colori invariati")
        << 0 << azione([] { scegli_colore(9); }) << niente << niente;
    QTest::newRow("scegli_colore 16: colori invariati")
        << 0 << azione([] { scegli_colore(16); }) << niente << niente;
    QTest::newRow("monocromatico: il rosso diventa blu")
        << 0 << azione([] {
               opzioni_dispositivo opzioni;
               opzioni.monocromatico = 1;
               imposta_opzioni(opzioni);
               scegli_colore(4);
           })
        << QStringList{"penna 0 0 255", "colore_font 0 0 255"} << niente;
    QTest::newRow("stampante: colore sulla carta")
        << 1 << azione([] { scegli_colore(14); }) << niente
        << QStringList{"penna 128 128 0", "colore_font 128 128 0"};
    QTest::newRow("cancella: penna del colore del desktop")
        << 0 << azione([] { Wgraf1g.cancella = 1; segmento(0, 0, 10, 10); })
        << QStringList{"penna 0 128 128", "muovi 0 914", "linea 10 904"} << niente;
    QTest::newRow("stampante: cancella colora la finestra")
        << 1 << azione([] { Wgraf1g.cancella = 1; segmento(0, 0, 10, 10); })
        << QStringList{"penna 0 128 128"} << QStringList{"muovi 0 6314", "linea 10 6304"};
    QTest::newRow("punto lontanissimo tenuto al limite")
        << 0 << azione([] { sposta(1e300, -1e300); traccia(-1e300, 1e300); })
        << QStringList{"muovi 1000000000 1000000000", "linea -1000000000 -1000000000"} << niente;
}

void tst_Wgraf1g::primitive_sulle_tele()
{
    QFETCH(int, uscita);
    QFETCH(azione, disegno);
    WGEN.uscita = static_cast<std::uint8_t>(uscita);
    imposta_uscita();
    finestra.righe.clear();
    carta.righe.clear();

    disegno();

    QTEST(a_qt(finestra.righe), "sulla_finestra");
    QTEST(a_qt(carta.righe), "sulla_carta");
}

void tst_Wgraf1g::scegli_colore_memorizza_il_codice_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<bool>("monocromatico");
    QTest::addColumn<int>("codice");
    QTest::addColumn<int>("colore");
    QTest::newRow("schermo, codice senza colore") << 0 << false << 9 << 9;
    QTest::newRow("schermo, monocromatico") << 0 << true << 4 << 1;
    QTest::newRow("plotter, monocromatico") << 3 << true << 4 << 1;
    QTest::newRow("dxf") << 5 << false << 14 << 14;
}

void tst_Wgraf1g::scegli_colore_memorizza_il_codice()
{
    QFETCH(int, uscita);
    QFETCH(bool, monocromatico);
    QFETCH(int, codice);
    WGEN.uscita = static_cast<std::uint8_t>(uscita);
    Wgraf1g.monocromatico = monocromatico ? 1 : 0;
    scegli_colore(codice);
    QTEST(int(Wgraf1g.colore), "colore");
}

void tst_Wgraf1g::comandi_del_plotter_data()
{
    QTest::addColumn<azione>("disegno");
    QTest::addColumn<QStringList>("attesi");

    QTest::newRow("avvio: velocita' in due cifre")
        << azione([] { Wgraf1g.velocita_penna = 5; imposta_uscita(); }) << QStringList{"VS  5"};
    QTest::newRow("avvio: velocita' iniziale")
        << azione([] { imposta_uscita(); }) << QStringList{"VS 10"};
    QTest::newRow("avvio: velocita' larga")
        << azione([] { Wgraf1g.velocita_penna = 123; imposta_uscita(); }) << QStringList{"VS 123"};
    QTest::newRow("avvio, porta 1")
        << azione([] { imposta_porta_plotter(1); imposta_uscita(); }) << QStringList{"VS 10"};
    QTest::newRow("avvio, porta 2: niente")
        << azione([] { imposta_porta_plotter(2); imposta_uscita(); sposta(0, 0); }) << QStringList{};
    QTest::newRow("sposta non mappato, con lo scostamento")
        << azione([] { sposta(0, 0); }) << QStringList{"pa", "PU 603,521;"};
    QTest::newRow("traccia tronca")
        << azione([] { traccia(607.9, 4812.2); }) << QStringList{"pd", "PA 1210,5333;"};
    QTest::newRow("comando tronca verso zero")
        << azione([] { sposta(-603.7, -521.9); }) << QStringList{"pa", "PU 0,0;"};
    QTest::newRow("carta 1")
        << azione([] { imposta_formato_foglio(1); sposta(0, 0); }) << QStringList{"pa", "PU 170,602;"};
    QTest::newRow("mappato: scostamento solo in x")
        << azione([] {
               Wgraf1g.origine_x = 100;
               Wgraf1g.origine_y = 200;
               fissa_scala(0, 1, 0, 1);
               Wgraf1g.mappa_attiva = 1;
               sposta(0, 0);
           })
        << QStringList{"pa", "PU 703,200;"};
    QTest::newRow("scrivi: etichetta chiusa dal carattere 3")
        << azione([] { scrivi("ab", 1, 2); }) << QStringList{"LB ab", "\x03"};
    QTest::newRow("scrivi: testo a un byte per carattere")
        << azione([] { scrivi("\xc3\xa8\xe2\x82\xac", 1, 2); }) << QStringList{QString::fromLatin1("LB \xe8?"), "\x03"};
    QTest::newRow("colore 0 come primo: nessuna penna")
        << azione([] { scegli_colore(0); }) << QStringList{};
    QTest::newRow("due volte il verde: una sola penna")
        << azione([] { Wgraf1g.penne_plotter[1] = 3; scegli_colore(2); scegli_colore(2); })
        << QStringList{"SP 3;"};
    QTest::newRow("codice fuori dalle penne: la penna del codice")
        << azione([] { scegli_colore(6); }) << QStringList{"SP 6;"};
    QTest::newRow("monocromatico: la penna del codice passato")
        << azione([] { Wgraf1g.penne_plotter[3] = 7; Wgraf1g.monocromatico = 1; scegli_colore(4); })
        << QStringList{"SP 4;"};
    QTest::newRow("parcheggio prima del cambio di penna")
        << azione([] { Wgraf1g.penne_plotter[4] = 2; Wgraf1g.parcheggio_penna = 1; scegli_colore(5); })
        << QStringList{"sp 0", "pu 10000,5000", "SP 2;"};
}

void tst_Wgraf1g::comandi_del_plotter()
{
    QFETCH(azione, disegno);
    WGEN.uscita = uscita_plotter;
    Wgraf1g.larghezza_pagina = 10000;
    Wgraf1g.altezza_pagina = 7200;
    disegno();
    QTEST(a_qt(comandi), "attesi");
    QVERIFY2(finestra.righe.empty() && carta.righe.empty(), "il plotter non disegna sulle tele");
}

void tst_Wgraf1g::coordinata_non_finita_non_arriva_al_dispositivo_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<azione>("disegno");
    QTest::newRow("schermo, sposta") << 0 << azione([] { sposta(non_numero, 0); });
    QTest::newRow("schermo, traccia") << 0 << azione([] { traccia(0, infinito); });
    QTest::newRow("schermo, scrivi") << 0 << azione([] { scrivi("a", non_numero, 0); });
    QTest::newRow("stampante, traccia") << 1 << azione([] { traccia(0, -infinito); });
    QTest::newRow("plotter, traccia") << 3 << azione([] { traccia(infinito, 0); });
    QTest::newRow("dxf, traccia") << 5 << azione([] { traccia(non_numero, 1); });
    QTest::newRow("lista, scrivi") << 6 << azione([] { scrivi("a", 0, infinito); });
}

void tst_Wgraf1g::coordinata_non_finita_non_arriva_al_dispositivo()
{
    QFETCH(int, uscita);
    QFETCH(azione, disegno);
    WGEN.uscita = static_cast<std::uint8_t>(uscita);
    imposta_uscita();
    finestra.righe.clear();
    carta.righe.clear();
    comandi.clear();

    QVERIFY_THROWS_EXCEPTION(errore_pagina, disegno());

    QVERIFY(finestra.righe.empty());
    QVERIFY(carta.righe.empty());
    QVERIFY(comandi.empty());
    QCOMPARE(int(Wgraf1g.contatore), 0);
}

QTEST_APPLESS_MAIN(tst_Wgraf1g)
#include "tst_Wgraf1g.moc"
