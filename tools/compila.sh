#!/usr/bin/env bash
# Configures and builds ondalia in build/ (Release, the same flags everywhere).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$radice" -B "$radice/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$radice/build" -j "$(nproc)"
