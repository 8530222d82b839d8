#pragma once
#include "grafici/grafici.h"

#include <cstddef>
#include <functional>

// State of the graph window's unit Grafaria: the page on view and the routine
// that draws one page of the chosen graph. Kept apart from the window so that
// the computation can set it without Qt.
struct stato_Grafaria {
    std::size_t pagina = 0;
    std::function<void()> disegno;
    // Pages of the chosen graph; 0: one per 1000 samples of the loaded record,
    // as the time graphs have.
    std::size_t pagine = 0;
};

extern stato_Grafaria Grafaria;

// The pages of the chosen graph.
std::size_t pagine_grafico();

// A drawing of page Grafaria.pagina by `routine`, of the record and the
// response that unit_ondalia holds when it draws.
std::function<void()> disegno_del_grafico(routine_grafico routine);
