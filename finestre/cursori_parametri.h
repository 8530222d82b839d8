#pragma once
#include <QWidget>

class QLabel;
class QSlider;

// The oscillator's period and damping ratio on two sliders, to watch the
// response change while they move: k and c follow from them and the mass
// (k = m·(2π/T)², c = 2·ξ·√(k·m)).
class cursori_parametri : public QWidget {
    Q_OBJECT
public:
    explicit cursori_parametri(QWidget* padre = nullptr);

    // The sliders at the oscillator m, k, c, without a signal; disabled
    // without mass or stiffness, where there is no period to slide.
    void imposta(double massa, double rigidezza, double viscosa);

    // Range of the sliders: T from 0.02 to 5 s in even steps of its logarithm,
    // ξ from 0 to 50 % in steps of 0.1 %.
    static constexpr double periodo_minimo = 0.02, periodo_massimo = 5.0;
    static constexpr int passi_periodo = 1000, passi_smorzamento = 500;

    double periodo() const;       // s
    double smorzamento() const;   // ratio
    double rigidezza() const;     // N/m
    double viscosa() const;       // N s/m

    QSlider* cursore_periodo;
    QSlider* cursore_smorzamento;
    QLabel* valore_periodo;
    QLabel* valore_smorzamento;

signals:
    // A slider moved: the oscillator's new k and c.
    void cambiati(double rigidezza, double viscosa);

private:
    void scrivi_valori(double periodo, double xi, double rigidezza, double viscosa);
    void mosso();

    double massa_ = 0.0;
};
