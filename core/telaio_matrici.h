#pragma once
// The frame's matrices, for the core's own files only: Eigen stays out of the
// headers the other rooms read.
#include "core/telaio.h"

#include <Eigen/Core>

Eigen::MatrixXd matrice_masse(const telaio& t);
Eigen::MatrixXd matrice_rigidezza(const telaio& t);
// C = a0·M + a1·K under Rayleigh damping; else the C whose modes have the frame's
// ratio, M·Σ 2ξω·φφᵀ/(φᵀMφ)·M.
Eigen::MatrixXd matrice_smorzamento(const telaio& t, const modi_telaio& m);
