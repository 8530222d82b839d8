#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "plot/qt/pagina_qprinter.h"
#include "plot/qt/tela_qpainter.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QColor rosso(255, 0, 0);
const QColor blu(0, 0, 255);

QImage immagine(int larghezza, int altezza, double dpi = 96)
{
    QImage im(larghezza, altezza, QImage::Format_RGB32);
    im.setDotsPerMeterX(qRound(dpi / 0.0254));
    im.setDotsPerMeterY(qRound(dpi / 0.0254));
    im.fill(rosso);
    return im;
}

// The smallest rectangle holding every pixel for which scelto is true.
template <typename F>
QRect riquadro(const QImage& im, F scelto)
{
    QRect r;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (scelto(im.pixelColor(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

QRect riquadro_del_colore(const QImage& im, QColor colore)
{
    return riquadro(im, [&](QColor c) { return c == colore; });
}

int altezza_inchiostro(double dpi)
{
    QImage im = immagine(400, 400, dpi);
    {
        QPainter pittore(&im);
        tela_qpainter t(pittore);
        t.nome_font("times new roman");
        t.dimensione_font(10);
        t.scrivi_testo(0, 0, "H");
    }
    return riquadro(im, [](QColor c) { return c != rosso && c != Qt::white; }).height();
}

} // namespace

class tst_tela_qpainter : public QObject {
    Q_OBJECT
private slots:
    void curva_fuori_scala_resta_nella_pagina_data();
    void curva_fuori_scala_resta_nella_pagina();
    void testo_dall_angolo_in_alto_a_sinistra_su_fondo_bianco();
    void linea_dalla_posizione_della_penna();
    void rettangolo_contornato_e_riempito_di_bianco();
    void font_in_punti_segue_la_risoluzione();
    void punti_lontanissimi_disegnano_la_parte_visibile();
    void pagina_della_stampante_in_punti();
};

void tst_tela_qpainter::testo_dall_angolo_in_alto_a_sinistra_su_fondo_bianco()
{
    QImage im = immagine(200, 100);
    {
        QPainter pittore(&im);
        tela_qpainter t(pittore);
        t.colore_font({0, 0, 0});
        t.dimensione_font(20);
        t.scrivi_testo(10, 20, " MW");
    }
    const QRect scritto = riquadro(im, [](QColor c) { return c != rosso; });
    QCOMPARE(scritto.topLeft(), QPoint(10, 20));
    QCOMPARE(im.pixelColor(10, 20), QColor(Qt::white));
    const QRect inchiostro = riquadro_del_colore(im, Qt::black);
    QVERIFY2(!inchiostro.isEmpty() && scritto.contains(inchiostro), "il testo sta sul suo fondo");
}

void tst_tela_qpainter::linea_dalla_posizione_della_penna()
{
    QImage im = immagine(200, 100);
    {
        QPainter pittore(&im);
        tela_qpainter t(pittore);
        t.colore_penna({0, 0, 255});
        t.muovi_a(5, 50);
        t.linea_a(100, 50);
        t.linea_a(100, 90);
    }
    QCOMPARE(im.pixelColor(50, 50), blu);
    QCOMPARE(im.pixelColor(100, 70), blu);
    QCOMPARE(im.pixelColor(50, 70), rosso);
    QCOMPARE(riquadro_del_colore(im, blu), QRect(QPoint(5, 50), QPoint(100, 90)));
}

void tst_tela_qpainter::rettangolo_contornato_e_riempito_di_bianco()
{
    QImage im = immagine(100, 100);
    {
        QPainter pittore(&im);
        tela_qpainter t(pittore);
        t.colore_penna({0, 0, 255});
        t.rettangolo(1, 1, 50, 40);
    }
    QCOMPARE(riquadro_del_colore(im, blu), QRect(QPoint(1, 1), QPoint(49, 39)));
    QCOMPARE(im.pixelColor(25, 20), QColor(Qt::white));
    QCOMPARE(im.pixelColor(0, 0), rosso);
}

void tst_tela_qpainter::font_in_punti_segue_la_risoluzione()
{
    const int schermo = altezza_inchiostro(96);
    const int stampa = altezza_inchiostro(600);
    QVERIFY2(schermo > 0, "la lettera si vede");
    const double rapporto = double(stampa) / schermo;
    QVERIFY2(rapporto > 5.5 && rapporto < 7.0,
             qPrintable(QString("rapporto delle altezze %1, atteso circa 6.25").arg(rapporto)));
}

void tst_tela_qpainter::punti_lontanissimi_disegnano_la_parte_visibile()
{
    QImage im = immagine(200, 100);
    {
        QPainter pittore(&im);
        tela_qpainter t(pittore);
        t.colore_penna({0, 0, 255});
        t.spessore_penna(2);
        t.muovi_a(-1000000000, 50);
        t.linea_a(1000000000, 50);
    }
    QCOMPARE(im.pixelColor(100, 50), blu);
    QCOMPARE(im.pixelColor(100, 20), rosso);
}

void tst_tela_qpainter::pagina_della_stampante_in_punti()
{
    QTemporaryDir cartella;
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(cartella.filePath("pagina.pdf"));
    stampante.setResolution(600);
    const pagina_qprinter pagina(stampante);
    QCOMPARE(pagina.larghezza_punti(), stampante.width());
    QCOMPARE(pagina.altezza_punti(), stampante.height());

    WGEN = stato_WGEN{};
    Wgraf1g = stato_Wgraf1g{};
    WGEN.stampante = &pagina;
    WGEN.uscita = uscita_stampante;
    QPainter pittore(&stampante);
    tela_qpainter carta(pittore);
    WGEN.tela_stampante = &carta;
    imposta_uscita();
    QCOMPARE(int(Wgraf1g.larghezza_pagina), int(0.9 * stampante.width()));
    QVERIFY2(Wgraf1g.larghezza_pagina > 4000, "A4 a 600 punti per pollice");
    pittore.end();
    WGEN = stato_WGEN{};
}

void tst_tela_qpainter::curva_fuori_scala_resta_nella_pagina_data()
{
    QTest::addColumn<double>("picco");
    QTest::newRow("dentro gli assi") << 0.5;
    QTest::newRow("mille volte oltre") << 1000.0;
}

void tst_tela_qpainter::curva_fuori_scala_resta_nella_pagina()
{
    // The graph window's page of 640 x 480: the page is 630 x 370, the buttons below.
    QFETCH(double, picco);
    QImage im = immagine(640, 480);
    im.fill(Qt::white);
    {
        QPainter pittore(&im);
        tela_qpainter t(pittore);
        WGEN = stato_WGEN{};
        Wgraf1g = stato_Wgraf1g{};
        Wgraf2g = stato_Wgraf2g{};
        WGEN.tela_finestra = &t;
        WGEN.larghezza_finestra = 640;
        WGEN.altezza_finestra = 480;
        imposta_uscita();
        apri_grafico("t", "a", 1, 0.0, -1.0, 10.0, 1.0);
        vettore_curva xs, ys;
        for (int i = 1; i <= 11; ++i) {
            xs[i] = i - 1;
            ys[i] = (i % 2 == 0 ? picco : -picco);
        }
        traccia_curva(11, xs, ys, colore_rosso);
        WGEN.tela_finestra = nullptr;
    }
    const QRect rosso_disegnato = riquadro_del_colore(im, rosso);
    QVERIFY(!rosso_disegnato.isEmpty());
    QVERIFY2(rosso_disegnato.bottom() <= 370, qPrintable(QString::number(rosso_disegnato.bottom())));
}

QTEST_MAIN(tst_tela_qpainter)
#include "tst_tela_qpainter.moc"
