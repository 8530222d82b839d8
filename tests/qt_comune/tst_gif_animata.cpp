#include "qt_comune/gif_animata.h"

#include "core/calcolo.h"
#include "core/schemi.h"

#include <QGuiApplication>
#include <QTest>
#include <gif_lib.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

struct lettura_gif {
    const std::string* byte;
    std::size_t posizione = 0;
};

int leggi(GifFileType* gif, GifByteType* dove, int quanti)
{
    auto* l = static_cast<lettura_gif*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(quanti), l->byte->size() - l->posizione);
    std::memcpy(dove, l->byte->data() + l->posizione, n);
    l->posizione += n;
    return static_cast<int>(n);
}

struct gif_letta {
    int fotogrammi = 0;
    int centesimi = -1;
    int larghezza = 0, altezza = 0;
};

gif_letta rileggi(const std::string& byte)
{
    lettura_gif l{&byte};
    int errore = 0;
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpen(&l, leggi, &errore), [](GifFileType* g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    if (!gif || DGifSlurp(gif.get()) != GIF_OK)
        return {};
    gif_letta g{gif->ImageCount, -1, gif->SWidth, gif->SHeight};
    GraphicsControlBlock gcb{};
    if (gif->ImageCount > 0 && DGifSavedExtensionToGCB(gif.get(), gif->ImageCount - 1, &gcb) == GIF_OK)
        g.centesimi = gcb.DelayTime;
    return g;
}

// 4 s of a 1 Hz ground sine at 0.01 s.
registrazione seno()
{
    registrazione r = moto_libero(4.0, 0.01);
    for (std::size_t i = 0; i < r.num_punti(); ++i)
        r.acc_suolo[i] = 0.1 * std::sin(2.0 * M_PI * r.tempo[i]);
    return r;
}

} // namespace

class tst_gif_animata : public QObject {
    Q_OBJECT
private slots:
    void fotogrammi_dalla_durata_e_dal_ritmo_data();
    void fotogrammi_dalla_durata_e_dal_ritmo();
    void opzioni_rifiutate_data();
    void opzioni_rifiutate();
};

void tst_gif_animata::fotogrammi_dalla_durata_e_dal_ritmo_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<double>("durata");
    QTest::addColumn<double>("da");
    QTest::addColumn<int>("fotogrammi");
    QTest::addColumn<int>("centesimi");
    QTest::newRow("2 s a 10 fps") << 10.0 << 2.0 << 0.0 << 20 << 10;
    QTest::newRow("1.5 s a 20 fps da 1 s") << 20.0 << 1.5 << 1.0 << 30 << 5;
    QTest::newRow("fino alla fine a 5 fps") << 5.0 << 0.0 << 0.0 << 20 << 20;
    QTest::newRow("gli ultimi 0.5 s a 4 fps") << 4.0 << 0.0 << 3.5 << 2 << 25;
}

void tst_gif_animata::fotogrammi_dalla_durata_e_dal_ritmo()
{
    QFETCH(double, fps);
    QFETCH(double, durata);
    QFETCH(double, da);
    QFETCH(int, fotogrammi);
    QFETCH(int, centesimi);
    const registrazione r = seno();
    const risposta x = calcola(r, {100.0, 100000.0, 100.0});
    const gif_letta g = rileggi(gif_animazione(r, x, {fps, durata, da, QSize(320, 120)}));
    QCOMPARE(g.fotogrammi, fotogrammi);
    QCOMPARE(g.centesimi, centesimi);
    QCOMPARE(g.larghezza, 320);
    QCOMPARE(g.altezza, 120);
}

void tst_gif_animata::opzioni_rifiutate_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<double>("durata");
    QTest::addColumn<double>("da");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("0 fps") << 0.0 << 1.0 << 0.0 << "I fotogrammi al secondo vanno da 1 a 50.";
    QTest::newRow("durata negativa") << 10.0 << -1.0 << 0.0
                                     << "La durata dell'animazione dev'essere un numero di secondi non negativo.";
    QTest::newRow("oltre la fine") << 10.0 << 1.0 << 9.0 << "L'inizio dell'animazione è oltre la fine della risposta.";
    QTest::newRow("troppi") << 50.0 << 1000.0 << 0.0 << "Troppi fotogrammi: al più 20000.";
}

void tst_gif_animata::opzioni_rifiutate()
{
    QFETCH(double, fps);
    QFETCH(double, durata);
    QFETCH(double, da);
    QFETCH(QString, messaggio);
    const registrazione r = seno();
    const risposta x = calcola(r, {100.0, 100000.0, 100.0});
    try {
        gif_animazione(r, x, {fps, durata, da, QSize(320, 120)});
        QFAIL("accettate");
    } catch (const std::invalid_argument& e) {
        QCOMPARE(QString::fromUtf8(e.what()), messaggio);
    }
}

QTEST_MAIN(tst_gif_animata)
#include "tst_gif_animata.moc"
