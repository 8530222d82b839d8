#!/usr/bin/env bash
# The Debian package from build/: made by CPack, checked by lintian and
# desktop-file-validate, unpacked with dpkg -x into a temporary folder and run
# from there, where the program must find its data in share/ondalia.
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
cd "$radice/build"

# No fused multiply-add anywhere in the program: the same numbers on every processor.
if objdump -d bin/ondalia bin/ondalia-grafica | grep -qE '\bvfn?m(add|sub)'; then
  echo "verifica_pacchetto: il programma contiene istruzioni FMA" >&2
  exit 1
fi

rm -f ondalia_*_amd64.deb
cpack -G DEB >/dev/null
pacchetto=$(ls ondalia_*_amd64.deb)
lintian --fail-on error,warning "$pacchetto"
desktop-file-validate "$radice/packaging/ondalia.desktop"

lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
dpkg -x "$pacchetto" "$lavoro"
programma="$lavoro/usr/bin/ondalia"
(
  cd "$lavoro"
  unset ONDALIA_DATI DISPLAY WAYLAND_DISPLAY
  "$programma" --version
  "$programma" info 03_Tolmezzo | grep -q "03_Tolmezzo"
  "$programma" calcola --massa 100 --rigidezza 100000 03_Tolmezzo | grep -q "numero punti:"
  "$programma" spettro --sito 42.35,13.40 --periodi 0.5 03_Tolmezzo | grep -q "Se_g"
)
echo "pacchetto $pacchetto: lintian, voce del menu e prova da dpkg -x superati"
