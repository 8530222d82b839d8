#include "finestre/dialogo_impostazioni.h"

#include "core/numeri.h"
#include "core/schemi.h"
#include "qt_comune/avvisi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

constexpr std::array schemi_in_ordine{
    schema_integrazione::eulero_semi_implicito, schema_integrazione::eulero_esplicito,
    schema_integrazione::differenze_centrali,   schema_integrazione::newmark_media,
    schema_integrazione::newmark_lineare,       schema_integrazione::esatto,
};

QString numero_in_campo(double v) { return QString::number(v, 'g', 17); }

// The field's number, or a message naming it and nothing.
std::optional<double> numero_di(QWidget* padre, const QLineEdit* campo, const QString& nome)
{
    const std::optional<double> valore = converti_numero(campo->text().toStdString());
    if (!valore)
        mostra_avviso(padre, QStringLiteral("%1: \"%2\" non è un numero.").arg(nome, campo->text()));
    return valore;
}

} // namespace

finestra_impostazioni::finestra_impostazioni(const impostazioni_calcolo& attuali, QWidget* padre)
    : QDialog(padre), valori_(attuali)
{
    setWindowTitle(QStringLiteral("Impostazioni"));
    schede = new QTabWidget(this);
    schede->addTab(crea_scheda_calcolo(), QStringLiteral("Calcolo"));
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &finestra_impostazioni::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &finestra_impostazioni::reject);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede);
    colonna->addWidget(pulsanti);
}

QWidget* finestra_impostazioni::crea_scheda_calcolo()
{
    auto* scheda = new QWidget;
    schema = new QComboBox(scheda);
    for (schema_integrazione s : schemi_in_ordine) {
        const std::string_view nome = nome_schema(s);
        schema->addItem(QString::fromLatin1(nome.data(), static_cast<qsizetype>(nome.size())));
        if (s == valori_.schema)
            schema->setCurrentIndex(schema->count() - 1);
    }
    y0 = new QLineEdit(numero_in_campo(valori_.y0_mm), scheda);
    v0 = new QLineEdit(numero_in_campo(valori_.v0), scheda);
    durata = new QLineEdit(numero_in_campo(valori_.durata_moto_libero), scheda);
    passo = new QLineEdit(numero_in_campo(valori_.passo_moto_libero), scheda);
    moto_libero = new QPushButton(QStringLiteral("moto libero"), scheda);
    connect(moto_libero, &QPushButton::clicked, this, &finestra_impostazioni::chiedi_moto_libero);

    auto* campi = new QFormLayout(scheda);
    campi->addRow(QStringLiteral("schema di integrazione"), schema);
    campi->addRow(QStringLiteral("spostamento iniziale y0 [mm]"), y0);
    campi->addRow(QStringLiteral("velocità iniziale v0 [m/s]"), v0);
    auto* libero = new QHBoxLayout;
    libero->addWidget(durata);
    libero->addWidget(passo);
    libero->addWidget(moto_libero);
    campi->addRow(QStringLiteral("durata [s] e passo [s]"), libero);
    return scheda;
}

void finestra_impostazioni::accept()
{
    const auto y = numero_di(this, y0, QStringLiteral("spostamento iniziale"));
    const auto v = y ? numero_di(this, v0, QStringLiteral("velocità iniziale")) : std::nullopt;
    if (!v)
        return;
    valori_.schema = schemi_in_ordine.at(static_cast<std::size_t>(schema->currentIndex()));
    valori_.y0_mm = *y;
    valori_.v0 = *v;
    QDialog::accept();
}

void finestra_impostazioni::chiedi_moto_libero()
{
    const auto d = numero_di(this, durata, QStringLiteral("durata"));
    const auto p = d ? numero_di(this, passo, QStringLiteral("passo")) : std::nullopt;
    if (!p)
        return;
    valori_.durata_moto_libero = *d;
    valori_.passo_moto_libero = *p;
    emit chiesto_moto_libero(*d, *p);
}
