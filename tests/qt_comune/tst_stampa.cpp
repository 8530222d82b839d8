#include "qt_comune/stampa.h"
#include "core/lettura_file.h"
#include "prove_scrittura.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

// Output of a poppler tool run on a PDF file.
QString poppler(const QString& programma, const QStringList& argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("%s non riuscito", qPrintable(programma));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString testo_pdf(const QString& file)
{
    return poppler("pdftotext", {"-layout", file, "-"});
}

// The value of one "Campo:   valore" line of pdfinfo.
QString info_pdf(const QString& file, const QString& campo)
{
    for (const QString& riga : poppler("pdfinfo", {file}).split('\n'))
        if (riga.startsWith(campo + ':'))
            return riga.mid(campo.size() + 1).trimmed();
    return {};
}

QString contenuto(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

const QStringList righe_riepilogo{
    "numero punti: 1200 tempo max:   11.990",
    "max velocità       [t=    3.450]=    0.125",
    "lavoro -=   -0.002",
};

} // namespace

class tst_stampa : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cartella_da_ondalia_pdf_o_documenti();
    void senza_stampante_va_in_un_pdf();
    void documento_stampato_si_rilegge();
    void documento_lungo_su_piu_pagine();
    void file_esistenti_non_sovrascritti();
    void cartella_impossibile_non_crea_nulla();
    void pittura_fallita_toglie_il_pdf();
    void la_stampante_scrive_un_provvisorio();
    void disco_pieno_nessun_pdf_rotto();

private:
    QTemporaryDir cartella_;
};

void tst_stampa::init()
{
    QVERIFY(cartella_.isValid());
    qputenv("ONDALIA_PDF", cartella_.path().toUtf8());
    QDir dir(cartella_.path());
    for (const QString& nome : dir.entryList(QDir::Files))
        dir.remove(nome);
}

void tst_stampa::cartella_da_ondalia_pdf_o_documenti()
{
    QCOMPARE(cartella_pdf(), cartella_.path());
    qunsetenv("ONDALIA_PDF");
    QCOMPARE(cartella_pdf(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void tst_stampa::senza_stampante_va_in_un_pdf()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    const destinazione_stampa d = scegli_destinazione("riepilogo");
    QVERIFY(d.stampante.isEmpty());
    QVERIFY(d.errore.isEmpty());
    QCOMPARE(d.file_pdf, QDir(cartella_.path()).filePath("riepilogo.pdf"));
    QVERIFY(QFileInfo::exists(d.file_pdf));
}

void tst_stampa::documento_stampato_si_rilegge()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    QTextDocument documento(righe_riepilogo.join('\n'));
    documento.setMetaInformation(QTextDocument::DocumentTitle, "titolo da non usare");
    const esito_stampa esito = stampa_documento(documento, QStringLiteral("riepilogo"));
    const QString file = QDir(cartella_.path()).filePath("riepilogo.pdf");
    QVERIFY2(esito.riuscita, qPrintable(esito.messaggio));
    QVERIFY(esito.messaggio.contains("Nessuna stampante"));
    QVERIFY(esito.messaggio.contains(QDir::toNativeSeparators(file)));
    const QString testo = testo_pdf(file);
    for (const QString& riga : righe_riepilogo)
        QVERIFY2(testo.simplified().contains(riga.simplified()), qPrintable(riga));
    QCOMPARE(info_pdf(file, "Title"), QString());
    QCOMPARE(info_pdf(file, "Pages"), QString("1"));
}

void tst_stampa::documento_lungo_su_piu_pagine()
{
    QStringList righe;
    for (int i = 1; i <= 200; ++i)
        righe << QStringLiteral("riga %1").arg(i);
    const QTextDocument documento(righe.join('\n'));
    const esito_stampa esito =
        stampa_documento(documento, destinazione_pdf(cartella_.path(), "lungo"));
    QVERIFY2(esito.riuscita, qPrintable(esito.messaggio));
    const QString file = QDir(cartella_.path()).filePath("lungo.pdf");
    QVERIFY(info_pdf(file, "Pages").toInt() >= 2);
    // Every line once, in order, across the page breaks, and nothing else (no page numbers).
    QStringList lette;
    for (const QString& riga : testo_pdf(file).split(QRegularExpression("[\n\f]")))
        if (!riga.trimmed().isEmpty())
            lette << riga.trimmed();
    QCOMPARE(lette, righe);
}

void tst_stampa::file_esistenti_non_sovrascritti()
{
    const QDir dir(cartella_.path());
    for (const QString& nome : QStringList{"riepilogo.pdf", "riepilogo_2.pdf"}) {
        QFile f(dir.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(nome.toUtf8());
    }
    const QTextDocument documento(righe_riepilogo.join('\n'));
    const esito_stampa esito = stampa_documento(documento, destinazione_pdf(dir.path(), "riepilogo"));
    QVERIFY2(esito.riuscita, qPrintable(esito.messaggio));
    QVERIFY(esito.messaggio.endsWith(QDir::toNativeSeparators(dir.filePath("riepilogo_3.pdf"))));
    QCOMPARE(contenuto(dir.filePath("riepilogo.pdf")), QString("riepilogo.pdf"));
    QCOMPARE(contenuto(dir.filePath("riepilogo_2.pdf")), QString("riepilogo_2.pdf"));
    QVERIFY(testo_pdf(dir.filePath("riepilogo_3.pdf")).contains("tempo max"));
}

void tst_stampa::cartella_impossibile_non_crea_nulla()
{
    // A folder below a plain file cannot be made, not even by root.
    const QString ostacolo = QDir(cartella_.path()).filePath("ostacolo");
    QFile f(ostacolo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString cartella = ostacolo + "/pdf";
    const esito_stampa esito =
        stampa_documento(QTextDocument("niente"), destinazione_pdf(cartella, "riepilogo"));
    QVERIFY(!esito.riuscita);
    QVERIFY2(esito.messaggio.contains(cartella), qPrintable(esito.messaggio));
    QCOMPARE(QDir(cartella_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{"ostacolo"});
}

void tst_stampa::pittura_fallita_toglie_il_pdf()
{
    const destinazione_stampa d = destinazione_pdf(cartella_.path(), "grafico");
    QVERIFY(QFileInfo::exists(d.file_pdf));
    QPrinter stampante;
    imposta_stampante(stampante, d);
    const esito_stampa esito = concludi_stampa(stampante, d, false);
    QVERIFY(!esito.riuscita);
    QVERIFY2(esito.messaggio.contains(QDir::toNativeSeparators(d.file_pdf)),
             qPrintable(esito.messaggio));
    QVERIFY(!QFileInfo::exists(d.file_pdf));
}

// The reserved name stays empty while the printer writes a temporary beside
// it, which takes the name once complete.
void tst_stampa::la_stampante_scrive_un_provvisorio()
{
    const QDir dir(cartella_.path());
    const destinazione_stampa d = destinazione_pdf(dir.path(), "grafico");
    QPrinter stampante;
    imposta_stampante(stampante, d);
    QCOMPARE(stampante.outputFileName(), d.provvisorio);
    QCOMPARE(QFileInfo(d.provvisorio).absolutePath(), dir.absolutePath());
    QVERIFY2(QFileInfo(d.provvisorio).fileName().startsWith(".ondalia-"), qPrintable(d.provvisorio));

    QTextDocument documento(righe_riepilogo.join('\n'));
    QPainter pittore;
    QVERIFY(pittore.begin(&stampante));
    documento.drawContents(&pittore);
    QVERIFY(pittore.end());
    QCOMPARE(QFileInfo(d.file_pdf).size(), 0);
    const esito_stampa esito = concludi_stampa(stampante, d, true);
    QVERIFY2(esito.riuscita, qPrintable(esito.messaggio));
    QVERIFY(testo_pdf(d.file_pdf).contains("tempo max"));
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"grafico.pdf"});
}

// A PDF that does not fit on the disk is no success, and leaves nothing behind.
void tst_stampa::disco_pieno_nessun_pdf_rotto()
{
    const QString piccola = QDir(cartella_.path()).filePath("piccola");
    {
        const disco_piccolo disco(piccola.toStdString(), 0);
        if (!disco.montato())
            QSKIP("un tmpfs si monta solo da root");
        disco.riempi(4096);
        QStringList righe;
        for (int i = 1; i <= 400; ++i)
            righe << QStringLiteral("riga %1 del riepilogo da stampare").arg(i);
        const destinazione_stampa d = destinazione_pdf(piccola, "riepilogo");
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        const esito_stampa esito = stampa_documento(QTextDocument(righe.join('\n')), d);
        QVERIFY(!esito.riuscita);
        QCOMPARE(esito.messaggio, QStringLiteral("Impossibile scrivere \"%1\": %2. Il documento non è stato salvato.")
                                      .arg(d.file_pdf, QString::fromStdString(testo_errore_sistema(ENOSPC))));
        QCOMPARE(QDir(piccola).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"riempitivo"});
    }
    QVERIFY(QDir(cartella_.path()).rmdir("piccola"));
}

QTEST_MAIN(tst_stampa)
#include "tst_stampa.moc"
