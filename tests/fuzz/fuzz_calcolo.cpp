// The computation over any finite parameters and samples, then one page of each
// of the four graphs on a canvas that checks what reaches it.
#include "plot/WGEN.h"
#include "plot/Wgraf1g.h"
#include "plot/Wgraf2g.h"
#include "finestre/stato_ondalia.h"
#include "controllo.h"
#include "grafici/catalogo.h"
#include "grafici/grafici.h"
#include "plot/dispositivi_file.h"
#include "finestre/stato_grafaria.h"
#include "tela_controllo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Reads the input front to back; what is missing reads as zeros.
class byte_in_ingresso {
public:
    byte_in_ingresso(const std::uint8_t* dati, std::size_t n) : dati_(dati), resto_(n) {}

    std::size_t resto() const { return resto_; }

    std::uint8_t byte()
    {
        std::uint8_t b = 0;
        prendi(&b, sizeof b);
        return b;
    }

    // Eight bytes as a double; a value that no field or cell can give becomes 0.
    double finito()
    {
        double v = 0.0;
        prendi(&v, sizeof v);
        return std::isfinite(v) ? v : 0.0;
    }

    // Thousandths in an integer of the given width, as a record or the grid
    // mostly holds them; its least value is a marker followed by any double,
    // for the far ends of the range.
    template <typename intero>
    double millesimi()
    {
        intero n = 0;
        prendi(&n, sizeof n);
        if (n == std::numeric_limits<intero>::min())
            return finito();
        return n / 1000.0;
    }

private:
    void prendi(void* valore, std::size_t dimensione)
    {
        const std::size_t presi = std::min(resto_, dimensione);
        std::memcpy(valore, dati_, presi);
        dati_ += presi;
        resto_ -= presi;
    }
    const std::uint8_t* dati_;
    std::size_t resto_;
};

// The session of the window, fresh for every input.
sessione sessione_prova;

void carica(byte_in_ingresso& ingresso)
{
    unit_ondalia = stato_unit_ondalia{};
    unit_ondalia.crea_serie();
    registrazione r;
    while (r.num_punti() < static_cast<std::size_t>(capacita_serie) && ingresso.resto() > 0) {
        r.tempo.push_back(ingresso.millesimi<std::int16_t>());
        r.acc_suolo.push_back(ingresso.millesimi<std::int16_t>());
    }
    r.passo = passo_uniforme(r.tempo);
    r.origine.file = "/registrazioni/prova";
    sessione_prova = sessione{};
    carica_registrazione(sessione_prova, std::move(r));
}

// As the graph window draws a page: device, frame, graph; a page that cannot
// be drawn is abandoned with errore_pagina, which the window shows.
void disegna(const voce_grafico& grafico, std::size_t pagina)
{
    tela_controllo tela;
    plot_come_all_avvio(1280, 1024);
    WGEN.tela_finestra = &tela;
    try {
        imposta_uscita();
        cornice();
        grafico.disegna(sessione_prova, pagina);
    } catch (const errore_pagina&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    byte_in_ingresso ingresso(dati, n);
    parametri p;
    p.massa = ingresso.millesimi<std::int32_t>();
    p.costante_elastica = ingresso.millesimi<std::int32_t>();
    p.costante_viscosa = ingresso.millesimi<std::int32_t>();
    const std::uint8_t scelta_pagina = ingresso.byte();
    carica(ingresso);

    const auto esito = calcola_moto(sessione_prova, p);
    controlla(esito.has_value(), "nessun esito con una registrazione caricata");
    controlla(esito->riepilogo.size() == 16, "il riepilogo non ha 16 righe");

    // "Grafici" is refused until a computation has done some work.
    if (!sessione_prova.grafici_possibili())
        return 0;
    // The grid refuses these before any graph: the exact scheme would too.
    if (!(p.massa > 0.0 && p.costante_elastica >= 0.0 && p.costante_viscosa >= 0.0))
        return 0;
    for (const voce_grafico& grafico : catalogo_grafici())
        if (!grafico.usa_spettro && !grafico.usa_duttilita && !grafico.del_telaio)
            disegna(grafico, 1 + scelta_pagina % grafico.pagine(sessione_prova));
    return 0;
}
