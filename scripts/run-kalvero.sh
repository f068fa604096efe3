#!/usr/bin/env bash
# Builds kalvero when needed and starts it; the arguments are handed on ("\debug"
# turns on debug mode). Its INI file, "cur.dat" and the "Data" folder lie beside the
# program, in build/viewer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"$(nproc)" --target kalvero
exec build/viewer/kalvero "$@"
