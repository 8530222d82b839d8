#pragma once
#include "serie.h"

#include <cstdint>
#include <string>

// State of the unit unit_ondalia: the series buffers, the loaded record, the
// parameters and the results of the last computation. One instance lives for
// the program's life; a test resets it by assigning a fresh struct.
struct stato_unit_ondalia {
    // Series buffers, filled by the reader (tempo, acc_suolo) and by the computation.
    serie tempo;             // s
    serie acc_suolo;         // g
    serie spostamento;       // m
    serie forza_inerzia;     // N
    serie forza_elastica;    // N
    serie forza_viscosa;     // N
    serie forza_sismica;     // N

    std::uint16_t num_punti = 0;
    std::uint16_t num_pagine = 0;
    std::string file_accelerogramma;

    // Parameters, read from the grid at every computation.
    double massa = 0.0;              // kg
    double costante_elastica = 0.0;  // N/m
    double costante_viscosa = 0.0;   // N s/m
    double passo = 0.0;              // s

    // Extremes with the times at which they were reached.
    double acc_max = 0.0, t_acc_max = 0.0, acc_min = 0.0, t_acc_min = 0.0;
    double fel_max = 0.0, t_fel_max = 0.0, fel_min = 0.0, t_fel_min = 0.0;
    double fin_max = 0.0, t_fin_max = 0.0, fin_min = 0.0, t_fin_min = 0.0;
    double fvis_max = 0.0, t_fvis_max = 0.0, fvis_min = 0.0, t_fvis_min = 0.0;
    double y_max = 0.0, t_y_max = 0.0, y_min = 0.0, t_y_min = 0.0;
    double vel_max = 0.0, t_vel_max = 0.0, vel_min = 0.0, t_vel_min = 0.0;
    double tempo_max = 0.0;

    // Work of the seismic force (units of 9.81 J); a positive lavoro means a computation ran.
    double lavoro = 0.0, lavoro_piu = 0.0, lavoro_meno = 0.0;

    // Force range of the graph of all forces.
    double forza_max = 0.0, forza_min = 0.0;

    void crea_serie()
    {
        for (serie* s : {&tempo, &acc_suolo, &spostamento, &forza_inerzia, &forza_elastica,
                         &forza_viscosa, &forza_sismica})
            s->crea();
    }
};

extern stato_unit_ondalia unit_ondalia;
