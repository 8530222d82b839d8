#pragma once
#include <cstdint>
#include <functional>

// State of the graph window's unit Grafaria: the page on view and the routine
// that draws one page of the chosen graph. Kept apart from the window so that
// the computation and the graph routines can set it without Qt.
struct stato_Grafaria {
    std::uint16_t pagina = 0;
    std::function<void()> disegno;
};

extern stato_Grafaria Grafaria;
