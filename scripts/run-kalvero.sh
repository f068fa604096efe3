#!/usr/bin/env bash
# Builds kalvero and the device simulator when needed and starts kalvero against two
# simulated devices: a ВСК-4М on COM3 that sends live readings, and a ТРМД on COM4
# with two attached devices; both hold demo recordings to read from their memory. The
# ports are published in a temporary folder of this script, named to kalvero through
# SERIALCOMM_DIR. When kalvero ends, the simulator is stopped and the folder removed.
# The arguments are handed on to kalvero ("\debug" turns on debug mode). Its INI
# file, "cur.dat" and the "Data" folder lie beside the program, in build/viewer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"$(nproc)" --target kalvero devsim_tool

ports=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-ports.XXXXXX")
devsim_pid=
kalvero_pid=
cleanup() {
  for pid in $kalvero_pid $devsim_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$ports"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# devsim ends by itself too when this shell dies.
build/tools/devsim/devsim --folder "$ports" \
  --port 3 --kind 1 --number 1234 --load 125 --ramp 1 --demo-memory \
  --port 4 --kind 2 --number 77 --sub 17 --sub 25:00 --demo-memory \
  </dev/null >"$ports/devsim.out" 2>&1 &
devsim_pid=$!
for _ in $(seq 100); do
  grep -qx ready "$ports/devsim.out" 2>/dev/null && break
  kill -0 "$devsim_pid" 2>/dev/null || { cat "$ports/devsim.out" >&2; exit 1; }
  sleep 0.1
done
grep -qx ready "$ports/devsim.out" || { echo "devsim did not start" >&2; exit 1; }

# In the background, so that a signal to this script reaches the cleanup at once.
SERIALCOMM_DIR="$ports" build/viewer/kalvero "$@" &
kalvero_pid=$!
wait "$kalvero_pid"
