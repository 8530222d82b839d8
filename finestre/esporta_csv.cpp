#include "finestre/esporta_csv.h"

#include <QSaveFile>

QString scrivi_file_sicuro(const QString& percorso, const QByteArray& testo)
{
    QSaveFile file(percorso);
    const bool scritto = file.open(QIODevice::WriteOnly) && file.write(testo) == testo.size() && file.commit();
    if (scritto)
        return {};
    return QStringLiteral("Impossibile scrivere il file \"%1\": %2.").arg(percorso, file.errorString());
}
