#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ and runs each for a bounded time, starting from the seeds in fuzz/corpus/<name>/.
#   scripts/fuzz.sh                         # every target, 60 s each
#   FUZZ_SECONDS=600 scripts/fuzz.sh fuzz_decimal fuzz_exec_binding
# New inputs that reach new code are kept in build-fuzz/fuzz-corpus/<target>/; a crash, hang or
# report leaves its input in build-fuzz/fuzz-findings/<target>/ and makes the script fail. Replay one
# with: build-fuzz/bin/<target> <file>.
# FUZZ_BUILD_DIR changes the build folder, FUZZ_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
JOBS=${FUZZ_JOBS:-$(nproc)}
TARGETS=(fuzz_tsql_translator fuzz_exec_binding fuzz_ini_reader fuzz_text_codec fuzz_amount_words
         fuzz_decimal fuzz_quantity_check)
if [ $# -gt 0 ]; then
  TARGETS=("$@")
fi

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: run scripts/deps.sh" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARENDO_FUZZ=ON >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${TARGETS[@]}"

export QT_QPA_PLATFORM=offscreen
status=0
for t in "${TARGETS[@]}"; do
  seeds="fuzz/corpus/${t#fuzz_}"
  work="$BUILD_DIR/fuzz-corpus/$t"
  findings="$BUILD_DIR/fuzz-findings/$t"
  mkdir -p "$work" "$findings"
  echo "== $t: ${SECONDS_EACH} s"
  # -timeout: one input running longer than 10 s is a hang; -rss_limit_mb: a memory blow-up is a finding.
  if ! "$BUILD_DIR/bin/$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" "$work" "$seeds" 2>"$BUILD_DIR/fuzz-$t.log"; then
    echo "   FAILED: see $BUILD_DIR/fuzz-$t.log and $findings/" >&2
    tail -n 40 "$BUILD_DIR/fuzz-$t.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$BUILD_DIR/fuzz-$t.log" | tail -n 2
  fi
done
exit $status
