#pragma once
#include "finestre/impostazioni_calcolo.h"

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "Impostazioni": the integration scheme, the initial state and the free-vibration
// record, on a first tab "Calcolo"; the spectrum's dampings, longest period and
// code spectrum on a second tab "Spettro", whose last line shows the site's
// values or why there are none; the record's processing on a third tab
// "Elaborazione"; the spring, its strength and hardening, and the constant-ductility
// spectrum's targets and q on a fourth tab "Legame". The national grid is read
// from cartella_reticolo.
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

    QComboBox* linea_base;  // none, then orders 0-3
    QLineEdit* rastremazione;
    QComboBox* filtro;      // none, band-pass, high-pass, low-pass
    QSpinBox* ordine;
    QLineEdit* passa_alto;
    QLineEdit* passa_basso;
    QCheckBox* causale;
    QCheckBox* togli_deriva;
    QPushButton* come_archivio;
    QLabel* riga_elaborazione;

    // The corners [Hz] the loaded record's header states, for "come l'archivio".
    std::optional<std::pair<double, double>> angoli_dichiarati;
    // Called by accept() with the tab's choice, last: applies it and returns "" or, having
    // changed nothing, why it is refused. None: the choice is only kept.
    std::function<std::string(const scelte_elaborazione&)> applica_elaborazione;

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
    QWidget* crea_scheda_elaborazione();
    void mostra_elaborazione(const scelte_elaborazione& e);
    // The tab's fields as a choice; none, with `messaggio` naming the field, when one is not a number.
    std::optional<scelte_elaborazione> leggi_scheda_elaborazione(QString& messaggio) const;
    void aggiorna_scheda_elaborazione();
    void scegli_come_archivio();
    // Shows the tab with `messaggio` on its last line and in a box.
    void rifiuta_elaborazione(const QString& messaggio);
    void aggiorna_scheda_legame();
    // The tab's spring and constant-ductility choices; none, with `messaggio`, for a refused field.
    std::optional<std::pair<scelta_legame, scelte_duttilita>> leggi_scheda_legame(QString& messaggio) const;

    impostazioni_calcolo valori_;
    std::filesystem::path cartella_reticolo_;
};
