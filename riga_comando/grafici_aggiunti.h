#pragma once
// The graphs of the command line beyond the window's four, numbered after them.
#include "core/calcolo.h"
#include "core/registrazione.h"
#include "grafici/grafici.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

inline constexpr std::array<std::string_view, 5> voci_grafici_aggiunti = {
    "spettro di risposta", "schema contro soluzione esatta", "bilancio energetico", "ciclo isteretico",
    "spostamento e snervamento"};

// Every graph of the grafico command, 1 to numero_grafici.
inline constexpr int numero_grafici = static_cast<int>(voci_grafici.size() + voci_grafici_aggiunti.size());
inline constexpr int grafico_spettro_di_risposta = static_cast<int>(voci_grafici.size()) + 1;
inline constexpr int grafico_ciclo_isteretico_n = static_cast<int>(voci_grafici.size()) + 4;

// How many pages graph n has for the record: the spectrum's quantities, one for the
// hysteresis loop, or campioni_per_pagina samples a page.
std::size_t pagine_grafico(int n, const registrazione& dati);

// What draws page p of graph n of the response x of the oscillator p to `dati`
// (both must outlive it): for the spectrum, the record's at the oscillator's
// damping (5 % without stiffness or beyond critical) with its mark; the scheme
// of p against the exact one; the energy balance (with E_y for a spring that yields); the
// hysteresis loop and the displacement with ±u_y, which need a spring that yields
// (errore_comando otherwise).
std::function<void(std::size_t)> disegno_grafico(int n, const registrazione& dati, const risposta& x,
                                                 const parametri& p);
