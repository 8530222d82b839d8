#!/usr/bin/env bash
# `ondalia info FILE` as a whole process, started VOLTE times (default 5) for
# each program given, the programs taking turns so that they share the
# machine's moments: the median of each in ms. Without programs: build/bin/ondalia.
# Use: bench/avvio_processo.sh [PROGRAM...]   (VOLTE=21 bench/avvio_processo.sh old/ondalia build/bin/ondalia)
set -euo pipefail

cartella=$(dirname "$0")
registrazione=${REGISTRAZIONE:-$cartella/../tests/dati/registrazioni/IT.AMT..HGE.D.20160824.013632.C.ACC.ASC}
volte=${VOLTE:-5}
[ "$#" -gt 0 ] || set -- "$cartella/../build/bin/ondalia"
declare -A tempi

for (( i = 0; i < volte; i++ )); do
    for programma in "$@"; do
        # Microseconds from bash's own clock: no process is started to read it.
        inizio=${EPOCHREALTIME/./}
        "$programma" info "$registrazione" > /dev/null
        fine=${EPOCHREALTIME/./}
        tempi[$programma]+="$(( fine - inizio )) "
    done
done

for programma in "$@"; do
    mediana=$(tr ' ' '\n' <<< "${tempi[$programma]}" | grep . | sort -n | sed -n "$(( (volte + 1) / 2 ))p")
    printf '%s info, mediana di %d: %d.%03d ms\n' "$programma" "$volte" $(( mediana / 1000 )) $(( mediana % 1000 ))
done
