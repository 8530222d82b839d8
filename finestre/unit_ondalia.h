#pragma once
#include "core/calcolo.h"
#include "core/calcolo_telaio.h"
#include "core/file_sessione.h"
#include "core/sessione.h"
#include "finestre/impostazioni_calcolo.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTextEdit;
class pannello_animazione;

// The main window: parameter grid, time-table and summary panes, the nine
// commands, the list of recordings, the graph choice and the oscillator picture;
// under the time table what was read, under the summary the stability panel.
class Tondalia : public QWidget {
    Q_OBJECT
public:
    explicit Tondalia(QWidget* padre = nullptr);

    QLabel* Image1;
    QTableWidget* StringGrid1;
    QPushButton* BitBtn1;  // "Calcola"
    QPushButton* BitBtn2;  // "Uscita"
    QPushButton* BitBtn3;  // "accelerogramma"
    QPushButton* BitBtn4;  // "Grafici"
    QPushButton* BitBtn5;  // "Stampa risultati"
    QPushButton* BitBtn6;  // "Informazioni"
    QTextEdit* RichEdit1;  // time table
    QTextEdit* RichEdit2;  // summary
    QGroupBox* RadioGroup1;
    QButtonGroup* scelta_grafico;
    QListWidget* ListBox1;
    QPushButton* pulsante_apri;          // "apri file…"
    QPushButton* pulsante_csv;           // "Esporta CSV"
    QPushButton* pulsante_impostazioni;  // "Impostazioni"
    QLabel* etichetta_registrazione;     // what was read
    QLabel* pannello_stabilita;          // period, damping and the step against the limit
    QPushButton* pulsante_anima;         // "anima": the oscillator moving
    QPushButton* pulsante_parametri;     // "Parametri del moto" of the record as processed
    QPushButton* pulsante_rapporto;      // "Stampa rapporto…": record, parameters, summary, graphs
    pannello_animazione* animazione = nullptr;  // in its own window, made at the first "anima"
    QPushButton* pulsante_sessione = nullptr;   // "sessione": open, save, the recent ones
    // A session file to open once the window is set up (ondalia --sessione FILE).
    QString sessione_iniziale;
    // A record to read once the window is set up (ondalia FILE: the desktop entry).
    QString registrazione_iniziale;

    // The scheme and initial state of "Calcola", chosen in "Impostazioni".
    impostazioni_calcolo impostazioni;

    // Where the recordings are looked for; the executable's folder.
    std::filesystem::path cartella_programma;

    // How long work runs, in ms, before its progress and "Annulla" show.
    int attesa_avanzamento = 300;

    // The window's session: the record, the choices and what was computed.
    const sessione& sessione_finestra() const { return sessione_; }

    // Set-up, run once at the first activation.
    void inizia();

    // Makes r the session's record, as a file read would.
    void carica(registrazione r);

    // "Calcola" once a record is loaded: parameters, computation, panes.
    void calcola_moto();
    // The session as a file keeps it: the record, the grid's values, the settings.
    contenuto_sessione contenuto_finestra() const;
    // Opens a session file over what is on the screen and computes it; what the
    // file could not give stays as it was and is said in one line.
    void apri_sessione_da(const QString& file);
    // The record (or free vibration) of a session with its processing; the refusal of the
    // reader or of the processing, or "" when it loaded. A refused one leaves the record
    // loaded before. Without a record, the processing is applied to the one loaded.
    std::string carica_registrazione_di(const contenuto_sessione& c);
    // Makes `e` the processing of every record, the loaded one processed again; "" or,
    // having changed nothing, why it is refused.
    std::string applica_elaborazione(const scelte_elaborazione& e);
    // From now on the settings of "Impostazioni" are those saved at the last run, and
    // each one accepted is saved for the next (QSettings "ondalia"/"ondalia"); the
    // processing of the records is not among them.
    void ricorda_impostazioni();

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void RadioGroup1Click(int indice);
    void vai_scelta();
    void apri_file();
    void esporta_csv();
    void apri_impostazioni();
    // Shows the last computation moving, in the animation's window.
    void apri_animazione();
    void salva_sessione();
    void apri_sessione();
    // The graph window's sliders moved: k and c into the grid, the response and
    // the page on view computed again at once; the panes when the window closes.
    void parametri_dai_cursori(double rigidezza, double viscosa);
    // The ground-motion parameters of the record as processed.
    void apri_parametri_moto();
    // The report of the last computation, on the printer or in a PDF file.
    void apri_rapporto();
    // Ctrl+T: the shear frame, under the loaded record.
    void apri_telaio();
    // Loads the free vibration of `durata` s sampled every `passo` s as the record.
    void carica_moto_libero(double durata, double passo);
    void aggiorna_pannello();

protected:
    bool event(QEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void crea_controlli();
    void salva_impostazioni() const;
    void crea_controlli_aggiunti();
    void crea_menu_sessione();
    void disponi_griglia(int W, int H);
    void disponi_area_sotto_griglia(int W, int H);
    void disponi_pulsanti(int W, int H);
    void disponi_terza_riga(int W, int H);
    void disponi_righe_informative();
    void registrazione_cambiata();
    bool carica_immagine();
    void carica_accelerogramma();
    QString percorso_dati(const char* fisso) const;
    bool leggi(const QString& percorso, const opzioni_lettura& opzioni = {});
    void carica_guida();
    int sotto_la_griglia() const;
    // Grafaria's drawing and pages for the choice's item `indice`; false, after
    // telling the user why, when there is nothing to draw.
    bool prepara_grafico(int indice);
    // Runs lavoro with a progress bar and "Annulla"; false when given up or refused (told).
    bool con_avanzamento(const QString& testo, const std::function<void(const ascolto_avanzamento&)>& lavoro);
    // The session's spectrum and code spectrum for its page, from the settings;
    // false, after telling the user why, when the record has no spectrum.
    bool prepara_spettro();
    // The session's constant-ductility spectrum and code spectrum for its pages, from the
    // settings; false, after telling the user why, when the record has none.
    bool prepara_duttilita();
    // The settings' code spectrum into the session; a message when it cannot be had.
    void imposta_norma_disegnata();
    // The settings' horizontal code spectrum for the frame's dialog; none when
    // they choose none or it cannot be computed.
    std::optional<spettro_telaio> norma_per_telaio() const;

    // The session's step, for the panel; 0 without a record.
    double passo_caricato() const;
    // The grid's m, k, c with the settings' scheme and initial state; none
    // when the grid holds a value "Calcola" refuses, `messaggio` saying why.
    std::optional<parametri> parametri_griglia(std::string& messaggio) const;
    // The response goes when the grid or the settings change what it depends on.
    void parametri_cambiati();

    // The graph window's sliders at the session's oscillator, wired to it.
    void prepara_cursori();
    bool iniziato_ = false;
    bool pannelli_da_rifare_ = false;
    bool ricorda_impostazioni_ = false;
    sessione sessione_;
};

extern Tondalia* ondalia;

// The session files opened or saved last, the latest first, as absolute paths.
QStringList sessioni_recenti();
