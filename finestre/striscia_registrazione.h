#pragma once
#include <QWidget>

#include <vector>

// The whole record in one strip, its acceleration as a band of the extremes that
// fall in each column, with the time range on view shaded: a long record is read
// at a glance, and a click takes the graph to the time clicked.
class striscia_registrazione : public QWidget {
    Q_OBJECT
public:
    explicit striscia_registrazione(QWidget* padre = nullptr);

    // The record drawn: its times in s, increasing, and its accelerations.
    void imposta(std::vector<double> tempo, std::vector<double> accelerazione);
    // The range on view, in s.
    void segna(double da, double a);

    // The time at pixel x of the strip, within the record.
    double tempo_a(int x) const;
    // The pixel column of time t.
    double colonna_di(double t) const;

    double segnato_da() const { return da_; }
    double segnato_a() const { return a_; }

signals:
    void scelto(double tempo);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    std::vector<double> tempo_, accelerazione_;
    double da_ = 0.0, a_ = 0.0;
};
