#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test suite
# headless: first the non-GUI tests under address and undefined-behaviour sanitizers,
# then the programs and the rest of the tests in the normal build (its ctest summary is
# the closing line). Each test is built and run once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

# A build folder is made with Ninja; one that exists keeps the generator it was made with.
configure() {
  local dir=$1
  shift
  local generator=()
  if [ ! -f "$dir/CMakeCache.txt" ]; then generator=(-G Ninja); fi
  cmake "${generator[@]}" -S . -B "$dir" "$@" >/dev/null
}

# The sanitizer build holds only the libraries and the tests labelled core.
configure build-asan -DKALVERO_SANITIZE=ON -DKALVERO_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j"$jobs"
asan_status=0
ctest --test-dir build-asan -L core --output-on-failure -j"$jobs" || asan_status=$?

# The normal build leaves out the tests the sanitizer build has run.
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVERO_CORE_TESTS=OFF
cmake --build build -j"$jobs"
status=0
ctest --test-dir build --output-on-failure -j"$jobs" || status=$?

if [ "$asan_status" -ne 0 ]; then
  echo "Sanitizer run failed (see above)."
  exit "$asan_status"
fi
exit "$status"
