#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Widths of a range in the 1-2-5 sequence from 0.00001 to 100000000; a tick
// step is always one entry divided by 20.
extern const std::array<double, 40> tabella_passi;

// Axis state of the plot: layout settings, steps and captions of the open graph.
struct stato_Wgraf2g {
    std::uint8_t spazio_assi_y = 0;   // y-axis bands left of the plot area
    std::uint8_t spazio_righe = 0;    // extra character rows below the x axis
    std::uint16_t righe_asse_x = 4;   // character rows from the lower margin to the x axis
    std::uint16_t celle_asse_y = 9;   // character cells of one y-axis band
    std::string nome_x;
    std::string nome_y;
    std::int32_t asse_corrente = 0;
    double passo_x = 0.0;
    double passo_y = 0.0;
    double lunghezza_tacca = 0.0;
    double banda_asse = 0.0;
    double quota_asse_x = 0.0;
    double posizione_asse_y = 0.0;
};

extern stato_Wgraf2g Wgraf2g;

// The points of one curve, numbered from 1 to capacita_curva. Access outside
// that range throws std::out_of_range.
inline constexpr int capacita_curva = 1001;

struct vettore_curva {
    std::array<double, capacita_curva> valori{};

    double& operator[](int i) { return valori.at(indice(i)); }
    double operator[](int i) const { return valori.at(indice(i)); }

private:
    static std::size_t indice(int i) { return static_cast<std::size_t>(i) - 1; }
};

// A tick step and the range's ends rounded outward to multiples of it.
struct scala {
    double passo;
    double minimo;
    double massimo;
};

enum class forma_valore { x, y };

scala scala_intervallo(double minimo, double massimo);
void imposta_area(double x1, double y1, double x2, double y2);
void apri_grafico(const std::string& nome_x, const std::string& nome_y, std::uint16_t colore,
                  double x1, double y1, double x2, double y2);
void secondo_asse_y(std::int32_t asse, const std::string& nome_y, std::uint16_t colore, double y1, double y2);
void asse_x();
void asse_y();
std::string formatta_valore(forma_valore forma, double v);
void traccia_curva(std::int32_t n, vettore_curva xs, vettore_curva ys, std::uint16_t colore);
void didascalia(const std::string& testo);
