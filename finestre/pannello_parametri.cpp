#include "finestre/pannello_parametri.h"

#include "core/parametri_moto.h"
#include "core/spettri_norma.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

std::string testo_parametri_sessione(const sessione& s)
{
    if (!s.ha_registrazione())
        return "Nessuna registrazione caricata.";
    const registrazione& dati = s.dati();
    try {
        return tabella_parametri_moto(std::filesystem::path(dati.origine.file).filename().string(), dati,
                                      calcola_parametri_moto(dati, soglia_durata_limitata,
                                                             s.elaborazione().togli_deriva));
    } catch (const errore_parametri& e) {
        return e.what();
    }
}

finestra_parametri_moto::finestra_parametri_moto(const sessione& s, QWidget* padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Parametri del moto"));
    testo = new QPlainTextEdit(this);
    testo->setObjectName(QStringLiteral("testo_parametri"));
    testo->setReadOnly(true);
    testo->setLineWrapMode(QPlainTextEdit::NoWrap);
    testo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    testo->setPlainText(QString::fromStdString(testo_parametri_sessione(s)));
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(testo);
    colonna->addWidget(pulsanti);
    // The longest line whole, within the screen.
    const QFontMetrics metrica(testo->font());
    int larghezza = 0;
    for (const QString& riga : testo->toPlainText().split('\n'))
        larghezza = std::max(larghezza, metrica.horizontalAdvance(riga));
    const int righe = int(testo->document()->blockCount()) + 2;
    const QSize schermo = screen()->availableGeometry().size() - QSize(40, 80);
    resize(std::min(larghezza + 60, schermo.width()), std::min(righe * metrica.lineSpacing() + 90, schermo.height()));
}
