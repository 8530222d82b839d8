#!/usr/bin/env bash
# Installs what is missing, builds ondalia and starts it.
set -euo pipefail
radice="$(cd "$(dirname "$0")" && pwd)"
"$radice/tools/installa_dipendenze.sh"
"$radice/tools/compila.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nessun display disponibile: la finestra non si può aprire."
  exit 0
fi
exec "$radice/build/bin/ondalia" "$@"
