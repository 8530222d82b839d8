#!/usr/bin/env python3
"""The response spectrum of `ondalia spettro --periodi DA:A:N --xi X,...` by
scipy.signal.lfilter, for a time comparison: each oscillator discretised exactly
for a ground acceleration linear between samples (first-order hold), as the
program steps it, and the same CSV on standard output.

Use: spettro_lfilter.py RECORD DA A N XI[,XI...]  (RECORD: lines "t a", a in g)
"""
import sys

import numpy as np
from scipy import signal

G = 9.81


def periodi_log(da, a, n):
    periodi = da * np.exp(np.log(a / da) * np.arange(n) / (n - 1))
    periodi[-1] = a
    return periodi


def picchi(forza, passo, periodo, xi):
    """Sd, Sv, Sa of the oscillator from rest; forza = 9.81 a_g per unit mass."""
    omega = 2.0 * np.pi / periodo
    continuo = (np.array([[0.0, 1.0], [-omega * omega, -2.0 * xi * omega]]), np.array([[0.0], [1.0]]),
                np.eye(2), np.zeros((2, 1)))
    ad, bd, cd, dd, _ = signal.cont2discrete(continuo, passo, method="foh")
    numeratori, denominatore = signal.ss2tf(ad, bd, cd, dd)
    y = signal.lfilter(numeratori[0], denominatore, forza)
    v = signal.lfilter(numeratori[1], denominatore, forza)
    sa = np.max(np.abs(omega * omega * y + 2.0 * xi * omega * v)) / G
    return np.max(np.abs(y)), np.max(np.abs(v)), sa, omega


def main():
    percorso, da, a, n, smorzamenti = sys.argv[1:6]
    dati = np.loadtxt(percorso)
    passo = dati[1, 0] - dati[0, 0]
    forza = G * dati[:, 1]
    righe = ["T_s,xi_pct,Sd_m,Sv_m_s,Sa_g,PSv_m_s,PSa_g"]
    for percento in (float(x) for x in smorzamenti.split(",")):
        for periodo in periodi_log(float(da), float(a), int(n)):
            sd, sv, sa, omega = picchi(forza, passo, periodo, percento / 100.0)
            valori = (periodo, percento, sd, sv, sa, omega * sd, omega * omega * sd / G)
            righe.append(",".join(repr(float(x)) for x in valori))
    sys.stdout.write("\n".join(righe) + "\n")


if __name__ == "__main__":
    main()
