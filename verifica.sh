#!/usr/bin/env bash
# Installs what is missing, builds ondalia and runs every test (no display needed).
set -euo pipefail
radice="$(cd "$(dirname "$0")" && pwd)"
"$radice/tools/installa_dipendenze.sh"
"$radice/tools/compila.sh"
cd "$radice/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
# The Debian package, checked and run from where dpkg -x puts it.
"$radice/tools/verifica_pacchetto.sh"
# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets.
"$radice/tools/verifica_sanitizzatori.sh"
