#include "qt_comune/avvisi.h"

#include <QMessageBox>

namespace {

registro_avvisi& registro()
{
    static registro_avvisi attuale;
    return attuale;
}

registro_dettagli& registro_del_dettaglio()
{
    static registro_dettagli attuale;
    return attuale;
}

void mostra(QWidget* padre, tipo_avviso tipo, const QString& testo, const QString& dettaglio = {})
{
    if (registro()) {
        registro()(tipo, testo);
        if (!dettaglio.isEmpty() && registro_del_dettaglio())
            registro_del_dettaglio()(dettaglio);
        return;
    }
    QMessageBox box(tipo == tipo_avviso::errore ? QMessageBox::Critical : QMessageBox::NoIcon,
                    tipo == tipo_avviso::errore ? QStringLiteral("Errore") : QStringLiteral("ondalia"),
                    testo, QMessageBox::Ok, padre);
    box.setInformativeText(dettaglio);
    box.exec();
}

} // namespace

void mostra_avviso(QWidget* padre, const QString& testo) { mostra(padre, tipo_avviso::messaggio, testo); }

void mostra_avviso_con_dettaglio(QWidget* padre, const QString& testo, const QString& dettaglio)
{
    mostra(padre, tipo_avviso::messaggio, testo, dettaglio);
}

void mostra_errore(QWidget* padre, const QString& testo) { mostra(padre, tipo_avviso::errore, testo); }

void imposta_registro_avvisi(registro_avvisi nuovo) { registro() = std::move(nuovo); }

void imposta_registro_dettagli(registro_dettagli nuovo) { registro_del_dettaglio() = std::move(nuovo); }
