#include "finestre/Grafaria.h"
#include "qt_comune/avvisi.h"
#include "plot/errori.h"
#include "riga_comando/riga_comando.h"
#include "finestre/unit_ondalia.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (argc > 1)
        return esegui_riga_comando(argc, argv);
    QApplication applicazione(argc, argv);
    applicazione.setApplicationName(QStringLiteral("ondalia"));
    ::mostra_messaggio = [](const std::string& testo) { mostra_avviso(nullptr, QString::fromStdString(testo)); };
    // Created first, the main window is the one whose closing ends the program.
    ondalia = new Tondalia;
    Form8 = new TForm8(ondalia);
    ondalia->show();
    ondalia->activateWindow();
    const int esito = applicazione.exec();
    delete ondalia;
    return esito;
}
