#include "qt_comune/avvisi.h"

#include <QMessageBox>

namespace {

registro_avvisi& registro()
{
    static registro_avvisi attuale;
    return attuale;
}

void mostra(QWidget* padre, tipo_avviso tipo, const QString& testo)
{
    if (registro()) {
        registro()(tipo, testo);
        return;
    }
    QMessageBox box(tipo == tipo_avviso::errore ? QMessageBox::Critical : QMessageBox::NoIcon,
                    tipo == tipo_avviso::errore ? QStringLiteral("Errore") : QStringLiteral("ondalia"),
                    testo, QMessageBox::Ok, padre);
    box.exec();
}

} // namespace

void mostra_avviso(QWidget* padre, const QString& testo) { mostra(padre, tipo_avviso::messaggio, testo); }

void mostra_errore(QWidget* padre, const QString& testo) { mostra(padre, tipo_avviso::errore, testo); }

void imposta_registro_avvisi(registro_avvisi nuovo) { registro() = std::move(nuovo); }
