#include "finestre/cursori_parametri.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QSlider* crea_cursore(QWidget* padre, int passi, const char* nome)
{
    auto* cursore = new QSlider(Qt::Horizontal, padre);
    cursore->setObjectName(QString::fromLatin1(nome));
    cursore->setRange(0, passi);
    cursore->setPageStep(passi / 20);
    return cursore;
}

} // namespace

cursori_parametri::cursori_parametri(QWidget* padre) : QWidget(padre)
{
    cursore_periodo = crea_cursore(this, passi_periodo, "cursore_periodo");
    cursore_smorzamento = crea_cursore(this, passi_smorzamento, "cursore_smorzamento");
    valore_periodo = new QLabel(this);
    valore_smorzamento = new QLabel(this);
    auto* righe = new QHBoxLayout(this);
    righe->setContentsMargins(4, 0, 4, 0);
    righe->addWidget(valore_periodo);
    righe->addWidget(cursore_periodo, 1);
    righe->addSpacing(20);
    righe->addWidget(valore_smorzamento);
    righe->addWidget(cursore_smorzamento, 1);
    for (QSlider* cursore : {cursore_periodo, cursore_smorzamento})
        connect(cursore, &QSlider::valueChanged, this, &cursori_parametri::mosso);
    setEnabled(false);
}

double cursori_parametri::periodo() const
{
    const double frazione = static_cast<double>(cursore_periodo->value()) / passi_periodo;
    return periodo_minimo * std::pow(periodo_massimo / periodo_minimo, frazione);
}

double cursori_parametri::smorzamento() const { return cursore_smorzamento->value() / 1000.0; }

double cursori_parametri::rigidezza() const
{
    const double omega = 2.0 * std::numbers::pi / periodo();
    return massa_ * omega * omega;
}

double cursori_parametri::viscosa() const { return 2.0 * smorzamento() * std::sqrt(rigidezza() * massa_); }

void cursori_parametri::imposta(double massa, double rigidezza, double viscosa)
{
    massa_ = massa;
    const bool c_e_periodo = massa > 0.0 && rigidezza > 0.0 && std::isfinite(massa) && std::isfinite(rigidezza);
    setEnabled(c_e_periodo);
    if (c_e_periodo) {
        const QSignalBlocker fermo_periodo(cursore_periodo), fermo_smorzamento(cursore_smorzamento);
        const double periodo = 2.0 * std::numbers::pi * std::sqrt(massa / rigidezza);
        const double frazione = std::log(periodo / periodo_minimo) / std::log(periodo_massimo / periodo_minimo);
        cursore_periodo->setValue(std::clamp(static_cast<int>(std::lround(frazione * passi_periodo)), 0, passi_periodo));
        const double xi = viscosa / (2.0 * std::sqrt(rigidezza * massa));
        cursore_smorzamento->setValue(std::clamp(static_cast<int>(std::lround(xi * 1000.0)), 0, passi_smorzamento));
    }
    if (!c_e_periodo) {
        valore_periodo->setText(QStringLiteral("T: serve una rigidezza"));
        valore_smorzamento->setText(QStringLiteral("ξ"));
        return;
    }
    const double omega = std::sqrt(rigidezza / massa);
    scrivi_valori(2.0 * std::numbers::pi / omega, viscosa / (2.0 * massa * omega), rigidezza, viscosa);
}

void cursori_parametri::scrivi_valori(double periodo, double xi, double rigidezza, double viscosa)
{
    valore_periodo->setText(QStringLiteral("T = %1 s  (k = %2 N/m)")
                                .arg(periodo, 0, 'f', 3)
                                .arg(QString::number(rigidezza, 'g', 6)));
    valore_smorzamento->setText(QStringLiteral("ξ = %1 %  (c = %2 N s/m)")
                                    .arg(xi * 100.0, 0, 'f', 1)
                                    .arg(QString::number(viscosa, 'g', 6)));
}

void cursori_parametri::mosso()
{
    scrivi_valori(periodo(), smorzamento(), rigidezza(), viscosa());
    emit cambiati(rigidezza(), viscosa());
}
