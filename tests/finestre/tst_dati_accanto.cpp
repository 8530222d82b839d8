// The data that the build writes beside the program: the thirty recordings,
// the picture and the help text.

#include "qt_comune/disegno_oscillatore.h"
#include "qt_comune/lettore_rtf.h"
#include "core/registrazione.h"
#include "core/elenco.h"
#include "finestre/stato_ondalia.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {

// The session the records are loaded into.
sessione sessione_prova;

const std::filesystem::path cartella_programma = ONDALIA_BIN_DIR;

// Loads a recording from the program's folder; the trouble met, empty when none.
QString carica(std::string_view voce)
{
    unit_ondalia = stato_unit_ondalia{};
    sessione_prova = sessione{};
    unit_ondalia.crea_serie();
    try {
        if (!leggi_accelerogramma(sessione_prova, percorso_registrazione(cartella_programma, voce)).empty())
            return "registrazione oltre 5000 campioni";
    } catch (const errore_lettura& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

QByteArray contenuto(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString genera_in(const QTemporaryDir& cartella)
{
    QProcess generatore;
    generatore.start(ONDALIA_GENERATORE, {cartella.path()});
    if (!generatore.waitForFinished(60000) || generatore.exitCode() != 0)
        return "il generatore non è terminato bene: " + generatore.readAllStandardError();
    return {};
}

} // namespace

class tst_dati_accanto : public QObject {
    Q_OBJECT
private slots:
    void registrazioni_con_il_picco_dichiarato_data();
    void registrazioni_con_il_picco_dichiarato();
    void suolo_fermo_alla_fine_data();
    void suolo_fermo_alla_fine();
    void componenti_di_una_coppia_indipendenti_data();
    void componenti_di_una_coppia_indipendenti();
    void generatore_deterministico();
    void immagine_come_quella_incorporata();
    void guida_con_titoli_e_comandi();
    void trenta_registrazioni_a_colonne_fisse();
    void guida_e_immagine_non_sono_registrazioni_data();
    void guida_e_immagine_non_sono_registrazioni();
};

void tst_dati_accanto::registrazioni_con_il_picco_dichiarato_data()
{
    QTest::addColumn<int>("voce");
    QTest::addColumn<double>("picco");
    QTest::addColumn<int>("campioni");
    // Peak [g] and length of the station table; lengths round to whole lines of six:
    // 36 s -> 3600, 20 s -> 1998, 24 s -> 2400, 30 s -> 3000, 49.98 s -> 4998.
    const struct { double picco; int campioni; } attese[30] = {
        {0.09, 3600},  {0.08, 3600},  {0.35, 3600},  {0.23, 1998},  {0.20, 1998},
        {0.26, 1998},  {0.22, 1998},  {0.14, 1998},  {0.11, 1998},  {0.10, 1998},
        {0.35, 2400},  {0.26, 2400},  {0.25, 2400},  {0.21, 2400},  {0.12, 2400},
        {0.16, 3000},  {0.15, 3000},  {0.15, 3000},  {0.13, 3000},  {0.21, 1998},
        {0.187, 4998}, {0.184, 4998}, {0.141, 4998}, {0.138, 4998}, {0.176, 4998},
        {0.171, 4998}, {0.097, 4998}, {0.096, 4998}, {0.094, 4998}, {0.09, 4998},
    };
    for (int i = 0; i < 30; ++i)
        QTest::newRow(elenco_registrazioni[i].data()) << i << attese[i].picco << attese[i].campioni;
}

void tst_dati_accanto::registrazioni_con_il_picco_dichiarato()
{
    QFETCH(int, voce);
    QFETCH(double, picco);
    QFETCH(int, campioni);
    QCOMPARE(carica(elenco_registrazioni[voce]), QString());
    const auto& u = unit_ondalia;
    QCOMPARE(int(u.num_punti), campioni);
    QCOMPARE(u.num_punti % 6, 0);
    QCOMPARE(u.tempo[1], 0.0);
    double massimo = 0.0;
    for (std::size_t i = 1; i <= u.num_punti; ++i) {
        if (i > 1 && std::abs(u.tempo[i] - u.tempo[i - 1] - 0.01) > 1e-9)
            QFAIL(qPrintable(QString("passo diverso da 0.01 s al campione %1").arg(i)));
        massimo = std::max(massimo, std::abs(u.acc_suolo[i]));
    }
    QCOMPARE(massimo, picco);
}

void tst_dati_accanto::suolo_fermo_alla_fine_data()
{
    QTest::addColumn<int>("voce");
    for (int i = 0; i < 30; ++i)
        QTest::newRow(elenco_registrazioni[i].data()) << i;
}

void tst_dati_accanto::suolo_fermo_alla_fine()
{
    QFETCH(int, voce);
    QCOMPARE(carica(elenco_registrazioni[voce]), QString());
    const auto& u = unit_ondalia;
    // Trapezoidal integration of the ground acceleration, in m/s and m.
    double velocita = 0.0, spostamento = 0.0, velocita_massima = 0.0;
    for (std::size_t i = 2; i <= u.num_punti; ++i) {
        const double dt = u.tempo[i] - u.tempo[i - 1];
        const double prima = velocita;
        velocita += 9.81 * (u.acc_suolo[i] + u.acc_suolo[i - 1]) / 2.0 * dt;
        spostamento += (velocita + prima) / 2.0 * dt;
        velocita_massima = std::max(velocita_massima, std::abs(velocita));
    }
    QVERIFY2(velocita_massima > 0.02, "il suolo si muove");
    QVERIFY2(std::abs(velocita) < 0.0005,
             qPrintable(QString("velocità finale %1 m/s").arg(velocita)));
    QVERIFY2(std::abs(spostamento) < 0.0005,
             qPrintable(QString("spostamento finale %1 m").arg(spostamento)));
}

void tst_dati_accanto::componenti_di_una_coppia_indipendenti_data()
{
    QTest::addColumn<int>("ns");
    for (int i : {0, 3, 5, 8, 10, 12, 15, 17, 20, 22, 24, 26, 28})
        QTest::newRow(elenco_registrazioni[i].data()) << i;
}

void tst_dati_accanto::componenti_di_una_coppia_indipendenti()
{
    QFETCH(int, ns);
    QCOMPARE(carica(elenco_registrazioni[ns]), QString());
    const stato_unit_ondalia prima = unit_ondalia;
    QCOMPARE(carica(elenco_registrazioni[ns + 1]), QString());
    const auto& dopo = unit_ondalia;
    QCOMPARE(dopo.num_punti, prima.num_punti);
    double aa = 0.0, bb = 0.0, ab = 0.0;
    for (std::size_t i = 1; i <= prima.num_punti; ++i) {
        aa += prima.acc_suolo[i] * prima.acc_suolo[i];
        bb += dopo.acc_suolo[i] * dopo.acc_suolo[i];
        ab += prima.acc_suolo[i] * dopo.acc_suolo[i];
    }
    const double correlazione = ab / std::sqrt(aa * bb);
    QVERIFY2(std::abs(correlazione) < 0.3, qPrintable(QString("correlazione %1").arg(correlazione)));
}

void tst_dati_accanto::generatore_deterministico()
{
    QTemporaryDir prima, seconda;
    QVERIFY(prima.isValid() && seconda.isValid());
    QCOMPARE(genera_in(prima), QString());
    QCOMPARE(genera_in(seconda), QString());
    for (const std::string_view voce : elenco_registrazioni) {
        const QString nome = QString::fromUtf8(voce.data(), qsizetype(voce.size()));
        const QByteArray a = contenuto(prima.filePath(nome));
        QVERIFY2(!a.isEmpty(), qPrintable(nome));
        QVERIFY2(a == contenuto(seconda.filePath(nome)), qPrintable(nome));
    }
}

void tst_dati_accanto::immagine_come_quella_incorporata()
{
    const QString percorso = QDir(ONDALIA_BIN_DIR).filePath("immagine.bmp");
    QCOMPARE(contenuto(percorso).mid(28, 2), QByteArray("\x18\x00", 2));  // 24 bits a pixel
    const QImage file(percorso);
    QCOMPARE(file.size(), QSize(larghezza_oscillatore, altezza_oscillatore));
    QVERIFY(file.convertToFormat(QImage::Format_RGB32) == disegna_oscillatore());
}

void tst_dati_accanto::guida_con_titoli_e_comandi()
{
    const QByteArray rtf = contenuto(QDir(ONDALIA_BIN_DIR).filePath("help.rtf"));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QTextDocument guida;
    leggi_rtf(rtf, guida);
    const QString testo = guida.toPlainText();
    for (const char* parola : {"accelerogramma", "Calcola", "Stampa risultati", "Grafici",
                               "Informazioni", "Uscita", "semi-implicito", "sintetiche"})
        QVERIFY2(testo.contains(parola), parola);
    QVERIFY2(testo.contains(QString::fromUtf16(u"m·y'' = −k·y − c·y' + 9.81·m·ag")),
             "l'equazione del moto");
    int titoli = 0, corsivi = 0;
    for (QTextBlock b = guida.begin(); b != guida.end(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            titoli += f.fragment().charFormat().fontWeight() == QFont::Bold &&
                      f.fragment().charFormat().fontPointSize() >= 14.0;
            corsivi += f.fragment().charFormat().fontItalic();
        }
    QVERIFY2(titoli >= 6, "titoli in grassetto grande");
    QVERIFY2(corsivi >= 5, "parole in corsivo");
}

void tst_dati_accanto::trenta_registrazioni_a_colonne_fisse()
{
    for (std::string_view voce : elenco_registrazioni) {
        const registrazione r = leggi_registrazione(percorso_registrazione(cartella_programma, voce));
        QCOMPARE(QString::fromStdString(r.origine.formato), QString("colonne fisse"));
    }
}

void tst_dati_accanto::guida_e_immagine_non_sono_registrazioni_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("guida") << "help.rtf";
    QTest::newRow("immagine") << "immagine.bmp";
}

void tst_dati_accanto::guida_e_immagine_non_sono_registrazioni()
{
    QFETCH(QString, nome);
    const std::string percorso = QDir(ONDALIA_BIN_DIR).filePath(nome).toStdString();
    QVERIFY_THROWS_EXCEPTION(errore_lettura, leggi_registrazione(percorso));
}

QTEST_MAIN(tst_dati_accanto)
#include "tst_dati_accanto.moc"
