#pragma once
#include "core/sessione.h"
#include "grafici/catalogo.h"

#include <cstddef>
#include <functional>

// State of the graph window's unit Grafaria: the page on view, the routine
// that draws one page of the chosen graph and its number of pages. Kept apart
// from the window so that the computation can set it without Qt.
struct stato_Grafaria {
    std::size_t pagina = 0;
    std::function<void()> disegno;
    std::size_t pagine = 0;
    // The chosen graph's row of the catalogue, and the page as a function of
    // the page number, for the files the graph window saves.
    const voce_grafico* grafico = nullptr;
    std::function<void(std::size_t)> disegno_di_pagina;
};

extern stato_Grafaria Grafaria;

// The pages of the chosen graph.
std::size_t pagine_grafico();

// Grafaria showing graph `voce` of the session s, which must hold what the
// graph draws and outlive the drawing: page 1 of voce.pagine(s).
void scegli_grafico(const sessione& s, const voce_grafico& voce);
