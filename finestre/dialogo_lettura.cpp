#include "finestre/dialogo_lettura.h"

#include "core/calcolo.h"
#include "core/unita.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

QString testo_di(std::string_view testo)
{
    return QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size()));
}

// What the file states of what the others would ask, for the line above the fields.
QString detto_dal_file(const da_chiedere& chiesto)
{
    QStringList detto{QStringLiteral("formato %1").arg(testo_di(chiesto.formato))};
    if (!chiesto.unita)
        detto << QStringLiteral("unità dal file");
    if (!chiesto.passo)
        detto << QStringLiteral("passo dal file");
    if (chiesto.canali.empty())
        detto << QStringLiteral("un solo canale");
    return QStringLiteral("Il file dice: ") + detto.join(QStringLiteral(", ")) + '.';
}

} // namespace

dialogo_lettura::dialogo_lettura(const std::string& nome_file, const da_chiedere& chiesto, QWidget* padre)
    : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Come leggere %1").arg(QString::fromStdString(nome_file)));
    auto* campi = new QFormLayout;
    dal_file = new QLabel(detto_dal_file(chiesto), this);
    dal_file->setWordWrap(true);
    if (chiesto.unita) {
        unita = new QComboBox(this);
        for (const unita_accelerazione& u : unita_note())
            unita->addItem(testo_di(u.nome));
        campi->addRow(QStringLiteral("unità delle accelerazioni"), unita);
    }
    if (chiesto.passo) {
        passo = new QLineEdit(this);
        passo->setPlaceholderText(QStringLiteral("per esempio 0.01"));
        campi->addRow(QStringLiteral("passo di campionamento [s]"), passo);
    }
    if (!chiesto.canali.empty()) {
        canale = new QComboBox(this);
        canale->addItem(QStringLiteral("il primo orizzontale"));
        for (std::size_t i = 0; i < chiesto.canali.size(); ++i)
            canale->addItem(QStringLiteral("%1: %2").arg(i + 1).arg(QString::fromStdString(chiesto.canali[i])));
        campi->addRow(QStringLiteral("canale"), canale);
    }
    errore = new QLabel(this);
    errore->setWordWrap(true);
    errore->hide();
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &dialogo_lettura::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &dialogo_lettura::reject);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(dal_file);
    colonna->addLayout(campi);
    colonna->addWidget(errore);
    colonna->addWidget(pulsanti);
}

opzioni_lettura dialogo_lettura::opzioni() const
{
    opzioni_lettura o;
    if (unita)
        o.unita = unita->currentText().toStdString();
    if (passo) {
        std::string messaggio;
        const std::optional<double> valore = leggi_valore(passo->text().toStdString(), "del passo", messaggio);
        o.passo = valore && *valore > 0.0 ? *valore : 0.0;
    }
    if (canale)
        o.canale = canale->currentIndex();
    return o;
}

void dialogo_lettura::accept()
{
    if (passo && !(opzioni().passo > 0.0)) {
        errore->setText(QStringLiteral("Il passo \"%1\" non è un numero di secondi maggiore di 0.").arg(passo->text()));
        errore->show();
        return;
    }
    QDialog::accept();
}

std::optional<opzioni_lettura> chiedi_opzioni_lettura(const std::string& percorso, QWidget* padre)
{
    da_chiedere chiesto;
    try {
        chiesto = cosa_chiedere_al_file(percorso);
    } catch (const errore_lettura&) {
        return opzioni_lettura{};
    }
    if (!chiesto.unita && !chiesto.passo && chiesto.canali.empty())
        return opzioni_lettura{};
    dialogo_lettura dialogo(std::filesystem::path(percorso).filename().string(), chiesto, padre);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.opzioni();
}
