#include "qt_comune/disegno_oscillatore.h"

#include <QTest>

#include <utility>

namespace {

enum class tinta { bianco, nero, rosso, blu, grigio, altro };

tinta tinta_di(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    if (r > 235 && g > 235 && b > 235)
        return tinta::bianco;
    if (r < 60 && g < 60 && b < 60)
        return tinta::nero;
    if (r > 150 && g < 90 && b < 90)
        return tinta::rosso;
    if (b > 150 && r < 90 && g < 110)
        return tinta::blu;
    if (r > 70 && r < 110 && qAbs(r - g) < 8 && qAbs(r - b) < 8)
        return tinta::grigio;
    return tinta::altro;
}

int conta(const QImage& img, const QRect& zona, tinta t)
{
    int n = 0;
    const QRect z = zona.intersected(img.rect());
    for (int y = z.top(); y <= z.bottom(); ++y)
        for (int x = z.left(); x <= z.right(); ++x)
            n += tinta_di(img.pixel(x, y)) == t;
    return n;
}

// The longest run of colour t in row y: first and last column, (-1, -2) when none.
std::pair<int, int> tratto_piu_lungo(const QImage& img, int y, tinta t)
{
    std::pair<int, int> migliore{-1, -2};
    int inizio = -1;
    for (int x = 0; x <= img.width(); ++x) {
        const bool dentro = x < img.width() && tinta_di(img.pixel(x, y)) == t;
        if (dentro && inizio < 0)
            inizio = x;
        if (!dentro && inizio >= 0) {
            if (x - 1 - inizio > migliore.second - migliore.first)
                migliore = {inizio, x - 1};
            inizio = -1;
        }
    }
    return migliore;
}

// Bounding box of the pixels of colour t inside zona.
QRect riquadro(const QImage& img, const QRect& zona, tinta t)
{
    QRect r;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (tinta_di(img.pixel(x, y)) == t)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class tst_disegno_oscillatore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void misure_e_fondo_bianco();
    void parete_nera_tratteggiata_a_sinistra();
    void massa_quadrata_nera_con_m_blu();
    void molla_rossa_a_zigzag_dalla_parete_alla_massa();
    void smorzatore_grigio_sotto_la_molla();
    void freccia_f_a_destra_della_massa();
    void freccia_y_in_basso_dalla_parete();

private:
    QImage img_;
    int x_parete_ = -1;
    QRect massa_;
};

void tst_disegno_oscillatore::initTestCase()
{
    img_ = disegna_oscillatore();
    QVERIFY(!img_.isNull());
    // The wall: the column of the left fifth with the most black.
    int migliore = 0;
    for (int x = 0; x < img_.width() / 5; ++x) {
        const int neri = conta(img_, QRect(x, 0, 1, img_.height()), tinta::nero);
        if (neri > migliore) {
            migliore = neri;
            x_parete_ = x;
        }
    }
    massa_ = riquadro(img_, QRect(img_.width() * 35 / 100, 0, img_.width() * 40 / 100, img_.height()),
                      tinta::nero);
}

void tst_disegno_oscillatore::misure_e_fondo_bianco()
{
    QCOMPARE(img_.size(), QSize(1357, 601));
    for (const QPoint angolo : {QPoint(0, 0), QPoint(1356, 0), QPoint(0, 600), QPoint(1356, 600)})
        QVERIFY2(tinta_di(img_.pixel(angolo)) == tinta::bianco, "gli angoli sono bianchi");
    const int bianchi = conta(img_, img_.rect(), tinta::bianco);
    QVERIFY2(bianchi > img_.width() * img_.height() * 7 / 10, "il fondo è bianco");
}

void tst_disegno_oscillatore::parete_nera_tratteggiata_a_sinistra()
{
    QVERIFY(x_parete_ >= 0);
    const QRect linea = riquadro(img_, QRect(x_parete_, 0, 1, img_.height()), tinta::nero);
    QVERIFY2(linea.height() > img_.height() / 2, "la parete è alta più di metà del disegno");
    // Left of the wall: hatching, neither solid nor empty.
    const QRect tratteggio(x_parete_ - 40, linea.top() + 20, 30, linea.height() - 40);
    const double neri = conta(img_, tratteggio, tinta::nero) /
                        double(tratteggio.width() * tratteggio.height());
    QVERIFY2(neri > 0.08 && neri < 0.6, qPrintable(QString("frazione di nero %1").arg(neri)));
}

void tst_disegno_oscillatore::massa_quadrata_nera_con_m_blu()
{
    QVERIFY(massa_.isValid());
    QVERIFY2(massa_.width() > img_.height() / 4, "la massa è grande");
    QVERIFY2(qAbs(massa_.width() - massa_.height()) < massa_.width() / 20, "la massa è quadrata");
    const QRect interno = massa_.adjusted(15, 15, -15, -15);
    QVERIFY2(conta(img_, interno, tinta::blu) > 1000, "la lettera M è blu");
    QCOMPARE(conta(img_, interno, tinta::nero), 0);
    QVERIFY2(conta(img_, interno, tinta::bianco) > interno.width() * interno.height() / 2,
             "il quadrato è vuoto, solo il bordo è nero");
}

void tst_disegno_oscillatore::molla_rossa_a_zigzag_dalla_parete_alla_massa()
{
    const QRect tra(x_parete_ + 1, 0, massa_.left() - x_parete_ - 1, img_.height());
    const int rossi = conta(img_, img_.rect(), tinta::rosso);
    QVERIFY2(rossi > 2000, "la molla è rossa");
    QCOMPARE(conta(img_, tra, tinta::rosso), rossi);
    const QRect molla = riquadro(img_, tra, tinta::rosso);
    QVERIFY2(molla.left() - x_parete_ < 15, "la molla parte dalla parete");
    QVERIFY2(massa_.left() - molla.right() < 15, "la molla arriva alla massa");
    QVERIFY2(molla.height() > 60, "la molla va su e giù");
    const int centro = molla.center().y();
    QVERIFY2(centro < massa_.center().y() && centro > massa_.top(), "la molla è nella metà alta della massa");
    // A zigzag crosses its axis many times.
    int attraversamenti = 0;
    bool sopra = false;
    for (int x = molla.left(); x <= molla.right(); ++x) {
        const QRect colonna = riquadro(img_, QRect(x, molla.top(), 1, molla.height()), tinta::rosso);
        if (!colonna.isValid())
            continue;
        const bool ora = colonna.center().y() < centro;
        attraversamenti += ora != sopra;
        sopra = ora;
    }
    QVERIFY2(attraversamenti >= 8, qPrintable(QString("%1 attraversamenti").arg(attraversamenti)));
}

void tst_disegno_oscillatore::smorzatore_grigio_sotto_la_molla()
{
    const QRect tra(x_parete_ + 1, 0, massa_.left() - x_parete_ - 1, img_.height());
    const QRect smorzatore = riquadro(img_, tra, tinta::grigio);
    QVERIFY2(smorzatore.isValid(), "lo smorzatore è grigio");
    QVERIFY2(smorzatore.left() - x_parete_ < 15, "lo smorzatore parte dalla parete");
    QVERIFY2(massa_.left() - smorzatore.right() < 15, "lo smorzatore arriva alla massa");
    QVERIFY2(smorzatore.top() > riquadro(img_, tra, tinta::rosso).bottom(), "lo smorzatore sta sotto la molla");
    QVERIFY2(smorzatore.bottom() < massa_.bottom(), "lo smorzatore tocca la massa");
    // The cylinder: a closed end at the left, two walls, the piston inside.
    const int colonna = smorzatore.left() + smorzatore.width() / 3;
    QVERIFY2(conta(img_, QRect(colonna, smorzatore.top(), 1, smorzatore.height()), tinta::grigio) > 10,
             "il cilindro ha due pareti");
}

void tst_disegno_oscillatore::freccia_f_a_destra_della_massa()
{
    const int riga = massa_.center().y();
    const auto [inizio, fine] = tratto_piu_lungo(img_, riga, tinta::blu);
    QVERIFY2(inizio > massa_.right() && inizio - massa_.right() < 20, "la freccia parte dalla massa");
    QVERIFY2(fine > img_.width() * 85 / 100, "la freccia va verso destra");
    // The head at the right end is taller than the shaft.
    const int asta = riquadro(img_, QRect((inizio + fine) / 2, riga - 50, 1, 100), tinta::blu).height();
    const int punta = riquadro(img_, QRect(fine - 30, riga - 50, 1, 100), tinta::blu).height();
    QVERIFY2(punta > 2 * asta, "la punta è a destra");
    const QRect sopra(massa_.right() + 20, 0, img_.width() - massa_.right() - 20, riga - 30);
    QVERIFY2(conta(img_, sopra, tinta::blu) > 1000, "la lettera F sta sopra la freccia");
}

void tst_disegno_oscillatore::freccia_y_in_basso_dalla_parete()
{
    int riga = -1;
    std::pair<int, int> tratto{-1, -2};
    for (int y = massa_.bottom() + 1; y < img_.height(); ++y) {
        const auto t = tratto_piu_lungo(img_, y, tinta::blu);
        if (t.second - t.first > tratto.second - tratto.first) {
            tratto = t;
            riga = y;
        }
    }
    QVERIFY2(riga > img_.height() * 8 / 10, "la freccia Y è in basso");
    QVERIFY2(qAbs(tratto.first - x_parete_) < 10, "la freccia Y parte dalla parete");
    QVERIFY2(tratto.second > img_.width() * 85 / 100, "la freccia Y va verso destra");
    const int asta = riquadro(img_, QRect((tratto.first + tratto.second) / 2, riga - 40, 1, 80),
                              tinta::blu).height();
    const int punta = riquadro(img_, QRect(tratto.second - 30, riga - 40, 1, 80), tinta::blu).height();
    QVERIFY2(punta > 2 * asta, "la punta è a destra");
    const QRect lettera(img_.width() / 2, massa_.bottom() + 1, img_.width() / 2, riga - 20 - massa_.bottom());
    QVERIFY2(conta(img_, lettera, tinta::blu) > 1000, "la lettera Y sta sopra la freccia");
}

QTEST_GUILESS_MAIN(tst_disegno_oscillatore)
#include "tst_disegno_oscillatore.moc"
