#pragma once
#include <QWidget>
#include <filesystem>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTextEdit;

// The main window: parameter grid, time-table and summary panes, the six
// commands, the list of recordings, the graph choice and the oscillator picture.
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

    // Where the recordings are looked for; the executable's folder.
    std::filesystem::path cartella_programma;

    // Set-up, run once at the first activation.
    void inizia();

    // "Calcola" once a record is loaded: parameters, computation, panes.
    void calcola_moto();

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void RadioGroup1Click(int indice);
    void vai_scelta();

protected:
    bool event(QEvent* evento) override;

private:
    void crea_controlli();
    void disponi_griglia(int W, int H);
    void disponi_area_sotto_griglia(int W, int H);
    void disponi_pulsanti(int W, int H);
    bool carica_immagine();
    void carica_accelerogramma();
    QString percorso_dati(const char* fisso) const;
    bool leggi(const QString& percorso);
    void carica_guida();
    int sotto_la_griglia() const;

    bool iniziato_ = false;
};

extern Tondalia* ondalia;
