#pragma once
#include <cstddef>
#include <vector>

// Capacity of every series: no record holds more samples.
inline constexpr int capacita_serie = 5000;

// One series buffer, samples numbered from 1 to capacita_serie. Access outside
// that range throws std::out_of_range instead of touching foreign memory.
class serie {
public:
    // The buffer exists only after crea(); its entries start at 0.
    void crea() { valori_.assign(capacita_serie, 0.0); }
    bool creata() const { return !valori_.empty(); }

    double& operator[](int i) { return valori_.at(indice(i)); }
    double operator[](int i) const { return valori_.at(indice(i)); }

private:
    static std::size_t indice(int i) { return static_cast<std::size_t>(i) - 1; }
    std::vector<double> valori_;
};
