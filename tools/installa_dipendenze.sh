#!/usr/bin/env bash
# Installs the Debian packages ondalia needs; does nothing when they are all there.
set -euo pipefail

pacchetti=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libbenchmark-dev
  libeigen3-dev libfftw3-dev libgif-dev qt6-translations-l10n nlohmann-json3-dev
  lintian desktop-file-utils
  clang libclang-rt-dev
  poppler-utils xvfb xauth imagemagick xdotool
  python3 python3-ezdxf hp2xx
  fonts-liberation fonts-dejavu-core
  locales-all
)

mancanti=()
for p in "${pacchetti[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    mancanti+=("$p")
  fi
done
[ ${#mancanti[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
echo "Installo: ${mancanti[*]}"
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${mancanti[@]}"
