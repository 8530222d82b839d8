#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "grafici/grafici.h"
#include "lettori_esterni.h"
#include "plot/dispositivi_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

// One full page of each graph through the plotter, DXF and line-list devices,
// read back by ezdxf and hp2xx. The response is a fixture with round
// extremes, so that every axis of the page can be counted by hand.

namespace {

using grafico = routine_grafico;

constexpr int punti = 1500;
const std::string file_registrazione = "/dati/01_codroipo";

// A wave between minimo and massimo, one period every 2 s.
double onda(int i, double minimo, double massimo)
{
    const double s = std::sin(std::numbers::pi * (i - 1) / 100.0);
    return s > 0 ? massimo * s : -minimo * s;
}

registrazione registrazione_di_prova;
risposta risposta_di_prova;

// 1500 samples 0.01 s apart: page 1 is full, times 0 to 10 s.
void prepara_risposta_di_prova()
{
    registrazione& r = registrazione_di_prova;
    risposta& x = risposta_di_prova;
    r = registrazione{};
    x = risposta{};
    r.origine.file = file_registrazione;
    x.acc = {0.32, 0.0, -0.37, 0.0};
    x.fel = {1500, 0.0, -1234, 0.0};
    x.forza_min = -2000;
    x.forza_max = 2600;
    x.spost = {0.0098, 0.0, -0.0123, 0.0};
    x.lavoro = 1;
    for (int i = 1; i <= punti; ++i) {
        r.tempo.push_back((i - 1) / 100.0);
        r.acc_suolo.push_back(onda(i, x.acc.minimo, x.acc.massimo));
        x.forza_elastica.push_back(onda(i + 25, x.fel.minimo, x.fel.massimo));
        x.forza_inerzia.push_back(onda(i + 50, x.forza_min, x.forza_max));
        x.forza_viscosa.push_back(0.5 * onda(i + 75, x.forza_min, x.forza_max));
        x.forza_sismica.push_back(0.8 * onda(i, x.forza_min, x.forza_max));
        x.spostamento.push_back(onda(i + 50, x.spost.minimo, x.spost.massimo));
    }
}

// Lines of each axis: the axis, its arrow head (3) and the ticks i = 0 to n,
// without the one at i = n when n is even.
// x: 0 ... 10 s, step 1, rounded to 0 ... 11: n = 11, every tick drawn.
constexpr int linee_asse_x = 1 + 3 + 12;
// a: -0.37 ... 0.32, step 0.05, -0.4 ... 0.35: n = 15.
constexpr int linee_asse_a = 1 + 3 + 16;
// N: -1234 ... 1500, step 250, -1250 ... 1750: n = 12.
constexpr int linee_asse_n = 1 + 3 + 12;
// F[N]: -2000 ... 2600, step 250, -2250 ... 2750: n = 20.
constexpr int linee_asse_f = 1 + 3 + 20;
// s[mm]: -12.3 ... 9.8, step 2.5, -12.5 ... 10: n = 9.
constexpr int linee_asse_s = 1 + 3 + 10;
// A curve of n points is n segments, the first of length zero.
constexpr int linee_curva = 1000;

// Texts: a label at every even tick before the last, and the caption. On the
// x axis the label of 10 s stands too near the page's right edge on the DXF
// and line-list pages (x 461.1 > 500 - 6 * 8 and 8.33 > 9 - 6 * 0.18 with one
// y band; 467.6 and 8.48 with two), not on the plotter page (9185 and 9279
// against 10000 - 6 * 115).
constexpr int testi_asse_x_plotter = 6 + 1;
constexpr int testi_asse_x_file = 5 + 1;
constexpr int testi_asse_a = 8 + 1;
constexpr int testi_asse_n = 6 + 1;
constexpr int testi_asse_f = 10 + 1;
constexpr int testi_asse_s = 5 + 1;
constexpr int didascalia_riga = 1;

struct pagina_attesa {
    grafico disegno;
    int linee;
    int testi_y;  // every text but those of the x axis
};

const pagina_attesa accelerazione{grafico_accelerazione, linee_asse_x + linee_asse_a + linee_curva,
                                  testi_asse_a};
const pagina_attesa elastica{grafico_elastica,
                             linee_asse_x + linee_asse_a + linee_curva + linee_asse_n + linee_curva,
                             testi_asse_a + testi_asse_n};
const pagina_attesa forze{grafico_forze, linee_asse_x + linee_asse_f + 4 * linee_curva,
                          testi_asse_f + didascalia_riga};
const pagina_attesa spostamento{grafico_spostamento,
                                linee_asse_x + linee_asse_a + linee_curva + linee_asse_s + linee_curva,
                                testi_asse_a + testi_asse_s + didascalia_riga};

QByteArray contenuto(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(pagina_attesa)

class tst_grafici_su_file : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagina_intera_letta_dai_lettori_data();
    void pagina_intera_letta_dai_lettori();
    void testi_della_pagina_dxf_data();
    void testi_della_pagina_dxf();
    void etichette_y_dxf_sulla_tacca_data();
    void etichette_y_dxf_sulla_tacca();

private:
    QString disegna(std::uint8_t uscita, grafico disegno);

    QTemporaryDir cartella;
    QStringList messaggi;
};

void tst_grafici_su_file::init()
{
    plot_come_all_avvio(0, 0);
    prepara_risposta_di_prova();
    messaggi.clear();
    mostra_messaggio = [this](const std::string& t) { messaggi << QString::fromStdString(t); };
}

void tst_grafici_su_file::cleanup()
{
    plot_come_all_avvio(0, 0);
    mostra_messaggio = [](const std::string&) {};
}

QString tst_grafici_su_file::disegna(std::uint8_t uscita, grafico disegno)
{
    return pagina_su_file(uscita, cartella.filePath(QString("pagina_%1").arg(uscita)).toStdString(),
                          [disegno] { disegno(registrazione_di_prova, risposta_di_prova, 1); });
}

void tst_grafici_su_file::pagina_intera_letta_dai_lettori_data()
{
    QTest::addColumn<int>("uscita");
    QTest::addColumn<pagina_attesa>("attesa");
    const std::pair<const char*, pagina_attesa> grafici[] = {
        {"accelerazione", accelerazione}, {"elastica", elastica},
        {"forze", forze}, {"spostamento", spostamento}};
    const std::pair<const char*, std::uint8_t> uscite[] = {
        {"plotter", uscita_plotter}, {"dxf", uscita_dxf}, {"lista", uscita_lista}};
    for (const auto& [nome_grafico, attesa] : grafici)
        for (const auto& [nome_uscita, uscita] : uscite)
            QTest::addRow("%s su %s", nome_grafico, nome_uscita) << int(uscita) << attesa;
}

void tst_grafici_su_file::pagina_intera_letta_dai_lettori()
{
    QFETCH(int, uscita);
    QFETCH(pagina_attesa, attesa);
    const auto codice = static_cast<std::uint8_t>(uscita);
    const QString file = disegna(codice, attesa.disegno);
    QVERIFY(messaggi.isEmpty());

    if (codice == uscita_plotter) {
        const QByteArray comandi = contenuto(file);
        QCOMPARE(comandi.count("PA "), attesa.linee);
        QCOMPARE(comandi.count("LB"), testi_asse_x_plotter + attesa.testi_y);
        QString uscita_hp2xx;
        QVERIFY2(hp2xx_disegna(file, file + ".png", uscita_hp2xx), qPrintable(uscita_hp2xx));
        return;
    }

    const QMap<QString, int> attese{{"LINE", attesa.linee},
                                    {"TEXT", testi_asse_x_file + attesa.testi_y}};
    if (codice == uscita_lista) {
        QCOMPARE(record_lista(file), attese);
        return;
    }
    QString errore;
    const QMap<QString, int> entita = entita_dxf(file, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(entita, attese);

    // The same page as a line list: the same entities and texts, in the same order.
    const QStringList testi = testi_dxf(file, errore);
    const QString lista = disegna(uscita_lista, attesa.disegno);
    QCOMPARE(record_lista(lista), attese);
    QCOMPARE(testi_lista(lista), testi);
}

void tst_grafici_su_file::testi_della_pagina_dxf_data()
{
    QTest::addColumn<pagina_attesa>("attesa");
    QTest::addColumn<QStringList>("testi");
    const QStringList asse_x{" 0", " 2", " 4", " 6", " 8", " t"};
    // y labels: right-aligned in 7 characters after scrivi's blank.
    const QStringList asse_a{"    -0.4", "    -0.3", "    -0.2", "    -0.1", "       0",
                             "     0.1", "     0.2", "     0.3", " a"};
    QTest::newRow("forze")
        << forze
        << asse_x + QStringList{"   -2250", "   -1750", "   -1250", "    -750", "    -250",
                                "     250", "     750", "    1250", "    1750", "    2250", " F[N]",
                                " FORZE:blu=inerzia rosso=elastica,verde=viscosa,nero=sismica"};
    // A step of 2.5 writes no decimals: -12.5 becomes -13, halves away from zero.
    QTest::newRow("spostamento")
        << spostamento
        << asse_x + asse_a +
               QStringList{"     -13", "      -8", "      -3", "       3", "       8", " s[mm]",
                           "      FILE:" + QString::fromStdString(file_registrazione)};
}

void tst_grafici_su_file::testi_della_pagina_dxf()
{
    QFETCH(pagina_attesa, attesa);
    QFETCH(QStringList, testi);
    const QString file = disegna(uscita_dxf, attesa.disegno);
    QString errore;
    QCOMPARE(testi_dxf(file, errore), testi);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
}

void tst_grafici_su_file::etichette_y_dxf_sulla_tacca_data()
{
    QTest::addColumn<int>("primo");
    QTest::addColumn<int>("quante");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("passo");
    // The displacement page: two y bands of 9 * 8, origin (144, 32), plot
    // height 300 - 32. Labels every second tick, from text 6 (after the x
    // axis's five labels and caption) and from text 15 (after " a").
    QTest::newRow("primo asse a 144") << 6 << 8 << 144.0 - 7 * 8 - 8 - 8 << 2 * 0.05 * 268 / 0.75;
    QTest::newRow("secondo asse a 72") << 15 << 5 << 0.0 << 2 * 2.5 * 268 / 22.5;
}

// On the DXF page the y labels stand one character further left and with
// their baseline on the tick.
void tst_grafici_su_file::etichette_y_dxf_sulla_tacca()
{
    QFETCH(int, primo);
    QFETCH(int, quante);
    QFETCH(double, x);
    QFETCH(double, passo);
    const QString file = disegna(uscita_dxf, spostamento.disegno);
    QString errore;
    const QList<QPointF> punti = punti_testi_dxf(file, errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(punti.size(), testi_asse_x_file + spostamento.testi_y);
    for (int k = 0; k < quante; ++k) {
        const QPointF p = punti[primo + k];
        // The file holds two decimals.
        QVERIFY2(std::abs(p.x() - x) < 0.006 && std::abs(p.y() - (32 + k * passo)) < 0.006,
                 qPrintable(QString("etichetta %1 a (%2, %3)").arg(k).arg(p.x()).arg(p.y())));
    }
}

QTEST_GUILESS_MAIN(tst_grafici_su_file)
#include "tst_grafici_su_file.moc"
