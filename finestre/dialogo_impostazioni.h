#pragma once
#include "finestre/impostazioni_calcolo.h"

#include <QDialog>
#include <filesystem>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Impostazioni": the integration scheme, the initial state and the free-vibration
// record, on a first tab "Calcolo"; the spectrum's dampings, longest period and
// code spectrum on a second tab "Spettro", whose last line shows the site's
// values or why there are none; the spring, its strength and hardening, and the
// constant-ductility spectrum's targets and q on a third tab "Legame". The national
// grid is read from cartella_reticolo.
class finestra_impostazioni : public QDialog {
    Q_OBJECT
public:
    explicit finestra_impostazioni(const impostazioni_calcolo& attuali, QWidget* padre = nullptr,
                                   std::filesystem::path cartella_reticolo = {});

    QTabWidget* schede;
    QComboBox* schema;
    QLineEdit* y0;
    QLineEdit* v0;
    QLineEdit* durata;
    QLineEdit* passo;
    QPushButton* moto_libero;

    QLineEdit* smorzamenti;
    QLineEdit* periodo_massimo;
    QComboBox* norma;
    QComboBox* modo_sito;  // typed parameters or coordinates
    QLineEdit* ag;
    QLineEdit* f0;
    QLineEdit* tc_stella;
    QLineEdit* latitudine;
    QLineEdit* longitudine;
    QLineEdit* periodo_ritorno;
    QComboBox* sottosuolo;
    QComboBox* topografia;
    QLineEdit* quota_relativa;
    QLabel* riga_norma;
    QCheckBox* solo_campioni;

    QComboBox* legame_molla;
    QComboBox* resistenza;  // F_y, u_y or R, in the order of resistenza_data
    QLineEdit* valore_resistenza;
    QLineEdit* incrudimento;
    QLineEdit* duttilita;
    QLineEdit* fattore_q;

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
    QWidget* crea_scheda_spettro();
    QWidget* crea_scheda_legame();
    void chiedi_moto_libero();
    // The tab's fields as settings; none, with `messaggio` naming the field, when one is not a number.
    std::optional<impostazioni_spettro> leggi_scheda_spettro(QString& messaggio) const;
    void aggiorna_scheda_spettro();
    void aggiorna_scheda_legame();
    // The tab's spring and spectrum choices into valori_; false, with `messaggio`, for a refused field.
    bool leggi_scheda_legame(QString& messaggio);

    impostazioni_calcolo valori_;
    std::filesystem::path cartella_reticolo_;
};
