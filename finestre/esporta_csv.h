#pragma once
#include <QByteArray>
#include <QString>

// Writes `testo` to `percorso` through a temporary file in the same folder that
// is renamed at the end, so a failure leaves a file already there as it was.
// Empty on success, else one Italian line naming the file.
QString scrivi_file_sicuro(const QString& percorso, const QByteArray& testo);
