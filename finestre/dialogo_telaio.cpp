#include "finestre/dialogo_telaio.h"

#include "core/calcolo.h"
#include "core/formato.h"
#include "grafici/grafici.h"
#include "grafici/grafico_telaio.h"
#include "plot/errori.h"
#include "plot/qt/pagina_grafico.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A school building of three storeys, as a first example.
constexpr double masse_iniziali[] = {2.0e5, 2.0e5, 1.5e5};
constexpr double rigidezze_iniziali[] = {3.0e8, 2.5e8, 2.0e8};

// The cell as the main grid reads its cells; the message names floor and quantity.
double cella(const QTableWidget* t, int riga, int colonna, const char* che_cosa)
{
    const QTableWidgetItem* voce = t->item(riga, colonna);
    std::string messaggio;
    const std::string di_cosa = std::string(che_cosa) + " del piano " + std::to_string(riga + 1);
    const auto valore = leggi_valore(voce ? voce->text().toStdString() : std::string(), di_cosa, messaggio);
    if (!valore)
        throw errore_parametri(messaggio);
    return *valore;
}

std::string numero(double v, int decimali) { return formato_fisso(v, 0, decimali); }

std::string testo_modi(const modi_telaio& m)
{
    std::string testo = "MODI (forme con 1 in cima)\nmodo   T [s]   f [Hz]   Gamma   massa eff. [%]   cumulata [%]\n";
    for (std::size_t r = 0; r < m.modi.size(); ++r) {
        const modo_telaio& modo = m.modi[r];
        testo += formato_fisso(static_cast<double>(r + 1), 4, 0) + formato_fisso(modo.periodo, 9, 4) +
                 formato_fisso(modo.frequenza, 9, 3) + formato_fisso(modo.gamma, 9, 4) +
                 formato_fisso(100.0 * modo.massa_efficace / m.massa_totale, 14, 2) +
                 formato_fisso(massa_cumulata_percento(m, r + 1), 15, 2) + "\n";
    }
    return testo + "modi per l'85 % della massa (NTC 2018 §7.3.3.1): " + std::to_string(m.modi_per_85) + "\n";
}

std::string testo_confronto(const storia_telaio& s, const risposta_spettrale& p, const std::string& combinazione)
{
    std::string testo = "\nPICCHI: storia nel tempo / analisi con lo spettro della registrazione (" + combinazione +
                        ")\npiano   u [mm]            drift [mm]        taglio [kN]\n";
    for (std::size_t i = 0; i < s.piani; ++i)
        testo += formato_fisso(static_cast<double>(i + 1), 5, 0) + "   " +
                 numero(1000.0 * s.picchi_spostamento[i].valore, 3) + " / " + numero(1000.0 * p.spostamenti[i], 3) +
                 "   " + numero(1000.0 * s.picchi_drift[i].valore, 3) + " / " + numero(1000.0 * p.drift[i], 3) + "   " +
                 numero(s.picchi_taglio[i].valore / 1000.0, 1) + " / " + numero(p.tagli[i] / 1000.0, 1) + "\n";
    return testo;
}

} // namespace

finestra_telaio::finestra_telaio(std::optional<registrazione> dati, QWidget* padre)
    : QDialog(padre), dati_(std::move(dati))
{
    setWindowTitle(QStringLiteral("Telaio"));
    piani = new QSpinBox(this);
    piani->setRange(1, static_cast<int>(piani_al_piu));
    tabella = new QTableWidget(0, 2, this);
    tabella->setHorizontalHeaderLabels({QStringLiteral("massa [kg]"), QStringLiteral("rigidezza [N/m]")});
    tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    smorzamento = new QLineEdit(QStringLiteral("5"), this);
    combinazione = new QComboBox(this);
    combinazione->addItems({QStringLiteral("SRSS"), QStringLiteral("CQC")});
    calcola = new QPushButton(QStringLiteral("Calcola"), this);
    riga_errore = new QLabel(this);
    riga_errore->setStyleSheet(QStringLiteral("color: #b00000"));
    risultati = new QTextEdit(this);
    risultati->setReadOnly(true);
    risultati->setFontFamily(QStringLiteral("Courier New"));
    grafico = new QComboBox(this);
    grafico->addItems({QStringLiteral("forme modali"), QStringLiteral("inviluppi"), QStringLiteral("taglio alla base")});
    pagina = new QSpinBox(this);
    pagina->setPrefix(QStringLiteral("pagina "));
    immagine = new QLabel(this);
    immagine->setMinimumSize(480, 360);

    auto* dati_telaio = new QFormLayout;
    dati_telaio->addRow(QStringLiteral("piani"), piani);
    dati_telaio->addRow(QStringLiteral("smorzamento [%]"), smorzamento);
    dati_telaio->addRow(QStringLiteral("combinazione"), combinazione);
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(dati_telaio);
    sinistra->addWidget(tabella);
    sinistra->addWidget(calcola);
    sinistra->addWidget(riga_errore);
    sinistra->addWidget(risultati);
    auto* scelta = new QHBoxLayout;
    scelta->addWidget(grafico);
    scelta->addWidget(pagina);
    auto* destra = new QVBoxLayout;
    destra->addLayout(scelta);
    destra->addWidget(immagine, 1);
    auto* tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra, 1);
    tutto->addLayout(destra, 2);

    connect(piani, &QSpinBox::valueChanged, this, &finestra_telaio::cambia_piani);
    connect(calcola, &QPushButton::clicked, this, &finestra_telaio::calcola_telaio);
    connect(grafico, &QComboBox::currentIndexChanged, this, [this] {
        pagina->setValue(1);
        disegna();
    });
    connect(pagina, &QSpinBox::valueChanged, this, &finestra_telaio::disegna);

    piani->setValue(3);
    for (int i = 0; i < 3; ++i) {
        tabella->setItem(i, 0, new QTableWidgetItem(QString::number(masse_iniziali[i])));
        tabella->setItem(i, 1, new QTableWidgetItem(QString::number(rigidezze_iniziali[i])));
    }
}

void finestra_telaio::cambia_piani(int n) { tabella->setRowCount(n); }

void finestra_telaio::calcola_telaio()
{
    try {
        telaio t;
        for (int i = 0; i < tabella->rowCount(); ++i) {
            t.masse.push_back(cella(tabella, i, 0, "La massa"));
            t.rigidezze.push_back(cella(tabella, i, 1, "La rigidezza"));
        }
        std::string messaggio;
        const auto percento = leggi_valore(smorzamento->text().toStdString(), "dello smorzamento", messaggio);
        if (!percento)
            throw errore_parametri(messaggio);
        t.smorzamento = *percento / 100.0;
        const modi_telaio m = calcola_modi(t);
        std::optional<storia_telaio> s;
        std::optional<risposta_spettrale> p;
        const bool cqc = combinazione->currentIndex() == 1;
        if (dati_) {
            s = storia_modale(t, m, *dati_);
            p = analisi_spettrale(m, t, sd_della_registrazione(m, *dati_),
                                  cqc ? combinazione_modale::cqc : combinazione_modale::srss);
        }
        modi_ = m;
        storia_ = std::move(s);
        spettrale_ = std::move(p);
    } catch (const std::exception& e) {
        riga_errore->setText(QString::fromUtf8(e.what()));
        return;
    }
    riga_errore->clear();
    std::string testo = testo_modi(*modi_);
    if (storia_)
        testo += testo_confronto(*storia_, *spettrale_, combinazione->currentText().toStdString());
    else
        testo += "\nNessuna registrazione caricata: solo i modi.\n";
    risultati->setPlainText(QString::fromStdString(testo));
    pagina->setValue(1);
    disegna();
}

std::size_t finestra_telaio::pagine() const
{
    if (!modi_)
        return 0;
    switch (grafico->currentIndex()) {
    case 0:
        return pagine_modi(*modi_);
    case 1:
        return storia_ ? pagine_inviluppi : 0;
    default:
        return storia_ ? pagine_per(storia_->tempo.size()) : 0;
    }
}

void finestra_telaio::disegna()
{
    const std::size_t n = pagine();
    pagina->setRange(n == 0 ? 0 : 1, static_cast<int>(n));
    if (n == 0) {
        immagine->clear();
        return;
    }
    const auto p = static_cast<std::size_t>(pagina->value());
    QImage pagina_schermo(immagine->size().expandedTo(QSize(480, 360)), QImage::Format_RGB32);
    pagina_schermo.fill(Qt::white);
    try {
        QPainter pittore(&pagina_schermo);
        disegna_pagina(pittore, [&] {
            if (grafico->currentIndex() == 0)
                grafico_modo(*modi_, p);
            else if (grafico->currentIndex() == 1) {
                inviluppi_telaio d = inviluppi_di(*storia_);
                d.spostamenti_spettro = spettrale_->spostamenti;
                d.drift_spettro = spettrale_->drift;
                grafico_inviluppi(d, p);
            } else
                grafico_taglio_base(*storia_, p);
        });
    } catch (const errore_pagina& e) {
        riga_errore->setText(QStringLiteral("La pagina non si può disegnare: %1").arg(QString::fromUtf8(e.what())));
    }
    immagine->setPixmap(QPixmap::fromImage(pagina_schermo));
}
