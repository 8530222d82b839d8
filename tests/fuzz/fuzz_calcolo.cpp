// The computation over any finite parameters and samples.
#include "calcolo.h"
#include "controllo.h"
#include "stato_ondalia.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Reads the input front to back; what is missing reads as zeros.
class byte_in_ingresso {
public:
    byte_in_ingresso(const std::uint8_t* dati, std::size_t n) : dati_(dati), resto_(n) {}

    std::size_t resto() const { return resto_; }

    // Eight bytes as a double; a value that no field or cell can give becomes 0.
    double finito()
    {
        double v = 0.0;
        const std::size_t presi = std::min(resto_, sizeof v);
        std::memcpy(&v, dati_, presi);
        avanza(presi);
        return std::isfinite(v) ? v : 0.0;
    }

private:
    void avanza(std::size_t presi)
    {
        dati_ += presi;
        resto_ -= presi;
    }
    const std::uint8_t* dati_;
    std::size_t resto_;
};

void carica(byte_in_ingresso& ingresso)
{
    auto& u = unit_ondalia;
    u = stato_unit_ondalia{};
    u.crea_serie();
    u.file_accelerogramma = "/registrazioni/prova";
    while (u.num_punti < capacita_serie && ingresso.resto() > 0) {
        const int i = u.num_punti + 1;
        u.tempo[i] = ingresso.finito();
        u.acc_suolo[i] = ingresso.finito();
        u.num_punti = static_cast<std::uint16_t>(i);
    }
    u.num_pagine = static_cast<std::uint16_t>(u.num_punti / 1000 + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    byte_in_ingresso ingresso(dati, n);
    parametri p;
    p.massa = ingresso.finito();
    p.costante_elastica = ingresso.finito();
    p.costante_viscosa = ingresso.finito();
    carica(ingresso);

    const auto esito = calcola_moto(p);
    controlla(esito.has_value(), "nessun esito con una registrazione caricata");
    controlla(esito->riepilogo.size() == 16, "il riepilogo non ha 16 righe");
    return 0;
}
