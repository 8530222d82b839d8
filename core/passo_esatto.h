#pragma once

// The exact step of y'' + c_m·y' + k_m·y = f(t) over h when f is linear between its
// values f0 at the start and f1 at the end (k_m = k/m = ω², c_m = c/m = 2ξω).
struct passo_esatto {
    double yy, yv, vy, vv;       // y1 = yy·y0 + yv·v0 + fy0·f0 + fy1·f1
    double fy0, fy1, fv0, fv1;   // v1 = vy·y0 + vv·v0 + fv0·f0 + fv1·f1
};

// For k_m >= 0, c_m >= 0 and h >= 0, all finite: under-, critically and
// over-damped alike, k_m = 0 included. Any other input gives NaN coefficients.
passo_esatto coefficienti_passo_esatto(double k_m, double c_m, double h);
