#pragma once
#include <QByteArray>
#include <QString>

// Writes `testo` to `percorso` by the program's safe writing (qt_comune), so a
// failure leaves a file already there as it was. Empty on success, else one
// Italian line naming the file and the reason.
QString scrivi_file_sicuro(const QString& percorso, const QByteArray& testo);
