#!/usr/bin/env bash
# Builds ondalia with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitizzatori/ and runs every test there, the fuzz targets included
# (each for ONDALIA_FUZZ_SECONDI seconds, 20 unless set).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
cartella="$radice/build-sanitizzatori"
CC=clang CXX=clang++ cmake -S "$radice" -B "$cartella" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DONDALIA_SANITIZER=ON -DONDALIA_FUZZ=ON -DONDALIA_FUZZ_SECONDI="${ONDALIA_FUZZ_SECONDI:-20}" >/dev/null
cmake --build "$cartella" -j "$(nproc)"
cd "$cartella"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$radice/tests/lsan.supp"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
