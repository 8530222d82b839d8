#pragma once
#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;
class scrittura_sicura;

// Where a printed document goes: the system's default printer or, when there
// is none, a new PDF file.
struct destinazione_stampa {
    QString stampante;  // printer name; empty when the document goes to file_pdf
    QString file_pdf;   // created empty to hold its name, so nothing else takes it
    QString errore;     // why there is no destination; empty when there is one
    // Of a file_pdf from destinazione_pdf: the printer writes the temporary
    // `provvisorio` beside it, which takes file_pdf's place in concludi_stampa
    // once checked complete. Empty: the printer writes file_pdf itself.
    std::shared_ptr<scrittura_sicura> scrittura;
    QString provvisorio;
};

// Folder of the PDF files: $ONDALIA_PDF when set, else the user's documents folder.
QString cartella_pdf();

// The default printer, else destinazione_pdf(cartella_pdf(), nome_base).
destinazione_stampa scegli_destinazione(const QString& nome_base);

// A new file "nome_base.pdf", else "nome_base_2.pdf", "nome_base_3.pdf", ... in
// cartella, which is made when missing; an existing file is never taken. The
// PDF is first written to a temporary beside it.
destinazione_stampa destinazione_pdf(const QString& cartella, const QString& nome_base);

// Points the printer at the destination (the temporary of a PDF file); the
// document's title is empty.
void imposta_stampante(QPrinter& stampante, const destinazione_stampa& destinazione);

// The same, with the 600 dots per inch of printed graph pages.
void prepara_stampante_grafico(QPrinter& stampante, const destinazione_stampa& destinazione);

struct esito_stampa {
    bool riuscita = false;
    QString messaggio;  // what the user is told; empty after a good job on a printer
};

// To call once the job has ended: judges it and says what to tell the user.
// `pittura_riuscita` is false when the painter could not begin or end. A
// complete PDF takes its name; one that was not written whole (a full disk)
// is removed, and so is the name it held.
esito_stampa concludi_stampa(const QPrinter& stampante, const destinazione_stampa& destinazione,
                             bool pittura_riuscita);

// Prints the document as one job on scegli_destinazione(nome_base), paginated to
// the page within margins of 20 mm, without page numbers.
esito_stampa stampa_documento(const QTextDocument& documento, const QString& nome_base);

// The same on a destination already chosen.
esito_stampa stampa_documento(const QTextDocument& documento,
                              const destinazione_stampa& destinazione);
