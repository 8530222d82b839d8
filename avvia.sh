#!/usr/bin/env bash
# Installs what is missing, builds ondalia and starts it. With arguments they
# go to ondalia's command line; without a display and without arguments the
# main job is done headless: the default recording computed, its summary
# shown and its four graphs written as PDF.
set -euo pipefail
radice="$(cd "$(dirname "$0")" && pwd)"
"$radice/tools/installa_dipendenze.sh"
"$radice/tools/compila.sh"
programma="$radice/build/bin/ondalia"
if [ "$#" -gt 0 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$programma" "$@"
fi
cartella="${ONDALIA_GRAFICI:-$PWD/grafici_ondalia}"
echo "Nessun display: niente finestra; calcolo la registrazione predefinita e scrivo i grafici in PDF in $cartella"
mkdir -p "$cartella"
"$programma" calcola | sed '1,/^----$/d'
for n in 1 2 3 4; do
  "$programma" grafico "$n" --tutte -o "$cartella/grafico$n.pdf"
done
