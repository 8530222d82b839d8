#include "finestre/esporta_csv.h"

#include "qt_comune/scrittura_sicura.h"

#include <QFile>

QString scrivi_file_sicuro(const QString& percorso, const QByteArray& testo)
{
    try {
        scrivi_testo_sicuro(QFile::encodeName(percorso).toStdString(),
                            std::string_view(testo.constData(), static_cast<std::size_t>(testo.size())));
        return {};
    } catch (const errore_scrittura& e) {
        // The line the command line prints, as a sentence of the window's box.
        QString messaggio = QString::fromUtf8(e.what());
        messaggio[0] = messaggio[0].toUpper();
        return messaggio.endsWith('.') ? messaggio : messaggio + '.';
    }
}
