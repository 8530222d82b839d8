#pragma once
#include "finestre/impostazioni_calcolo.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Impostazioni": the integration scheme, the initial state and the free-vibration
// record, on a first tab "Calcolo". More tabs can be added to `schede`.
class finestra_impostazioni : public QDialog {
    Q_OBJECT
public:
    explicit finestra_impostazioni(const impostazioni_calcolo& attuali, QWidget* padre = nullptr);

    QTabWidget* schede;
    QComboBox* schema;
    QLineEdit* y0;
    QLineEdit* v0;
    QLineEdit* durata;
    QLineEdit* passo;
    QPushButton* moto_libero;

    // The fields as accepted by the last accept(); the starting values until then.
    const impostazioni_calcolo& valori() const { return valori_; }

public slots:
    // Refuses a field that is not a number, naming it, and stays open.
    void accept() override;

signals:
    // "moto libero" with a duration and a step that are numbers.
    void chiesto_moto_libero(double durata, double passo);

private:
    QWidget* crea_scheda_calcolo();
    void chiedi_moto_libero();

    impostazioni_calcolo valori_;
};
