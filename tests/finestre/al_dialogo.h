#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>

// Runs `azione` on the modal dialog of type D that the next command opens; any
// other modal window is closed, so the command comes back.
template <typename D, typename F>
void al_dialogo(F azione)
{
    QTimer::singleShot(0, [azione] {
        QWidget* modale = QApplication::activeModalWidget();
        if (auto* dialogo = qobject_cast<D*>(modale))
            azione(dialogo);
        else if (modale)
            modale->close();
    });
}
