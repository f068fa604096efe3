#!/usr/bin/env bash
# Builds a program and the device simulator when needed and starts the program against
# two simulated devices: a ВСК-4М on COM3 that sends live readings, and a ТРМД on COM4
# with two attached devices; both hold demo recordings to read from their memory. For
# devtest the ВСК-4М is in test mode, as the test program asks. The
# ports are published in a temporary folder of this script, named to the program
# through SERIALCOMM_DIR. When the program ends, the simulator is stopped and the
# folder removed.
#
#   scripts/run.sh [PROGRAM] [ARGUMENTS...]
#
# PROGRAM is kalvero (the default), calibration or devtest; the arguments are handed on
# to it ("\debug" turns on debug mode). A program's INI file and files lie beside it in
# build/<its folder>.
set -euo pipefail
cd "$(dirname "$0")/.."

program=kalvero
case "${1:-}" in
  kalvero | calibration | devtest) program=$1; shift ;;
esac
case "$program" in
  kalvero) target=kalvero; binary=build/viewer/kalvero ;;
  calibration) target=calibration; binary=build/calibration/calibration ;;
  devtest) target=devtest; binary=build/devtest/devtest ;;
esac

scripts/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if ! grep -q "/CMakeFiles/$target\.dir\$" build/CMakeFiles/TargetDirectories.txt; then
  echo "$program is not built yet" >&2
  exit 1
fi
cmake --build build -j"$(nproc)" --target "$target" devsim_tool

ports=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-ports.XXXXXX")
devsim_pid=
program_pid=
cleanup() {
  for pid in $program_pid $devsim_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$ports"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

indicator_mode=()
if [ "$program" = devtest ]; then indicator_mode=(--test-mode); fi

# devsim ends by itself too when this shell dies.
build/tools/devsim/devsim --folder "$ports" \
  --port 3 --kind 1 --number 1234 --load 125 --ramp 1 --demo-memory "${indicator_mode[@]}" \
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
SERIALCOMM_DIR="$ports" "$binary" "$@" &
program_pid=$!
wait "$program_pid"
