#include "finestre/Grafaria.h"
#include "finestre/dialogo_impostazioni.h"
#include "grafici/catalogo.h"
#include "plot/dispositivi_file.h"
#include "finestre/stato_ondalia.h"
#include "finestre/unit_ondalia.h"
#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "plot/tela_registro.h"
#include "qt_comune/avvisi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

// The three graphs the main window adds to the four time graphs, and the
// settings tab "Spettro", on a 1366 x 768 screen.

namespace {

// 2502 samples (417 rows) 0.01 s apart of a 0.8 s sine, in the program's own format: three pages.
QByteArray registrazione_sinusoidale(int righe = 417, double passo = 0.01)
{
    QByteArray testo = "prova\nsintetica\n";
    for (int riga = 0; riga < righe; ++riga) {
        for (int k = 0; k < 6; ++k) {
            const double t = (riga * 6 + k) * passo;
            testo += QString::asprintf("%6.2f%6.3f", t, 0.2 * std::sin(2 * std::numbers::pi * t / 0.8)).toLatin1();
        }
        testo += '\n';
    }
    return testo;
}

// The site of the spectrum: L'Aquila or a point in Sardinia, off the grid.
struct sito_di_prova {
    const char* latitudine;
    const char* longitudine;
};
constexpr sito_di_prova l_aquila{"42.35", "13.40"};
constexpr sito_di_prova sardegna{"40.0", "9.0"};

// Dampings 2, 5, 10 % and the NTC horizontal spectrum for a 475-year return
// period on subsoil B at the site.
void scegli_spettro_ntc(finestra_impostazioni* d, sito_di_prova sito)
{
    d->schede->setCurrentIndex(1);
    d->smorzamenti->setText("2, 5, 10");
    d->norma->setCurrentIndex(static_cast<int>(norma_spettro::ntc_orizzontale));
    d->modo_sito->setCurrentIndex(1);
    d->latitudine->setText(sito.latitudine);
    d->longitudine->setText(sito.longitudine);
    d->periodo_ritorno->setText("475");
    d->sottosuolo->setCurrentIndex(static_cast<int>(categoria_sottosuolo::B));
}

// The texts of page Grafaria.pagina of the chosen graph, drawn on a recording canvas.
QStringList testi_della_pagina()
{
    tela_registro registro;
    tela* prima = WGEN.tela_finestra;
    WGEN.tela_finestra = &registro;
    WGEN.uscita = uscita_schermo;
    imposta_uscita();
    Grafaria.disegno();
    WGEN.tela_finestra = prima;
    QStringList testi;
    for (const std::string& riga : registro.righe)
        if (riga.starts_with("testo "))
            testi << QString::fromStdString(riga.substr(6, riga.rfind(" @ ") - 6));
    return testi;
}

} // namespace

class tst_grafici_finestra : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scelta_di_ogni_voce_nella_finestra();
    void voce_nuova_apre_il_grafico_con_le_sue_pagine_data();
    void voce_nuova_apre_il_grafico_con_le_sue_pagine();
    void impostazioni_arrivano_allo_spettro();
    void pagina_e_pulsanti_dentro_la_finestra_del_grafico();
    void sito_in_sardegna_spettro_senza_norma();
    void grafico_nuovo_rifiutato_dopo_un_altra_registrazione();
    void solo_campioni_dalla_scheda();
    void smorzamenti_rifiutati_nominando_il_valore();
    void leggi_smorzamenti_data();
    void leggi_smorzamenti();
    void riga_della_norma_per_un_sito_scritto_data();
    void riga_della_norma_per_un_sito_scritto();
    void annulla_lascia_risposta_e_grafico_com_erano();
    void annulla_un_lavoro_lungo_data();
    void annulla_un_lavoro_lungo();

private:
    void apri_e_calcola(std::size_t campioni = 2502);
    // Clicks item `voce` of the graph choice; returns the graph window's title,
    // empty when it did not open.
    QString scegli(int voce);
    void imposta(const std::function<void(finestra_impostazioni*)>& azione);

    std::unique_ptr<QTemporaryDir> dati_;
    std::unique_ptr<Tondalia> finestra_;
    std::unique_ptr<TForm8> grafico_;
    QStringList avvisi_;
};

void tst_grafici_finestra::init()
{
    // Each test's window holds a fresh session; the graph window's page and the plot library start afresh.
    Grafaria = stato_Grafaria{};
    plot_come_all_avvio(0, 0);
    dati_ = std::make_unique<QTemporaryDir>();
    qputenv("ONDALIA_DATI", dati_->path().toLocal8Bit());
    avvisi_.clear();
    imposta_registro_avvisi([this](tipo_avviso, const QString& testo) { avvisi_ << testo; });
    QImage immagine(300, 120, QImage::Format_RGB888);
    immagine.fill(Qt::white);
    QVERIFY(immagine.save(dati_->filePath("immagine.bmp"), "BMP"));
    QFile registrazione(dati_->filePath("01_Codroipo"));
    QVERIFY(registrazione.open(QIODevice::WriteOnly));
    registrazione.write(registrazione_sinusoidale());
    registrazione.close();
    QVERIFY(QFile::copy(ONDALIA_RETICOLO_NAZIONALE, dati_->filePath(QString::fromUtf8(file_reticolo.data(),
                                                                                        file_reticolo.size()))));
}

void tst_grafici_finestra::cleanup()
{
    Form8 = nullptr;
    grafico_.reset();
    finestra_.reset();
    imposta_registro_avvisi({});
    qunsetenv("ONDALIA_DATI");
}

void tst_grafici_finestra::apri_e_calcola(std::size_t campioni)
{
    finestra_ = std::make_unique<Tondalia>();
    finestra_->cartella_programma = dati_->path().toStdString();
    finestra_->show();
    finestra_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra_.get()));
    QCOMPARE(finestra_->sessione_finestra().dati().num_punti(), campioni);
    grafico_ = std::make_unique<TForm8>(finestra_.get());
    Form8 = grafico_.get();
    finestra_->BitBtn1Click();
    finestra_->BitBtn4Click();
    QVERIFY(finestra_->RadioGroup1->isVisible());
}

QString tst_grafici_finestra::scegli(int voce)
{
    // The window may open only after a progress dialog has run its own events (a slow
    // spectrum): the timer keeps looking for it until the click returns.
    QString titolo;
    TForm8* grafico = grafico_.get();
    QTimer cerca;
    cerca.setInterval(10);
    connect(&cerca, &QTimer::timeout, grafico, [&titolo, &cerca, grafico] {
        if (grafico->isVisible()) {
            cerca.stop();
            titolo = grafico->windowTitle();
            grafico->termina();
        }
    });
    cerca.start();
    finestra_->scelta_grafico->button(voce)->click();
    return titolo;
}

// Runs `azione` on the settings dialog and accepts it.
void tst_grafici_finestra::imposta(const std::function<void(finestra_impostazioni*)>& azione)
{
    QTimer::singleShot(0, [azione] {
        if (auto* d = qobject_cast<finestra_impostazioni*>(QApplication::activeModalWidget())) {
            azione(d);
            d->accept();
        }
    });
    finestra_->apri_impostazioni();
}

// Every row of the catalogue, the first four as the command line lists them, each at
// its full height inside the group; the group inside the window, over none of the commands.
void tst_grafici_finestra::scelta_di_ogni_voce_nella_finestra()
{
    apri_e_calcola();
    const QList<QAbstractButton*> voci = finestra_->scelta_grafico->buttons();
    const QMap<int, QString> attese{{1, "accelerazione sismica"},
                                    {2, "forza elastica ed accelerazione sismica"},
                                    {3, "tutte le forze"},
                                    {4, "accelerazione spostamento"},
                                    {5, "spettro di risposta"},
                                    {6, "schema contro soluzione esatta"},
                                    {7, "bilancio energetico"},
                                    {8, "ciclo isteretico"},
                                    {9, "spostamento e snervamento"},
                                    {10, "spettro a duttilità costante"},
                                    {12, "velocità e spostamento del suolo"},
                                    {13, "spettro di Fourier"},
                                    {14, "intensità di Arias"}};
    QCOMPARE(voci.size(), attese.size());
    const QRect gruppo = finestra_->RadioGroup1->geometry();
    QVERIFY(finestra_->rect().contains(gruppo));
    QRect sopra;
    for (const auto& [numero, nome] : attese.asKeyValueRange()) {
        const QAbstractButton* voce = finestra_->scelta_grafico->button(numero - 1);
        QCOMPARE(voce->text(), nome);
        QVERIFY(voce->isVisible());
        QVERIFY2(finestra_->RadioGroup1->rect().contains(voce->geometry()), qPrintable(voce->text()));
        QVERIFY2(voce->height() >= voce->sizeHint().height(),
                 qPrintable(QString("%1: %2 pixel su %3").arg(voce->text()).arg(voce->height()).arg(voce->sizeHint().height())));
        QVERIFY(!voce->geometry().intersects(sopra));
        sopra = voce->geometry();
    }
    const QList<const QWidget*> comandi{finestra_->BitBtn1, finestra_->BitBtn4, finestra_->BitBtn5,
                                        finestra_->BitBtn6, finestra_->pannello_stabilita, finestra_->RichEdit1};
    for (const QWidget* comando : comandi)
        QVERIFY2(!gruppo.intersects(comando->geometry()), qPrintable(comando->objectName()));
}

void tst_grafici_finestra::voce_nuova_apre_il_grafico_con_le_sue_pagine_data()
{
    QTest::addColumn<int>("voce");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("didascalia");
    // The spectrum's four quantities; the others page through the 2502 samples.
    QTest::newRow("spettro") << 4 << "grafico pagina= 1/ 4" << " PSa [g] pseudo-accelerazione spettrale   FILE:01_Codroipo";
    QTest::newRow("confronto") << 5 << "grafico pagina= 1/ 3"
                               << " SPOSTAMENTO s[mm]: rosso eulero-semi-implicito, blu esatto;  DIFFERENZA d[mm] verde";
    QTest::newRow("energia") << 6 << "grafico pagina= 1/ 3" << " fucsia errore del bilancio: ingresso - (cinetica + elastica + smorzamento)";
    QTest::newRow("velocità e spostamento del suolo")
        << 11 << "grafico pagina= 1/ 3" << " blu: velocità del suolo [m/s]   rosso: spostamento del suolo [mm]   01_Codroipo";
    QTest::newRow("spettro di Fourier") << 12 << "grafico pagina= 1/ 1" << " grigio: dalla FFT;  blu: lisciato Konno-Ohmachi, b = 40   01_Codroipo";
    QTest::newRow("intensità di Arias") << 13 << "grafico pagina= 1/ 1" << " registrazione com'è letta, senza correzioni";
    QTest::newRow("tempo, come prima") << 2 << "grafico pagina= 1/ 3"
                                       << " FORZE:blu=inerzia rosso=elastica,verde=viscosa,nero=sismica";
}

void tst_grafici_finestra::voce_nuova_apre_il_grafico_con_le_sue_pagine()
{
    QFETCH(int, voce);
    QFETCH(QString, titolo);
    QFETCH(QString, didascalia);
    apri_e_calcola();
    QCOMPARE(scegli(voce), titolo);
    QVERIFY2(avvisi_.isEmpty(), qPrintable(avvisi_.join('\n')));
    QVERIFY2(testi_della_pagina().contains(didascalia), qPrintable(testi_della_pagina().join('\n')));
    // Paging goes to the chosen graph's last page and no further.
    grafico_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grafico_.get()));
    const int pagine = titolo.section('/', 1).trimmed().toInt();
    for (int p = 2; p <= pagine + 1; ++p)
        grafico_->BitBtn3Click();
    QCOMPARE(int(Grafaria.pagina), pagine);
    QVERIFY(!grafico_->BitBtn3->isVisible());
    QVERIFY2(avvisi_.isEmpty(), qPrintable(avvisi_.join('\n')));
}

// The window with its frame on the screen, its buttons inside it.
void tst_grafici_finestra::pagina_e_pulsanti_dentro_la_finestra_del_grafico()
{
    apri_e_calcola();
    scegli(0);
    grafico_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grafico_.get()));
    QVERIFY(QRect(0, 0, 1366, 768).contains(grafico_->frameGeometry()));
    for (const QPushButton* pulsante : {grafico_->Button1, grafico_->BitBtn2, grafico_->BitBtn3})
        QVERIFY2(grafico_->rect().contains(pulsante->geometry()), qPrintable(pulsante->text()));
    QCOMPARE(grafico_->Button1->geometry(), QRect(5, 668, 227, 35));
}

// Dampings and site from the tab reach the spectrum: one curve per damping
// named in the caption, and the code spectrum of L'Aquila (ag 0.261 g on the grid).
void tst_grafici_finestra::impostazioni_arrivano_allo_spettro()
{
    apri_e_calcola();
    QString riga;
    imposta([&](finestra_impostazioni* d) {
        scegli_spettro_ntc(d, l_aquila);
        riga = d->riga_norma->toolTip();
    });
    QVERIFY2(riga.startsWith("ag = 0.2607 g, F0 = 2.364, TC* = 0.347 s"), qPrintable(riga));
    QCOMPARE(finestra_->impostazioni.spettro.smorzamenti, (std::vector<double>{0.02, 0.05, 0.10}));
    QCOMPARE(scegli(4), QString("grafico pagina= 1/ 4"));
    QVERIFY2(avvisi_.isEmpty(), qPrintable(avvisi_.join('\n')));
    const QStringList testi = testi_della_pagina();
    // The oscillator's own 1.58 % after the chosen ones.
    QVERIFY2(testi.contains(" smorzamento 2 % blu, 5 % rosso, 10 % verde, 1.6 % marrone"), qPrintable(testi.join('\n')));
    QVERIFY2(testi.contains(" nero: NTC 2018 orizzontale, suolo B, T1, ag 0.261 g"), qPrintable(testi.join('\n')));
    // The Sd page draws no code spectrum.
    Grafaria.pagina = 3;
    QVERIFY(!testi_della_pagina().join('\n').contains("nero:"));
}

// Off the grid: the dialog says why in its last line and keeps its width; the
// spectrum is drawn without the code spectrum, after the same message.
void tst_grafici_finestra::sito_in_sardegna_spettro_senza_norma()
{
    apri_e_calcola();
    QString riga;
    int larghezza_prima = 0, larghezza_dopo = 0;
    imposta([&](finestra_impostazioni* d) {
        larghezza_prima = d->width();
        scegli_spettro_ntc(d, sardegna);
        riga = d->riga_norma->toolTip();
        larghezza_dopo = d->width();
        QVERIFY(d->width() <= 1366 && d->height() <= 768);
    });
    QVERIFY2(riga.startsWith("Il sito (lat 40.0000, lon 9.0000) non cade in una maglia completa"), qPrintable(riga));
    QCOMPARE(larghezza_dopo, larghezza_prima);
    QCOMPARE(scegli(4), QString("grafico pagina= 1/ 4"));
    QCOMPARE(avvisi_.size(), 1);
    QVERIFY2(avvisi_.first().startsWith("Spettro di norma non disegnato: Il sito (lat 40.0000"), qPrintable(avvisi_.first()));
    const QString testi = testi_della_pagina().join('\n');
    QVERIFY(testi.contains("smorzamento 2 % blu, 5 % rosso, 10 % verde"));
    QVERIFY(!testi.contains("nero:"));
}

// The choice stays on screen when another record is loaded; the new graphs
// need a computation of that record.
void tst_grafici_finestra::grafico_nuovo_rifiutato_dopo_un_altra_registrazione()
{
    apri_e_calcola();
    finestra_->carica_moto_libero(2.0, 0.01);
    QVERIFY(finestra_->RadioGroup1->isVisible());
    QCOMPARE(scegli(4), QString());
    QCOMPARE(avvisi_, QStringList{"non hai eseguito il calcolo!"});
}

// The box starts as the settings say and its state comes back with the rest.
void tst_grafici_finestra::solo_campioni_dalla_scheda()
{
    impostazioni_calcolo attuali;
    finestra_impostazioni dialogo(attuali);
    QVERIFY(!dialogo.solo_campioni->isChecked());
    dialogo.solo_campioni->setChecked(true);
    dialogo.accept();
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QVERIFY(dialogo.valori().spettro.solo_campioni);
    attuali.spettro.solo_campioni = true;
    QVERIFY(finestra_impostazioni(attuali).solo_campioni->isChecked());
}

void tst_grafici_finestra::smorzamenti_rifiutati_nominando_il_valore()
{
    finestra_impostazioni dialogo(impostazioni_calcolo{});
    dialogo.smorzamenti->setText("2, 5x");
    dialogo.accept();
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QCOMPARE(dialogo.schede->currentIndex(), 1);
    QCOMPARE(avvisi_, QStringList{"Smorzamento \"5x\": serve un numero da 0 a meno di 100 (in %)."});
    QCOMPARE(dialogo.valori().spettro.smorzamenti, std::vector<double>{0.05});
}

void tst_grafici_finestra::leggi_smorzamenti_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QList<double>>("attesi");  // empty: refused
    QTest::newRow("uno") << "5" << QList<double>{0.05};
    QTest::newRow("virgole") << "2, 5, 10" << QList<double>{0.02, 0.05, 0.10};
    QTest::newRow("punto e virgola, spazi, decimali") << "0.5;2.5  20" << QList<double>{0.005, 0.025, 0.20};
    QTest::newRow("separatori doppi") << ",2,,5," << QList<double>{0.02, 0.05};
    QTest::newRow("zero") << "0" << QList<double>{0.0};
    QTest::newRow("vuoto") << "  " << QList<double>{};
    QTest::newRow("cento") << "100" << QList<double>{};
    QTest::newRow("negativo") << "5, -1" << QList<double>{};
    QTest::newRow("virgola decimale non c'è: 2 e 5") << "2,5" << QList<double>{0.02, 0.05};
}

void tst_grafici_finestra::leggi_smorzamenti()
{
    QFETCH(QString, testo);
    QFETCH(QList<double>, attesi);
    std::string messaggio;
    const auto letti = ::leggi_smorzamenti(testo.toStdString(), messaggio);
    QCOMPARE(letti.has_value(), !attesi.isEmpty());
    QCOMPARE(messaggio.empty(), !attesi.isEmpty());
    if (letti)
        QCOMPARE(QList<double>(letti->begin(), letti->end()), attesi);
}

void tst_grafici_finestra::riga_della_norma_per_un_sito_scritto_data()
{
    QTest::addColumn<int>("norma");
    QTest::addColumn<QString>("riga");
    // ag 0.25 g, F0 2.4, TC* 0.3 s on subsoil A: S = 1, TC = TC* = 0.3 s, TB = TC/3,
    // TD = 4·ag + 1.6 s, plateau ag·S·F0.
    QTest::newRow("NTC orizzontale, suolo A")
        << int(norma_spettro::ntc_orizzontale)
        << "ag = 0.25 g, F0 = 2.4, TC* = 0.3 s;  S = 1, TB = 0.1 s, TC = 0.3 s, TD = 2.6 s, plateau 0.6 g";
    // EN 1998-1 Table 3.2, type 1, ground A: S = 1, TB 0.15, TC 0.4, TD 2 s, plateau 2.5·ag.
    QTest::newRow("EC8 tipo 1, suolo A")
        << int(norma_spettro::ec8_tipo_1) << "ag = 0.25 g;  S = 1, TB = 0.15 s, TC = 0.4 s, TD = 2 s, plateau 0.625 g";
    QTest::newRow("nessuno") << int(norma_spettro::nessuna) << "nessuno spettro di norma";
}

void tst_grafici_finestra::riga_della_norma_per_un_sito_scritto()
{
    QFETCH(int, norma);
    QFETCH(QString, riga);
    impostazioni_spettro s;
    s.norma = static_cast<norma_spettro>(norma);
    // No grid is read for a typed site: the folder does not exist.
    QCOMPARE(QString::fromStdString(::riga_norma(s, "/cartella/che/non/esiste")), riga);
}

// A long constant-ductility spectrum shows its progress; "Annulla" gives it up, and the
// response, the graph chosen before and the text stay as they were.
void tst_grafici_finestra::annulla_lascia_risposta_e_grafico_com_erano()
{
    QFile lunga(dati_->filePath("01_Codroipo"));
    QVERIFY(lunga.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 250 s of record: the spectrum steps its short periods 50 times a period throughout.
    lunga.write(registrazione_sinusoidale(833, 0.05));
    lunga.close();
    apri_e_calcola(4998);
    finestra_->impostazioni.duttilita.duttilita = {1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0};
    QVERIFY(!scegli(0).isEmpty());
    const voce_grafico* prima = Grafaria.grafico;
    const risposta risposta_prima = *finestra_->sessione_finestra().risposta_calcolata();
    const QString tabella_prima = finestra_->RichEdit1->toPlainText();
    bool vista = false;
    QTimer annulla;
    annulla.setInterval(10);
    connect(&annulla, &QTimer::timeout, finestra_.get(), [&vista, &annulla] {
        if (auto* d = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            vista = d->isVisible() && d->labelText().contains(QStringLiteral("duttilità"));
            annulla.stop();
            d->cancel();
        }
    });
    annulla.start();
    QCOMPARE(scegli(9), QString());
    QVERIFY(vista);
    QVERIFY2(avvisi_.isEmpty(), qPrintable(avvisi_.join('\n')));
    QCOMPARE(Grafaria.grafico, prima);
    QVERIFY(!finestra_->sessione_finestra().spettro_duttilita_calcolato());
    QVERIFY(*finestra_->sessione_finestra().risposta_calcolata() == risposta_prima);
    QCOMPARE(finestra_->RichEdit1->toPlainText(), tabella_prima);
}

void tst_grafici_finestra::annulla_un_lavoro_lungo_data()
{
    QTest::addColumn<int>("voce");  // of the graph choice; -1: "Calcola" after the stiffness changed
    QTest::addColumn<QString>("testo");
    QTest::newRow("Calcola") << -1 << QStringLiteral("Calcolo della risposta");
    QTest::newRow("grafico 6") << 5 << QStringLiteral("schema contro soluzione esatta");
    QTest::newRow("grafico 7") << 6 << QStringLiteral("bilancio energetico");
}

// "Calcola" and the first page of graphs 6 and 7 show their progress; "Annulla" gives the
// work up, and the response, the oscillator, the texts and the graph stay as they were.
void tst_grafici_finestra::annulla_un_lavoro_lungo()
{
    QFETCH(int, voce);
    QFETCH(QString, testo);
    apri_e_calcola();
    const double k_prima = finestra_->sessione_finestra().oscillatore().costante_elastica;
    // A stiffness typed drops the response at once: "Calcola" given up leaves none.
    if (voce < 0)
        finestra_->StringGrid1->item(1, 1)->setText(QString::number(2.0 * k_prima));
    const voce_grafico* prima = Grafaria.grafico;
    const std::optional<risposta> risposta_prima = finestra_->sessione_finestra().risposta_calcolata();
    const QString tabella_prima = finestra_->RichEdit1->toPlainText();
    const QString riepilogo_prima = finestra_->RichEdit2->toPlainText();
    finestra_->attesa_avanzamento = 0;
    QString vista;
    QTimer annulla;
    connect(&annulla, &QTimer::timeout, finestra_.get(), [&vista, &annulla] {
        if (auto* d = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            vista = d->isVisible() ? d->labelText() : QString();
            annulla.stop();
            d->cancel();
        }
    });
    annulla.start();
    if (voce < 0)
        finestra_->BitBtn1Click();
    else
        QCOMPARE(scegli(voce), QString());
    QVERIFY2(vista.contains(testo), qPrintable(vista));
    QVERIFY2(avvisi_.isEmpty(), qPrintable(avvisi_.join('\n')));
    QCOMPARE(Grafaria.grafico, prima);
    QCOMPARE(finestra_->sessione_finestra().risposta_calcolata(), risposta_prima);
    QCOMPARE(finestra_->sessione_finestra().oscillatore().costante_elastica, voce < 0 ? 2.0 * k_prima : k_prima);
    QCOMPARE(finestra_->RichEdit1->toPlainText(), tabella_prima);
    QCOMPARE(finestra_->RichEdit2->toPlainText(), riepilogo_prima);
    QCOMPARE(finestra_->RadioGroup1->isVisible(), true);
    // Not given up, the same work is done.
    if (voce < 0) {
        finestra_->BitBtn1Click();
        QCOMPARE(finestra_->sessione_finestra().oscillatore().costante_elastica, 2.0 * k_prima);
    } else {
        QVERIFY(!scegli(voce).isEmpty());
    }
}

QTEST_MAIN(tst_grafici_finestra)
#include "tst_grafici_finestra.moc"
