#pragma once
// Every graph of the program, one row each: the window's choice list, the
// graph window's pages and ondalia grafico N all read this table.
#include "core/sessione.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct risposta_fissata;

// What the pages of a graph along the record's time divide.
inline constexpr std::string_view di_registrazione = "la registrazione";

struct voce_grafico {
    int numero;                // from 1, in the order of the choice
    std::string_view nome;     // the choice's item and the help's line
    std::string_view di_cosa;  // what its pages divide, for a page that is not there: "la registrazione"
    bool usa_spettro = false;  // draws the session's spectrum, which must be computed first
    // Pages for a session holding a response.
    std::size_t (*pagine)(const sessione& s);
    // Page `pagina` (from 1) of a session holding a response (and the spectrum
    // when usa_spettro), through the plotting library on the device already prepared.
    void (*disegna)(const sessione& s, std::size_t pagina);
    // Of the session's shear frame, which must be computed first, rather than
    // of the oscillator's response; pagine is 0 when the frame's computation
    // has nothing for the graph (no record, for the time history).
    bool del_telaio = false;
    bool usa_snervamento = false;  // shows the yielding of the spring: a response with one
    // Shows the record alone: the oscillator's parameters change nothing on it.
    bool senza_oscillatore = false;
    // disegna with a kept run drawn in grey under the current one; none: the graph
    // has no place for it and draws as disegna.
    void (*disegna_con_fissata)(const sessione& s, const risposta_fissata& fissata, std::size_t pagina) = nullptr;
    // Draws the session's constant-ductility spectrum, which must be computed first.
    bool usa_duttilita = false;
    // Computes ahead what every page draws from the whole record (none: nothing), so that
    // the wait for the first page can show its progress.
    void (*prepara_pagine)(const sessione& s, const ascolto_avanzamento& avanzamento) = nullptr;
};

std::span<const voce_grafico> catalogo_grafici();

// Why the session, holding a response, cannot have graph v: one Italian line; empty
// when it can.
std::string perche_no(const voce_grafico& v, const sessione& s);

// Computes what graph v draws beyond the response (the spectrum, the constant-ductility
// spectrum, what its pages draw from the whole record), when it is not computed yet,
// telling `avanzamento` the part done. Throws as the session's computations do, and
// lavoro_annullato when `avanzamento` gives the work up.
void prepara_grafico(sessione& s, const voce_grafico& v, const ascolto_avanzamento& avanzamento = {});

// The row of graph n; none for a number no row has.
const voce_grafico* grafico_numero(int n);
