#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (in build-fuzz, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each on its seed
# corpus for a while.
#   ./scripts/fuzz.sh              5 seconds each, every harness
#   ./scripts/fuzz.sh 600 layout   ten minutes on the layout reader
# New inputs go to build-fuzz/corpus/<name>, crashes to build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-5}
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then TARGETS=(layout levelmap saverecord stockcode date protocol qoi); fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (./scripts/deps.sh installs it); skipped"
  exit 0
fi
JOBS=${JOBS:-$(nproc)}
# Line tables are all a crash's stack needs.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTRIPEAKS_FUZZ=ON -DTRIPEAKS_SANITIZE=ON -DBUILD_TESTING=OFF -DTRIPEAKS_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"
mkdir -p build-fuzz/crashes
for t in "${TARGETS[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "fuzz: $t for ${SECONDS_EACH}s"
  # The first folder takes what the run finds; the seeds in the repository stay as they are.
  rc=0
  "build-fuzz/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t-" \
    "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"build-fuzz/$t.log" 2>&1 || rc=$?
  grep -E "^stat::number_of_executed_units" "build-fuzz/$t.log" || true
  if [ "$rc" -ne 0 ]; then
    tail -n 40 "build-fuzz/$t.log"
    echo "fuzz: $t failed; the input that did it is in build-fuzz/crashes/"
    exit 1
  fi
done
