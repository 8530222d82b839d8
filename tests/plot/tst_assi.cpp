#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "plot/tela_registro.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>
#include <limits>
#include <set>

namespace {

// A printer page of 4961 x 7016 dots: a device page of 4464 x 6314.
class stampante_a4 : public pagina_stampante {
public:
    int larghezza_punti() const override { return 4961; }
    int altezza_punti() const override { return 7016; }
};

struct segmento_tela {
    int x1, y1, x2, y2;
};

struct testo_tela {
    QString testo; // as the canvas got it, with the blank scrivi puts in front
    int x, y;
};

// What a recorded page shows: a move followed by a line is one segment; pen
// colours stay, font settings are left out.
struct disegno {
    QStringList righe;
    std::vector<segmento_tela> segmenti;
    std::vector<testo_tela> testi;

    explicit disegno(const std::vector<std::string>& registro)
    {
        static const QRegularExpression testo_re("^testo (.*) @ (-?\\d+),(-?\\d+)$");
        int x = 0;
        int y = 0;
        for (const auto& r : registro) {
            const QString riga = QString::fromStdString(r);
            const QStringList parti = riga.split(' ');
            if (riga.startsWith("muovi ")) {
                x = parti[1].toInt();
                y = parti[2].toInt();
            } else if (riga.startsWith("linea ")) {
                const segmento_tela s{x, y, parti[1].toInt(), parti[2].toInt()};
                righe << QString("segmento %1,%2 %3,%4").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2);
                segmenti.push_back(s);
                x = s.x2;
                y = s.y2;
            } else if (riga.startsWith("testo ")) {
                const auto m = testo_re.match(riga);
                const testo_tela t{m.captured(1), m.captured(2).toInt(), m.captured(3).toInt()};
                righe << QString("testo \"%1\" @ %2,%3").arg(t.testo).arg(t.x).arg(t.y);
                testi.push_back(t);
            } else if (riga.startsWith("penna ")) {
                righe << riga;
            }
        }
    }

    // Texts written at canvas x (or, with per_riga, at canvas y), without
    // the blank in front.
    QStringList testi_a(int posizione, bool per_riga = false) const
    {
        QStringList trovati;
        for (const auto& t : testi)
            if ((per_riga ? t.y : t.x) == posizione && t.testo.startsWith(' '))
                trovati << t.testo.mid(1);
        return trovati;
    }

    int segmenti_fino_a(int x2, int y2) const
    {
        return static_cast<int>(std::count_if(segmenti.begin(), segmenti.end(), [&](const segmento_tela& s) {
            return (x2 < 0 || s.x2 == x2) && (y2 < 0 || s.y2 == y2);
        }));
    }
};

} // namespace

class tst_assi : public QObject {
    Q_OBJECT

    tela_registro finestra;
    tela_registro carta;
    stampante_a4 stampante;

    // A fresh plot state on the screen of a 1280 x 1024 window (page 1270 x
    // 914) or on the printer, with the device prepared and nothing recorded.
    void prepara(std::uint8_t uscita, std::uint8_t bande)
    {
        WGEN = stato_WGEN{};
        Wgraf1g = stato_Wgraf1g{};
        Wgraf2g = stato_Wgraf2g{};
        WGEN.larghezza_finestra = 1280;
        WGEN.altezza_finestra = 1024;
        WGEN.tela_finestra = &finestra;
        WGEN.tela_stampante = &carta;
        WGEN.stampante = &stampante;
        WGEN.uscita = uscita;
        imposta_uscita();
        Wgraf2g.spazio_assi_y = bande;
        Wgraf2g.spazio_righe = 0;
        pulisci();
    }

    void pulisci()
    {
        finestra.righe.clear();
        carta.righe.clear();
    }

    disegno pagina() const { return disegno(WGEN.uscita == uscita_stampante ? carta.righe : finestra.righe); }

private slots:
    void tabella_da_0_00001_a_100000000();
    void passo_ed_estremi_arrotondati_data();
    void passo_ed_estremi_arrotondati();
    void pagina_con_assi_10_20_e_0_37_3();
    void etichette_asse_y_allineate_in_7_data();
    void etichette_asse_y_allineate_in_7();
    void una_etichetta_per_tacca_a_ogni_scala_data();
    void una_etichetta_per_tacca_a_ogni_scala();
    void etichette_asse_x_data();
    void etichette_asse_x();
    void nome_asse_x_tagliato_a_8_con_L_intera_data();
    void nome_asse_x_tagliato_a_8_con_L_intera();
    void testo_delle_etichette_data();
    void testo_delle_etichette();
    void secondo_asse_y_una_banda_a_sinistra_data();
    void secondo_asse_y_una_banda_a_sinistra();
    void traccia_curva_da_n_punti_data();
    void traccia_curva_da_n_punti();
    void vettore_curva_da_1_a_1001();
    void didascalia_in_nero_in_basso_a_sinistra_data();
    void didascalia_in_nero_in_basso_a_sinistra();
    void stampante_resta_a_18_dopo_la_didascalia();
    void intervalli_senza_pagina_data();
    void intervalli_senza_pagina();
};

void tst_assi::tabella_da_0_00001_a_100000000()
{
    QCOMPARE(tabella_passi[0], 0.00001);
    QCOMPARE(tabella_passi[15], 1.0);
    QCOMPARE(tabella_passi[39], 100000000.0);
    for (int decade = 0; decade < 13; ++decade) {
        const int k = 3 * decade;
        QCOMPARE(tabella_passi[k + 1], 2 * tabella_passi[k]);
        if (k + 2 < 40)
            QCOMPARE(tabella_passi[k + 2], 5 * tabella_passi[k]);
    }
}

void tst_assi::passo_ed_estremi_arrotondati_data()
{
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("massimo");
    QTest::addColumn<double>("passo");
    QTest::addColumn<double>("minimo_arrotondato");
    QTest::addColumn<double>("massimo_arrotondato");

    QTest::newRow("0 … 37.3: passo 50/20") << 0.0 << 37.3 << 2.5 << 0.0 << 37.5;
    QTest::newRow("10 … 20: larghezza 10 prende 20") << 10.0 << 20.0 << 1.0 << 10.0 << 21.0;
    QTest::newRow("-3.7 … 3.2") << -3.7 << 3.2 << 0.5 << -4.0 << 3.5;
    QTest::newRow("0 … 4.2") << 0.0 << 4.2 << 0.25 << 0.0 << 4.25;
    QTest::newRow("2 … 6: massimo multiplo sale di un passo") << 2.0 << 6.0 << 0.25 << 2.0 << 6.25;
    QTest::newRow("-10 … -5: minimo multiplo scende, massimo resta") << -10.0 << -5.0 << 0.5 << -10.5 << -5.0;
    QTest::newRow("5 … 5: passo 0.000001, un passo sopra 5")
        << 5.0 << 5.0 << 0.000001 << 5.0 << 5.000001;
    QTest::newRow("1 … 1.00001") << 1.0 << 1.00001 << 0.000001 << 1.0 << 1.000011;
    QTest::newRow("larghezza 100000000: ultimo passo") << 0.0 << 100000000.0 << 5000000.0 << 0.0 << 105000000.0;
    QTest::newRow("oltre la tabella: ultimo passo") << 0.0 << 300000000.0 << 5000000.0 << 0.0 << 305000000.0;
}

void tst_assi::passo_ed_estremi_arrotondati()
{
    QFETCH(double, minimo);
    QFETCH(double, massimo);
    QFETCH(double, passo);
    QFETCH(double, minimo_arrotondato);
    QFETCH(double, massimo_arrotondato);
    const scala s = scala_intervallo(minimo, massimo);
    QCOMPARE(s.passo, passo);
    QCOMPARE(s.minimo, minimo_arrotondato);
    QCOMPARE(s.massimo, massimo_arrotondato);
}

void tst_assi::pagina_con_assi_10_20_e_0_37_3()
{
    prepara(uscita_schermo, 1);
    apri_grafico("t", "a", colore_blu, 10, 0, 20, 37.3);
    // x axis on canvas row 880, labels on row 893; y axis on column 54,
    // labels right-aligned in 7 characters from column 6.
    const QStringList attese = {
        "penna 0 0 255",
        "segmento 54,880 1270,880",
        "segmento 1270,880 1261,886",
        "segmento 1261,886 1261,874",
        "segmento 1261,874 1270,880",
        "segmento 54,880 54,886",
        "testo \" 10\" @ 48,893",
        "segmento 164,880 164,883",
        "segmento 275,880 275,886",
        "testo \" 12\" @ 269,893",
        "segmento 385,880 385,883",
        "segmento 496,880 496,886",
        "testo \" 14\" @ 490,893",
        "segmento 606,880 606,883",
        "segmento 717,880 717,886",
        "testo \" 16\" @ 711,893",
        "segmento 827,880 827,883",
        "segmento 938,880 938,886",
        "testo \" 18\" @ 932,893",
        "segmento 1048,880 1048,883",
        "segmento 1159,880 1159,886",
        "testo \" 20\" @ 1153,893",
        "segmento 1270,880 1270,883",
        "testo \" t\" @ 1252,893",
        "segmento 54,880 54,0",
        "segmento 54,0 48,6",
        "segmento 48,6 60,6",
        "segmento 60,6 54,0",
        "segmento 54,880 48,880",
        "testo \"       0\" @ 6,873",
        "segmento 54,821 49,821",
        "segmento 54,762 48,762",
        "testo \"       5\" @ 6,756",
        "segmento 54,704 49,704",
        "segmento 54,645 48,645",
        "testo \"      10\" @ 6,639",
        "segmento 54,586 49,586",
        "segmento 54,528 48,528",
        "testo \"      15\" @ 6,521",
        "segmento 54,469 49,469",
        "segmento 54,410 48,410",
        "testo \"      20\" @ 6,404",
        "segmento 54,352 49,352",
        "segmento 54,293 48,293",
        "testo \"      25\" @ 6,287",
        "segmento 54,234 49,234",
        "segmento 54,176 48,176",
        "testo \"      30\" @ 6,169",
        "segmento 54,117 49,117",
        "segmento 54,58 48,58",
        "testo \"      35\" @ 6,52",
        "segmento 54,0 49,0",
        "testo \" a\" @ -3,9",
    };
    QCOMPARE(pagina().righe, attese);
}

void tst_assi::etichette_asse_y_allineate_in_7_data()
{
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("y2");
    QTest::addColumn<QStringList>("etichette");
    QTest::addColumn<int>("tacche_corte");

    QTest::newRow("0 … 37.3") << 0.0 << 37.3
        << QStringList{"      0", "      5", "     10", "     15", "     20", "     25", "     30", "     35"} << 8;
    QTest::newRow("-3.7 … 3.2: interi senza decimali") << -3.7 << 3.2
        << QStringList{"     -4", "     -3", "     -2", "     -1", "      0", "      1", "      2", "      3"} << 8;
    QTest::newRow("0 … 4.2: 0.50 diventa 0.5") << 0.0 << 4.2
        << QStringList{"      0", "    0.5", "      1", "    1.5", "      2", "    2.5", "      3", "    3.5", "      4"}
        << 9;
    QTest::newRow("4 … 4 allargato a 2 … 6") << 4.0 << 4.0
        << QStringList{"      2", "    2.5", "      3", "    3.5", "      4", "    4.5", "      5", "    5.5", "      6"}
        << 9;
    QTest::newRow("0 … 0 allargato a -1 … 1") << 0.0 << 0.0
        << QStringList{"  -1.25", "  -0.75", "  -0.25", "   0.25", "   0.75"} << 5;
    QTest::newRow("-4 … -4 allargato a -8 … -2") << -4.0 << -4.0
        << QStringList{"   -8.5", "   -7.5", "   -6.5", "   -5.5", "   -4.5", "   -3.5", "   -2.5"} << 7;
    QTest::newRow("valori minuscoli: -0 e 0") << -0.00004 << 0.00004
        << QStringList{"     -0", "     -0", "     -0", "     -0", "     -0", "      0", "      0", "      0", "      0"}
        << 9;
    QTest::newRow("passo 0.00025: cinque decimali") << 0.0 << 0.004
        << QStringList{"      0", " 0.0005", "  0.001", " 0.0015", "  0.002", " 0.0025", "  0.003", " 0.0035", "  0.004"}
        << 9;
    QTest::newRow("-0.00044 … 0.00044: il meno resta, lo zero no") << -0.00044 << 0.00044
        << QStringList{"-.00045", "-.00035", "-.00025", "-.00015", "     -0", "      0", "0.00015", "0.00025", "0.00035"}
        << 9;
    QTest::newRow("-0.00022 … 0.0001: anche un decimale in meno") << -0.00022 << 0.0001
        << QStringList{"-.00023", "-.00018", "-.00013", "     -0", "     -0", "      0", "      0"} << 7;
    QTest::newRow("milioni negativi perdono il segno a 8 caratteri") << -3000000.0 << 0.0
        << QStringList{"3250000", "2750000", "2250000", "1750000", "1250000", "-750000", "-250000"} << 7;
}

void tst_assi::etichette_asse_y_allineate_in_7()
{
    QFETCH(double, y1);
    QFETCH(double, y2);
    QFETCH(QStringList, etichette);
    QFETCH(int, tacche_corte);
    prepara(uscita_schermo, 1);
    apri_grafico("t", "a", colore_blu, 10, y1, 20, y2);
    const disegno d = pagina();
    QCOMPARE(d.testi_a(6), etichette);
    // Short ticks run from the axis at 54 to 54 - 4.5.
    QCOMPARE(d.segmenti_fino_a(49, -1), tacche_corte);
}

void tst_assi::una_etichetta_per_tacca_a_ogni_scala_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("y2");
    QTest::addColumn<bool>("testi_diversi");

    // The table's last step would need more ticks than its counter holds.
    QTest::newRow("0 … 5e11") << 10.0 << 20.0 << 0.0 << 5e11 << false;
    QTest::newRow("0 … 1e74") << 10.0 << 20.0 << 0.0 << 1e74 << false;
    QTest::newRow("-3e73 … 1e74") << 10.0 << 20.0 << -3e73 << 1e74 << false;
    // Eight units apart at 3.6e16: steps of 0.5 would all round to the same value.
    QTest::newRow("3.6e16 … 3.6e16 + 8") << 10.0 << 20.0 << 3.6e16 << 3.6e16 + 8 << true;
    QTest::newRow("-1e300 … -1e300 allargato") << 10.0 << 20.0 << -1e300 << -1e300 << false;
    QTest::newRow("x da 1e300 a 1e300") << 1e300 << 1e300 << 0.0 << 1.0 << true;
}

// However wide or however far from 0 the range, each tick has its own place and
// at most one label; ticks the doubles can tell apart have labels that differ
// (the y axis shows a label's last seven characters).
void tst_assi::una_etichetta_per_tacca_a_ogni_scala()
{
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(double, y1);
    QFETCH(double, y2);
    QFETCH(bool, testi_diversi);
    prepara(uscita_schermo, 1);
    apri_grafico("t", "a", colore_blu, x1, y1, x2, y2);
    const disegno d = pagina();
    const QStringList etichette = d.testi_a(6);
    QVERIFY2(etichette.size() >= 2 && etichette.size() <= 21, qPrintable(QString::number(etichette.size())));
    std::set<int> righe;
    for (const testo_tela& t : d.testi)
        if (t.x == 6)
            righe.insert(t.y);
    QCOMPARE(righe.size(), static_cast<std::size_t>(etichette.size()));
    if (testi_diversi)
        QCOMPARE(QSet<QString>(etichette.begin(), etichette.end()).size(), etichette.size());
    // The x axis: its labels on one row, each at its own place.
    const QStringList sotto = d.testi_a(893, true);
    QVERIFY2(sotto.size() >= 3 && sotto.size() <= 22, qPrintable(sotto.join(' ')));
    if (x1 == x2)
        QCOMPARE(QSet<QString>(sotto.begin(), sotto.end()).size(), sotto.size());
}

void tst_assi::etichette_asse_x_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<QStringList>("etichette_e_nome");
    QTest::addColumn<int>("tacche_corte");

    QTest::newRow("10 … 20") << 10.0 << 20.0 << QStringList{"10", "12", "14", "16", "18", "20", "t"} << 6;
    QTest::newRow("20 … 10 scambiato") << 20.0 << 10.0 << QStringList{"10", "12", "14", "16", "18", "20", "t"} << 6;
    QTest::newRow("0 … 37.3") << 0.0 << 37.3
        << QStringList{"0", "5", "10", "15", "20", "25", "30", "35", "t"} << 8;
    // 5000000 binary steps of 0.000001 end a hair above 5: not a whole
    // number, so its 7 decimals are all trimmed and the point stays.
    QTest::newRow("5 … 5: un passo sopra 5") << 5.0 << 5.0 << QStringList{"5.", "t"} << 1;
    QTest::newRow("0 … 0 allargato a -1 … 1") << 0.0 << 0.0
        << QStringList{"-1.25", "-0.75", "-0.25", "0.25", "0.75", "t"} << 5;
}

void tst_assi::etichette_asse_x()
{
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(QStringList, etichette_e_nome);
    QFETCH(int, tacche_corte);
    prepara(uscita_schermo, 1);
    apri_grafico("t", "a", colore_blu, x1, 0, x2, 37.3);
    const disegno d = pagina();
    QCOMPARE(d.testi_a(893, true), etichette_e_nome);
    // Short ticks run down from the axis at 880 to 880 + 3.6.
    QCOMPARE(d.segmenti_fino_a(-1, 883), tacche_corte);
}

void tst_assi::nome_asse_x_tagliato_a_8_con_L_intera_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("disegnato");
    QTest::addColumn<int>("x_nome");
    QTest::addColumn<int>("etichette");

    // x from 0 to 37.3: the label 35 stands at device x 1188.93.
    QTest::newRow("3 caratteri") << "abc" << "abc" << 1270 - 5 * 6 << 8;
    QTest::newRow("8 caratteri") << "abcdefgh" << "abcdefgh" << 1270 - 10 * 6 << 8;
    QTest::newRow("9 caratteri: L = 9 toglie il 35") << "abcdefghi" << "abcdefgh" << 1270 - 11 * 6 << 7;
    QTest::newRow("10 caratteri") << "tempo in s" << "tempo in" << 1270 - 12 * 6 << 7;
    QTest::newRow("oltre 10: L = 10") << "tempo [s] e basta" << "tempo [s" << 1270 - 12 * 6 << 7;
}

void tst_assi::nome_asse_x_tagliato_a_8_con_L_intera()
{
    QFETCH(QString, nome);
    QFETCH(QString, disegnato);
    QFETCH(int, x_nome);
    QFETCH(int, etichette);
    prepara(uscita_schermo, 1);
    apri_grafico(nome.toStdString(), "a", colore_blu, 0, 0, 37.3, 37.3);
    const QStringList riga = pagina().testi_a(893, true);
    QCOMPARE(riga.size(), etichette + 1);
    QCOMPARE(riga.last(), disegnato);
    QCOMPARE(pagina().testi.at(static_cast<std::size_t>(etichette)).x, x_nome);
    QCOMPARE(QString::fromStdString(Wgraf2g.nome_x), disegnato);
}

void tst_assi::testo_delle_etichette_data()
{
    QTest::addColumn<bool>("asse_y");
    QTest::addColumn<double>("passo");
    QTest::addColumn<double>("valore");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("zero") << false << 2.5 << 0.0 << "0";
    QTest::newRow("zero sull'asse y") << true << 2.5 << 0.0 << "       0";
    QTest::newRow("intero senza decimali") << false << 0.25 << 2.0 << "2";
    QTest::newRow("0.50 accorciato") << false << 0.25 << 0.5 << "0.5";
    QTest::newRow("decimali dal passo, non dal valore") << false << 0.25 << 0.126 << "0.13";
    QTest::newRow("tre decimali") << false << 0.025 << 0.075 << "0.075";
    QTest::newRow("0.150 accorciato") << false << 0.025 << 0.15 << "0.15";
    QTest::newRow("quattro decimali") << false << 0.0025 << 0.0125 << "0.0125";
    QTest::newRow("passo sopra 1: mezzo lontano da zero") << false << 2.5 << 7.5 << "8";
    QTest::newRow("negativo") << false << 0.25 << -0.75 << "-0.75";
    QTest::newRow("negativo sull'asse y") << true << 0.25 << -0.75 << "   -0.75";
    QTest::newRow("il punto resta senza decimali") << false << 0.25 << 1.0000000001 << "1.";
    QTest::newRow("0.00003 e' 0") << false << 0.000025 << 0.00003 << "0";
    QTest::newRow("-0.00003 e' -0") << false << 0.000025 << -0.00003 << "-0";
    QTest::newRow("-0.00003 sull'asse y") << true << 0.000025 << -0.00003 << "      -0";
    QTest::newRow("0.0001 raggiunge la soglia") << false << 0.000025 << 0.0001 << "0.0001";
    QTest::newRow("tacca di 0.0001 arrotondata sotto") << false << 0.00005 << 0.00009999999999999999 << "0.0001";
    QTest::newRow("tacca di -0.0001 arrotondata sotto") << true << 0.00005 << -0.00009999999999999999 << " -0.0001";
    QTest::newRow("0.00009 resta 0") << false << 0.00001 << 0.00009 << "0";
    QTest::newRow("passo 0.00025: cinque decimali") << false << 0.00025 << 0.00075 << "0.00075";
    QTest::newRow("passo 0.00025: il sesto decimale non c'e'") << false << 0.00025 << 0.000123456 << "0.00012";
    QTest::newRow("passo 0.000025: sei decimali") << false << 0.000025 << 0.00015 << "0.00015";
    QTest::newRow("passo 0.0000025: sette decimali") << false << 0.0000025 << 0.0001025 << "0.0001025";
    QTest::newRow("asse y: -0.00045 perde lo zero, non il meno") << true << 0.00005 << -0.00045 << " -.00045";
    QTest::newRow("asse x: -0.00045 intero") << false << 0.00005 << -0.00045 << "-0.00045";
    QTest::newRow("asse y: 0.00045 com'era") << true << 0.00005 << 0.00045 << " 0.00045";
    QTest::newRow("asse y: -0.000226 perde zero e sesto decimale") << true << 0.000025 << -0.000226 << " -.00023";
    QTest::newRow("asse y: -123.125 perde il terzo decimale") << true << 0.025 << -123.125 << " -123.13";
    QTest::newRow("asse y: -1234.125 a due decimali perde il meno") << true << 0.025 << -1234.125 << "-1234.13";
    QTest::newRow("asse y: -12345.75 com'era") << true << 0.05 << -12345.75 << "12345.75";
    QTest::newRow("milioni") << false << 250000.0 << 3250000.0 << "3250000";
    QTest::newRow("milioni non interi: senza decimali") << false << 250000.0 << 1234567.5 << "1234568";
    QTest::newRow("asse y: 9 caratteri perdono il primo") << true << 250000.0 << -12345678.0 << "12345678";
}

void tst_assi::testo_delle_etichette()
{
    QFETCH(bool, asse_y);
    QFETCH(double, passo);
    QFETCH(double, valore);
    QFETCH(QString, atteso);
    Wgraf2g = stato_Wgraf2g{};
    (asse_y ? Wgraf2g.passo_y : Wgraf2g.passo_x) = passo;
    QCOMPARE(QString::fromStdString(formatta_valore(asse_y ? forma_valore::y : forma_valore::x, valore)), atteso);
}

void tst_assi::secondo_asse_y_una_banda_a_sinistra_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<int>("primo_asse");
    QTest::addColumn<int>("secondo_asse");
    QTest::addColumn<int>("colonna_etichette");
    QTest::addColumn<QString>("linea_secondo_asse");

    // Screen: bands of 54 pixels. Printer: bands of 401.76 dots, origin x
    // 1249.92, labels from 848.16 - 7 x 44.64 - 78.925 = 456.755.
    QTest::newRow("schermo") << int(uscita_schermo) << 108 << 54 << 6 << "segmento 54,880 54,0";
    QTest::newRow("stampante") << int(uscita_stampante) << 1249 << 848 << 456 << "segmento 848,5551 848,0";
}

void tst_assi::secondo_asse_y_una_banda_a_sinistra()
{
    QFETCH(int, uscita);
    QFETCH(int, primo_asse);
    QFETCH(int, secondo_asse);
    QFETCH(int, colonna_etichette);
    QFETCH(QString, linea_secondo_asse);
    prepara(static_cast<std::uint8_t>(uscita), 2);
    apri_grafico("t", "a", colore_blu, 10, 0, 20, 37.3);
    QCOMPARE(pagina().segmenti.at(4 + 12).x1, primo_asse); // after the x axis, its head and 12 ticks
    const double origine_x = Wgraf1g.origine_x;
    pulisci();

    secondo_asse_y(2, "N", colore_rosso, -3.7, 3.2);
    const disegno d = pagina();
    QCOMPARE(d.righe.at(0), QString("penna 255 0 0"));
    QCOMPARE(d.righe.at(1), linea_secondo_asse);
    QCOMPARE(int(Wgraf2g.posizione_asse_y), secondo_asse);
    for (const auto& s : d.segmenti)
        QVERIFY2(s.x1 < primo_asse && s.x2 < primo_asse, "l'asse x non si ridisegna");
    QCOMPARE(d.testi_a(colonna_etichette),
             (QStringList{"     -4", "     -3", "     -2", "     -1", "      0", "      1", "      2", "      3"}));
    QCOMPARE(d.testi.back().testo, QString(" N"));
    QCOMPARE(Wgraf1g.origine_x, origine_x);
    QCOMPARE(Wgraf1g.mondo_xmin, 10.0);
    QCOMPARE(Wgraf1g.mondo_xmax, 21.0);
    QCOMPARE(Wgraf1g.mondo_ymin, -4.0);
    QCOMPARE(Wgraf1g.mondo_ymax, 3.5);
}

void tst_assi::traccia_curva_da_n_punti_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("inizio");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<int>("segmenti");

    // World window 10 … 21 by 0 … 37.5; point i at (10 + 0.01 i, 37.5 if i is odd else 0).
    QTest::newRow("n = 0: solo il colore") << 0 << QStringList{"penna 255 0 0"} << "penna 255 0 0" << 0;
    QTest::newRow("n = 1: un segmento lungo zero") << 1 << QStringList{"penna 255 0 0", "segmento 55,0 55,0"}
                                                   << "segmento 55,0 55,0" << 1;
    QTest::newRow("n = 1000")
        << 1000 << QStringList{"penna 255 0 0", "segmento 55,0 55,0", "segmento 55,0 56,880"}
        << "segmento 1158,0 1159,880" << 1000;
}

void tst_assi::traccia_curva_da_n_punti()
{
    QFETCH(int, n);
    QFETCH(QStringList, inizio);
    QFETCH(QString, ultima);
    QFETCH(int, segmenti);
    prepara(uscita_schermo, 1);
    apri_grafico("t", "a", colore_blu, 10, 0, 20, 37.3);
    pulisci();
    vettore_curva xs;
    vettore_curva ys;
    for (int i = 1; i <= 1000; ++i) {
        xs[i] = 10 + i * 0.01;
        ys[i] = i % 2 == 1 ? 37.5 : 0.0;
    }
    traccia_curva(n, xs, ys, colore_rosso);
    const disegno d = pagina();
    QCOMPARE(d.righe.mid(0, static_cast<int>(inizio.size())), inizio);
    QCOMPARE(d.righe.last(), ultima);
    QCOMPARE(static_cast<int>(d.segmenti.size()), segmenti);
    for (std::size_t i = 1; i < d.segmenti.size(); ++i)
        QVERIFY(d.segmenti[i].x1 == d.segmenti[i - 1].x2 && d.segmenti[i].y1 == d.segmenti[i - 1].y2);
    QCOMPARE(int(Wgraf1g.mappa_attiva), n > 0 ? 1 : 0);
}

void tst_assi::vettore_curva_da_1_a_1001()
{
    vettore_curva v;
    v[1] = 1.5;
    v[1001] = 2.5;
    QCOMPARE(v.valori.front(), 1.5);
    QCOMPARE(v.valori.back(), 2.5);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, v[0]);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, v[1002]);
}

void tst_assi::didascalia_in_nero_in_basso_a_sinistra_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("righe");

    const QString lungo = QString(140, 'x');
    const QString accentato = QString(129, 'x') + "èè";
    // Screen: at (0, 10), canvas row 914 - 10. Printer: at (Trunc(446.4),
    // Trunc(762.1 - 4 x 78.925)) = (446, 446), canvas row 6314 - 446.
    QTest::newRow("schermo") << int(uscita_schermo) << "FORZE:blu=inerzia"
                             << QStringList{"dimensione 12", "colore_font 0 0 0", "font times new roman",
                                            "dimensione 12", "testo  FORZE:blu=inerzia @ 0,904"};
    QTest::newRow("stampante") << int(uscita_stampante) << "FORZE:blu=inerzia"
                               << QStringList{"dimensione 18", "colore_font 0 0 0", "font times new roman",
                                              "testo  FORZE:blu=inerzia @ 446,5868"};
    QTest::newRow("130 caratteri") << int(uscita_schermo) << lungo
                                   << QStringList{"dimensione 12", "colore_font 0 0 0", "font times new roman",
                                                  "dimensione 12", "testo  " + lungo.left(130) + " @ 0,904"};
    QTest::newRow("130 caratteri, non byte") << int(uscita_schermo) << accentato
                                             << QStringList{"dimensione 12", "colore_font 0 0 0",
                                                            "font times new roman", "dimensione 12",
                                                            "testo  " + accentato.left(130) + " @ 0,904"};
}

void tst_assi::didascalia_in_nero_in_basso_a_sinistra()
{
    QFETCH(int, uscita);
    QFETCH(QString, testo);
    QFETCH(QStringList, righe);
    prepara(static_cast<std::uint8_t>(uscita), 1);
    apri_grafico("t", "F[N]", colore_blu, 10, 0, 20, 37.3);
    Wgraf1g.mappa_attiva = 1;
    pulisci();
    didascalia(testo.toStdString());
    const auto& registro = uscita == uscita_stampante ? carta.righe : finestra.righe;
    QStringList registrate;
    for (const auto& r : registro)
        registrate << QString::fromStdString(r);
    QCOMPARE(registrate, righe);
    QCOMPARE(int(Wgraf1g.mappa_attiva), 1);
    QCOMPARE(int(Wgraf1g.colore), int(colore_blu));
}

void tst_assi::stampante_resta_a_18_dopo_la_didascalia()
{
    prepara(uscita_stampante, 1);
    apri_grafico("t", "a", colore_blu, 10, 0, 20, 37.3);
    didascalia("FILE:");
    pulisci();
    scrivi("dopo", 100, 100);
    QCOMPARE(carta.righe, (std::vector<std::string>{"font times new roman", "testo  dopo @ 100,6214"}));
}

void tst_assi::intervalli_senza_pagina_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("y non numero") << 0.0 << nan << 10.0 << 1.0;
    QTest::newRow("y infinito") << 0.0 << 0.0 << 10.0 << inf;
    QTest::newRow("larghezza oltre i double") << -1e308 << 0.0 << 1e308 << 1.0;
}

void tst_assi::intervalli_senza_pagina()
{
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    prepara(uscita_schermo, 1);
    QVERIFY_THROWS_EXCEPTION(errore_pagina, apri_grafico("t", "a", colore_blu, x1, y1, x2, y2));
    QVERIFY(finestra.righe.empty());
}

QTEST_APPLESS_MAIN(tst_assi)
#include "tst_assi.moc"
