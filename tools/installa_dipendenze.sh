#!/usr/bin/env bash
# Installs the Debian packages ondalia needs; does nothing when they are all there.
set -euo pipefail

pacchetti=(
  build-essential cmake pkg-config
  qt6-base-dev libqt6svg6-dev libgl-dev
  libbenchmark-dev
  clang libclang-rt-dev
  poppler-utils xvfb xauth imagemagick
  python3 python3-ezdxf hp2xx
  fonts-liberation fonts-dejavu-core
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
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${mancanti[@]}"
