#pragma once
// Long work that tells how far it is and can be given up half way.
#include <cstddef>
#include <functional>
#include <stdexcept>

// Hears the part of a piece of work done, 0 to 1, and answers whether to go on.
using ascolto_avanzamento = std::function<bool(double)>;

// Work given up half way, as the listener of its progress asked.
class lavoro_annullato : public std::runtime_error {
public:
    explicit lavoro_annullato(const char* cosa = "calcolo annullato") : std::runtime_error(cosa) {}
};

// The listener of the part from `da` to `a` of a larger work: it hears that part's own
// progress, 0 to 1, as the whole's. None for none.
ascolto_avanzamento parte_di(const ascolto_avanzamento& tutto, double da, double a);

// A loop over `totale` items tells its listener (none: nobody) a few hundred times in all.
// Either it goes in stretches (tratto), or it keeps the next item to tell at in a variable of
// its own, so that the check at every item is one comparison of registers:
//     for (std::size_t i = 0, tappa = tappe.prima(); i < n; ++i) {
//         if (i == tappa)
//             tappa = tappe.chiedi(i);
class tappe_avanzamento {
public:
    tappe_avanzamento(const ascolto_avanzamento& ascolto, std::size_t totale);

    // The first item to tell at: 0, or past any item without a listener.
    std::size_t prima() const;
    // Tells the listener the part up to item i; the next item to tell at. Throws
    // lavoro_annullato when the listener says no.
    [[gnu::cold, gnu::noinline]] std::size_t chiedi(std::size_t i);
    // Tells the listener the part up to item `da`; the end of the stretch from there (the
    // end of the loop without a listener).
    std::size_t tratto(std::size_t da);

private:
    ascolto_avanzamento ascolto_;
    std::size_t totale_, salto_;
};
