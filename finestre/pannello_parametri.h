#pragma once
#include "core/sessione.h"

#include <QDialog>
#include <string>

class QPlainTextEdit;

// The table `ondalia parametri` prints, of the session's record as processed (with the
// default threshold of the bracketed duration); or why there is none, in one line.
std::string testo_parametri_sessione(const sessione& s);

// "Parametri del moto": that table, in a fixed-width font, for the window's record.
class finestra_parametri_moto : public QDialog {
    Q_OBJECT
public:
    explicit finestra_parametri_moto(const sessione& s, QWidget* padre = nullptr);

    QPlainTextEdit* testo;
};
