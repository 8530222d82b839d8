#pragma once
#include "core/registrazione.h"
#include "core/telaio.h"
#include "core/telaio_spettro.h"
#include "core/telaio_storia.h"

#include <QDialog>
#include <QImage>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;

// "Telaio": the storeys of a shear frame typed in a table (mass, storey
// stiffness), its damping, and what "Calcola" makes of it: the modes, and under
// the record loaded in the main window the time history by modal superposition
// beside the response-spectrum analysis from the record's spectrum; the results
// as text, the graphs as pages. A frame that cannot be computed says why in one
// line and leaves the last results as they were.
class finestra_telaio : public QDialog {
    Q_OBJECT
public:
    explicit finestra_telaio(std::optional<registrazione> dati, QWidget* padre = nullptr);

    QSpinBox* piani;
    QTableWidget* tabella;      // row i: floor i + 1; columns mass [kg], stiffness [N/m]
    QLineEdit* smorzamento;     // per cent, every mode
    QComboBox* combinazione;    // SRSS, CQC
    QPushButton* calcola;
    QLabel* riga_errore;
    QTextEdit* risultati;
    QComboBox* grafico;         // forme modali, inviluppi, taglio alla base
    QSpinBox* pagina;
    QLabel* immagine;

public slots:
    void calcola_telaio();
    void disegna();

private:
    void cambia_piani(int n);
    std::size_t pagine() const;

    std::optional<registrazione> dati_;
    std::optional<modi_telaio> modi_;
    std::optional<storia_telaio> storia_;
    std::optional<risposta_spettrale> spettrale_;
};
