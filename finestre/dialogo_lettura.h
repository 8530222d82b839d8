#pragma once
#include "core/formati.h"
#include "core/registrazione.h"

#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

// "Come leggere il file": the reading options the command line takes as --unita,
// --passo and --canale, asked only for what the file does not state (the unit of
// plain text, the step of one column without "npts dt", the channel of a file of
// several). What the file does state is shown on a line of its own.
class dialogo_lettura : public QDialog {
    Q_OBJECT
public:
    dialogo_lettura(const std::string& nome_file, const da_chiedere& chiesto, QWidget* padre = nullptr);

    // The options chosen; the step is 0 while its field is not a positive number.
    opzioni_lettura opzioni() const;

    // Each is null when the file states it.
    QComboBox* unita = nullptr;
    QLineEdit* passo = nullptr;
    QComboBox* canale = nullptr;
    QLabel* dal_file;  // what the file states
    QLabel* errore;    // why "OK" was refused; hidden until then

public slots:
    void accept() override;
};

// The options to read the file at `percorso` with: {} at once when the file states
// everything (or cannot be read: reading it says why), else what the dialog asks;
// none when the user gives up.
std::optional<opzioni_lettura> chiedi_opzioni_lettura(const std::string& percorso, QWidget* padre);
