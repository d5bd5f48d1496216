#!/usr/bin/env bash
# Fuzzes the library reader for a bounded time: ./scripts/fuzz.sh [seconds]
# Any crash, leak, hang or sanitizer report makes it fail.
set -u
source "$(dirname "$0")/common.sh"

seconds="${1:-60}"
ensure_packages cmake make clang-14 libclang-rt-14-dev qt6-base-dev libboost-graph-dev
configure_and_build fuzz fuzz-library

corpus="$ROOT/build/fuzz/corpus"
mkdir -p "$corpus"
cp -n "$ROOT"/fuzz/seeds/* "$corpus"/ 2>/dev/null
cp -n "$ROOT"/examples/*.mol "$corpus"/ 2>/dev/null
artifacts="$ROOT/build/fuzz/artifacts/"
mkdir -p "$artifacts"

UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
"$ROOT/build/fuzz/fuzz/fuzz-library" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" 2>&1 | tail -n 25
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
    echo "Fuzzing found a fault (see $artifacts)." >&2
    exit 1
fi
echo "Fuzzing: no fault in ${seconds} s."
