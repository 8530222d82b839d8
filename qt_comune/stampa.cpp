#include "qt_comune/stampa.h"

#include "core/lettura_file.h"
#include "qt_comune/scrittura_sicura.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextDocument>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Enough names for any folder a student fills by hand.
constexpr int tentativi_nome = 10000;

QString nome_pdf(const QString& nome_base, int numero)
{
    return numero == 1 ? nome_base + ".pdf" : QStringLiteral("%1_%2.pdf").arg(nome_base).arg(numero);
}

destinazione_stampa senza_destinazione(const QString& errore)
{
    destinazione_stampa d;
    d.errore = errore;
    return d;
}

bool file_scritto(const QString& percorso) { return QFileInfo(percorso).size() > 0; }

// The line of a failed write as a sentence of a message box.
QString frase(const errore_scrittura& e)
{
    QString testo = QString::fromStdString(e.what());
    testo[0] = testo[0].toUpper();
    return testo + '.';
}

// The name just reserved, and the temporary beside it that the printer writes.
destinazione_stampa con_provvisorio(const QString& percorso)
{
    destinazione_stampa d;
    d.file_pdf = percorso;
    d.scrittura = std::make_shared<scrittura_sicura>();
    try {
        d.provvisorio =
            QFile::decodeName(d.scrittura->prepara(QFile::encodeName(percorso).toStdString(), genere_file::pdf).c_str());
    } catch (const errore_scrittura& e) {
        QFile::remove(percorso);
        return senza_destinazione(frase(e));
    }
    return d;
}

// Puts a complete PDF in place; empty when it is, else why not. The
// temporary is gone afterwards either way.
QString metti_al_posto(const destinazione_stampa& destinazione, bool riuscita)
{
    QString perche;
    try {
        // Also after a failed job: a full disk is the likely reason.
        destinazione.scrittura->verifica(QFile::encodeName(destinazione.provvisorio).toStdString());
        if (riuscita)
            destinazione.scrittura->conferma();
    } catch (const errore_scrittura& e) {
        perche = frase(e);
    }
    destinazione.scrittura->annulla();
    return perche;
}

void dipingi_pagina(QPainter& pittore, const QTextDocument& documento, const QRectF& vista)
{
    QAbstractTextDocumentLayout::PaintContext contesto;
    contesto.clip = vista;
    contesto.palette.setColor(QPalette::Text, Qt::black);
    pittore.save();
    pittore.translate(0, -vista.top());
    pittore.setClipRect(vista);
    documento.documentLayout()->draw(&pittore, contesto);
    pittore.restore();
}

// Lays a copy of the text out on the printer's page and paints it page by page,
// black on white and without page numbers, as a rich-text pane prints itself.
bool stampa_pagine(const QTextDocument& documento, QPrinter& stampante)
{
    const std::unique_ptr<QTextDocument> copia(documento.clone());
    copia->documentLayout()->setPaintDevice(&stampante);
    const QSizeF pagina = stampante.pageRect(QPrinter::DevicePixel).size();
    copia->setPageSize(pagina);
    QPainter pittore;
    if (!pittore.begin(&stampante))
        return false;
    bool riuscita = true;
    for (int n = 0; riuscita && n < copia->pageCount(); ++n) {
        riuscita = n == 0 || stampante.newPage();
        if (riuscita)
            dipingi_pagina(pittore, *copia, QRectF(QPointF(0, n * pagina.height()), pagina));
    }
    return pittore.end() && riuscita;
}

} // namespace

QString cartella_pdf()
{
    const QString da_ambiente = qEnvironmentVariable("ONDALIA_PDF");
    if (!da_ambiente.isEmpty())
        return da_ambiente;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

destinazione_stampa scegli_destinazione(const QString& nome_base)
{
    const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
    if (predefinita.isNull())
        return destinazione_pdf(cartella_pdf(), nome_base);
    destinazione_stampa d;
    d.stampante = predefinita.printerName();
    return d;
}

destinazione_stampa destinazione_pdf(const QString& cartella, const QString& nome_base)
{
    const QDir dir(cartella);
    if (cartella.isEmpty() || !dir.mkpath(QStringLiteral(".")))
        return senza_destinazione(
            QStringLiteral("Impossibile creare la cartella \"%1\" per il file PDF.").arg(cartella));
    for (int numero = 1; numero <= tentativi_nome; ++numero) {
        const QString percorso = dir.absoluteFilePath(nome_pdf(nome_base, numero));
        if (QFileInfo::exists(percorso))
            continue;
        // O_EXCL: of two programs racing for one name, only one gets it.
        const int descrittore =
            ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descrittore >= 0) {
            ::close(descrittore);
            return con_provvisorio(percorso);
        }
        if (const int numero = errno; numero != EEXIST)
            return senza_destinazione(QStringLiteral("Impossibile creare il file PDF \"%1\": %2.")
                                          .arg(percorso, QString::fromStdString(testo_errore_sistema(numero))));
    }
    return senza_destinazione(
        QStringLiteral("Nella cartella \"%1\" non c'è un nome libero per il file PDF.").arg(cartella));
}

void imposta_stampante(QPrinter& stampante, const destinazione_stampa& destinazione)
{
    if (destinazione.file_pdf.isEmpty()) {
        stampante.setPrinterName(destinazione.stampante);
    } else {
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(destinazione.provvisorio.isEmpty() ? destinazione.file_pdf
                                                                       : destinazione.provvisorio);
    }
    stampante.setDocName(QString());
}

void prepara_stampante_grafico(QPrinter& stampante, const destinazione_stampa& destinazione)
{
    imposta_stampante(stampante, destinazione);
    stampante.setResolution(600);
}

esito_stampa concludi_stampa(const QPrinter& stampante, const destinazione_stampa& destinazione,
                             bool pittura_riuscita)
{
    const bool stato_buono = stampante.printerState() != QPrinter::Error &&
                             stampante.printerState() != QPrinter::Aborted;
    const bool riuscita = pittura_riuscita && stato_buono;
    if (destinazione.file_pdf.isEmpty()) {
        if (riuscita)
            return {true, QString()};
        return {false, QStringLiteral("Errore di stampa sulla stampante \"%1\": il documento non "
                                      "è stato stampato.")
                           .arg(destinazione.stampante)};
    }
    const QString perche = destinazione.scrittura ? metti_al_posto(destinazione, riuscita) : QString();
    if (riuscita && perche.isEmpty() && file_scritto(destinazione.file_pdf))
        return {true, QStringLiteral("Nessuna stampante disponibile: il documento è stato "
                                     "salvato nel file\n%1")
                          .arg(QDir::toNativeSeparators(destinazione.file_pdf))};
    QFile::remove(destinazione.file_pdf);
    if (!perche.isEmpty())
        return {false, perche + QStringLiteral(" Il documento non è stato salvato.")};
    return {false, QStringLiteral("Errore nella scrittura del file PDF \"%1\": il documento non "
                                  "è stato salvato.")
                       .arg(QDir::toNativeSeparators(destinazione.file_pdf))};
}

esito_stampa stampa_documento(const QTextDocument& documento, const QString& nome_base)
{
    return stampa_documento(documento, scegli_destinazione(nome_base));
}

esito_stampa stampa_documento(const QTextDocument& documento,
                              const destinazione_stampa& destinazione)
{
    if (!destinazione.errore.isEmpty())
        return {false, destinazione.errore};
    QPrinter stampante(QPrinter::HighResolution);
    imposta_stampante(stampante, destinazione);
    stampante.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    const bool riuscita = stampa_pagine(documento, stampante);
    return concludi_stampa(stampante, destinazione, riuscita);
}
