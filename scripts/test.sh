#!/usr/bin/env bash
# Sets up, builds and runs every test: the format and layering checks, a
# warnings-as-errors build with the whole suite (the check of the shipped
# level files among it), the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
JOBS=${JOBS:-$(nproc)}

# The cloud tests run against a throwaway PostgreSQL cluster of their own.
eval "$(./scripts/pg-cluster.sh start)"
trap './scripts/pg-cluster.sh stop "$TRIPEAKS_PG_DIR"' EXIT

# Every source follows .clang-format.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
# No folder includes a layer above it.
./scripts/check-layers.sh

# Line tables are all a failure's stack needs; full debug information costs a
# fifth of the compile time and most of the build folder.
cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIPEAKS_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build-ci -j "$JOBS"
# The window tests need a display: give them a virtual one.
xvfb-run -a -s "-screen 0 1080x1920x24" ctest --test-dir build-ci --output-on-failure -j "$JOBS"

# Build-time tools run under the sanitizers too; what cairo and fontconfig
# cache for the process is not ours.
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Clang builds the sanitized tree in half the time GCC takes (the Beast files
# most of all), and its warnings are errors too: the tree is checked by both.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRIPEAKS_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTRIPEAKS_SANITIZE=ON -DTRIPEAKS_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
cmake --build build-asan -j "$JOBS"
ctest --test-dir build-asan --output-on-failure -j "$JOBS"

# The parsers of outside bytes, fuzzed for a few seconds each on their seeds.
./scripts/fuzz.sh 5
