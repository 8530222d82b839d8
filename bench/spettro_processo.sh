#!/bin/sh
# The whole `ondalia spettro` process for the job of bench_spettro (1000 periods x
# 5 dampings over 16 392 samples), started, read and written 5 times: the median
# in ms. With python3-scipy on the machine, the same for spettro_lfilter.py.
# Use: bench/spettro_processo.sh [PROGRAM]   (default: build/bin/ondalia)
set -eu

cartella=$(dirname "$0")
programma=${1:-$cartella/../build/bin/ondalia}
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
registrazione=$lavoro/sintetica.txt
volte=5

# 16 392 samples 0.01 s apart, "t a" with a in g: three sines, all 0 at t = 0
# as the program's oscillators start from rest.
LC_ALL=C awk 'BEGIN {
    for (i = 0; i < 16392; i++) {
        t = i * 0.01
        a = 0.30 * sin(6.283185307179586 * 1.3 * t) + 0.20 * sin(6.283185307179586 * 3.7 * t) \
            + 0.10 * sin(6.283185307179586 * 0.45 * t)
        printf "%.2f %.6f\n", t, a
    }
}' > "$registrazione"

# The median of $volte runs of the command, in ms.
mediana() {
    i=0
    while [ "$i" -lt "$volte" ]; do
        inizio=$(date +%s%N)
        "$@" > /dev/null
        fine=$(date +%s%N)
        echo $(( (fine - inizio) / 1000000 ))
        i=$((i + 1))
    done | sort -n | sed -n "$(( (volte + 1) / 2 ))p"
}

echo "ondalia spettro, mediana di $volte: $(mediana "$programma" spettro --periodi 0.05:4:1000 --xi 2,5,7,10,20 "$registrazione") ms"

# The first Python that has scipy: the one on PATH, else the system's (Debian's
# python3-scipy), when another Python stands first on PATH.
pitone=
for p in python3 /usr/bin/python3; do
    if "$p" -c "import scipy" 2> /dev/null; then
        pitone=$p
        break
    fi
done
if [ -n "$pitone" ]; then
    echo "numpy/scipy lfilter, mediana di $volte: $(mediana "$pitone" "$cartella/spettro_lfilter.py" "$registrazione" 0.05 4 1000 2,5,7,10,20) ms"
else
    echo "numpy/scipy lfilter: python3-scipy non installato, confronto saltato"
fi
