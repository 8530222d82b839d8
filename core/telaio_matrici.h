#pragma once
// The frame's matrices, for the core's own files only: Eigen stays out of the
// headers the other rooms read.
#include <Eigen/Core>

#include <vector>

// Diagonal: floor 1 first.
Eigen::MatrixXd matrice_masse(const std::vector<double>& masse);
// Tridiagonal: storey i joins floor i − 1 (the ground for the first) to floor i.
Eigen::MatrixXd matrice_rigidezza(const std::vector<double>& rigidezze);
