#pragma once
#include "core/sessione.h"
#include "grafici/catalogo.h"
#include "grafici/grafici.h"

#include <cstddef>
#include <functional>
#include <optional>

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
    // The session the graph is of, for what the window adds around the page.
    const sessione* di_sessione = nullptr;
    // The run kept by "fissa", drawn in grey by the graphs that have a place for it;
    // it stays through new records and parameters until "togli".
    std::optional<risposta_fissata> fissata;
    // The samples on view when the graph is zoomed on the time axis; none: the page.
    std::optional<campioni_vista> vista;
};

extern stato_Grafaria Grafaria;

// The pages of the chosen graph.
std::size_t pagine_grafico();

// Grafaria showing graph `voce` of the session s, which must hold what the
// graph draws and outlive the drawing: page 1 of voce.pagine(s).
void scegli_grafico(const sessione& s, const voce_grafico& voce);

// Whether the chosen graph runs along the record's time: paged by it, zoomed on it.
bool grafico_nel_tempo();

// Whether the chosen graph shows the oscillator: not the record's own pages nor the
// frame's, which its parameters and a kept run change nothing on.
bool grafico_dell_oscillatore();

// The session's current run kept as Grafaria.fissata; false without a response.
bool fissa_risposta();

// What "vai a" asks for: "35 s" (a time, point or comma) or "p 7" ("pag 7", "pagina 7"),
// as the page of a record sampled at `tempo`, with `pagine` pages; or the line that says
// why not.
struct pagina_chiesta {
    std::size_t pagina = 0;
    std::string errore;
};
pagina_chiesta pagina_di_testo(std::string testo, const std::vector<double>& tempo, std::size_t pagine);
