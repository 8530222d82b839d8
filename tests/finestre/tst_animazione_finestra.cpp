#include "core/animazione.h"
#include "core/calcolo.h"
#include "core/schemi.h"
#include "finestre/pannello_animazione.h"
#include "qt_comune/disegno_animazione.h"
#include "qt_comune/gif_animata.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// 3 s of a 2 Hz ground sine at 0.01 s: the window's oscillator near resonance.
registrazione seno()
{
    registrazione r = moto_libero(3.0, 0.01);
    for (std::size_t i = 0; i < r.num_punti(); ++i)
        r.acc_suolo[i] = 0.1 * std::sin(4.0 * M_PI * r.tempo[i]);
    return r;
}

// Left edge of the mass: the first column, from the right of the wall, whose middle
// third of rows holds a long dark vertical run.
int bordo_massa(const QImage& img, const QRect& box)
{
    for (int x = box.left() + box.width() / 4; x < box.right(); ++x) {
        int scuri = 0;
        for (int y = box.top(); y < box.bottom(); ++y)
            scuri += qGray(img.pixel(x, y)) < 60;
        if (scuri > box.height() / 6)
            return x;
    }
    return -1;
}

} // namespace

class tst_animazione_finestra : public QObject {
    Q_OBJECT
private slots:
    void init();
    void il_tempo_dato_mostra_la_riga_della_tabella();
    void avanza_alla_velocita_scelta_e_si_ferma_alla_fine();
    void il_cursore_sposta_il_tempo();
    void avvia_pausa_da_capo();
    void la_massa_si_sposta_dei_pixel_della_scala();
    void gif_dall_istante_sullo_schermo();

private:
    registrazione r_;
    risposta x_;
};

void tst_animazione_finestra::init()
{
    r_ = seno();
    x_ = calcola(r_, {100.0, 100000.0, 100.0, 0.0, 0.0, schema_integrazione::esatto});
}

void tst_animazione_finestra::il_tempo_dato_mostra_la_riga_della_tabella()
{
    pannello_animazione pannello;
    pannello.mostra(r_, x_);
    pannello.imposta_tempo(r_.tempo[123]);
    QCOMPARE(pannello.adesso().riga, std::size_t(123));
    QCOMPARE(pannello.adesso().y, x_.y[123]);
    QVERIFY2(pannello.numeri->text().contains(QStringLiteral("y = %1 mm").arg(1000.0 * x_.y[123], 0, 'f', 3)),
             qPrintable(pannello.numeri->text()));
    QVERIFY(pannello.numeri->text().contains(QStringLiteral("Fel = %1 N").arg(x_.forza_elastica[123], 0, 'f', 1)));
}

void tst_animazione_finestra::avanza_alla_velocita_scelta_e_si_ferma_alla_fine()
{
    pannello_animazione pannello;
    pannello.mostra(r_, x_);
    pannello.velocita->setValue(2.0);
    pannello.avanza(0.25);
    QCOMPARE(pannello.tempo(), 0.5);
    pannello.velocita->setValue(0.1);
    pannello.avanza(1.0);
    QVERIFY(std::abs(pannello.tempo() - 0.6) < 1e-12);
    pannello.velocita->setValue(4.0);
    pannello.avvia_ferma->click();
    QVERIFY(pannello.in_corsa());
    pannello.avanza(10.0);
    QCOMPARE(pannello.tempo(), r_.tempo.back());
    QVERIFY(!pannello.in_corsa());
    QCOMPARE(pannello.cursore->value(), pannello_animazione::passi_cursore);
}

void tst_animazione_finestra::il_cursore_sposta_il_tempo()
{
    pannello_animazione pannello;
    pannello.mostra(r_, x_);
    pannello.cursore->setValue(pannello_animazione::passi_cursore / 2);
    QCOMPARE(pannello.tempo(), 1.5);
    QCOMPARE(pannello.adesso().riga, std::size_t(150));
}

void tst_animazione_finestra::avvia_pausa_da_capo()
{
    pannello_animazione pannello;
    QVERIFY(!pannello.avvia_ferma->isEnabled());
    pannello.mostra(r_, x_);
    QCOMPARE(pannello.avvia_ferma->text(), QString("avvia"));
    pannello.avvia_ferma->click();
    QCOMPARE(pannello.avvia_ferma->text(), QString("pausa"));
    pannello.avanza(0.3);
    pannello.avvia_ferma->click();
    QVERIFY(!pannello.in_corsa());
    QCOMPARE(pannello.avvia_ferma->text(), QString("avvia"));
    QCOMPARE(pannello.tempo(), 0.3);
    pannello.da_capo->click();
    QCOMPARE(pannello.tempo(), 0.0);
}

void tst_animazione_finestra::la_massa_si_sposta_dei_pixel_della_scala()
{
    const QRect zona(0, 0, 1000, 400);
    const scena_animazione scena = scena_di(r_, x_, escursione_per(zona_oscillatore(zona).width()));
    QVERIFY(scena.scala.pixel_per_mm > 1.0);
    std::size_t picco = 0;
    for (std::size_t i = 0; i < r_.num_punti(); ++i)
        if (std::abs(x_.y[i]) > std::abs(x_.y[picco]))
            picco = i;
    const auto bordo = [&](std::size_t riga) {
        QImage img(zona.size(), QImage::Format_RGB32);
        QPainter p(&img);
        disegna_fotogramma(p, zona, scena, istante_al_tempo(r_, x_, r_.tempo[riga]));
        p.end();
        return bordo_massa(img, zona_oscillatore(zona));
    };
    const int fermo = bordo(0);
    QVERIFY(fermo > 0);
    const double atteso = scostamento_pixel(x_.y[picco], scena.scala);
    QVERIFY2(std::abs(atteso) > 20.0, "la massa si muove visibilmente");
    QVERIFY2(std::abs(bordo(picco) - fermo - atteso) <= 2.0,
             qPrintable(QString("%1 pixel invece di %2").arg(bordo(picco) - fermo).arg(atteso)));
}

// The file is the command line's GIF from the same instant; a folder that is not
// there gives one line and no file.
void tst_animazione_finestra::gif_dall_istante_sullo_schermo()
{
    QTemporaryDir cartella;
    pannello_animazione pannello;
    pannello.mostra(r_, x_);
    pannello.imposta_tempo(2.0);
    const QString file = cartella.filePath("oscillatore.gif");
    QCOMPARE(QString::fromStdString(pannello.salva_gif_in(file.toStdString())), QString());
    QFile scritto(file);
    QVERIFY(scritto.open(QIODevice::ReadOnly));
    opzioni_gif da_riga_di_comando;
    da_riga_di_comando.da = 2.0 - pannello.scena().inizio;
    QVERIFY(scritto.readAll().toStdString() == gif_animazione(r_, x_, da_riga_di_comando));

    const QString altrove = cartella.filePath("manca/oscillatore.gif");
    QVERIFY(!pannello.salva_gif_in(altrove.toStdString()).empty());
    QVERIFY(!QFile::exists(altrove));
}

QTEST_MAIN(tst_animazione_finestra)
#include "tst_animazione_finestra.moc"
