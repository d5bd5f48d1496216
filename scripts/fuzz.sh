#!/usr/bin/env bash
# Fuzzes the library reader, then the chemistry module's SMILES and MDL
# readers, for a bounded time in all: ./scripts/fuzz.sh [seconds]
# Any crash, leak, hang or sanitizer report makes it fail.
set -u
source "$(dirname "$0")/common.sh"

seconds="${1:-60}"
ensure_packages cmake make clang-14 libclang-rt-14-dev qt6-base-dev libboost-graph-dev librdkit-dev
configure_and_build fuzz fuzz-library fuzz-chemistry

artifacts="$ROOT/build/fuzz/artifacts/"
mkdir -p "$artifacts"
half=$(( (seconds + 1) / 2 ))

# fuzz_target corpus seconds seed-folder...
fuzz_target() {
    local target="$1" corpus="$ROOT/build/fuzz/$2" time="$3"
    shift 3
    mkdir -p "$corpus"
    local seeds
    for seeds in "$@"; do cp -n "$seeds"/* "$corpus"/ 2>/dev/null; done
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" \
    "$ROOT/build/fuzz/fuzz/$target" -max_total_time="$time" -timeout=60 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" 2>&1 | tail -n 25
    if [ "${PIPESTATUS[0]}" -ne 0 ]; then
        echo "Fuzzing $target found a fault (see $artifacts)." >&2
        exit 1
    fi
}
fuzz_target fuzz-library corpus "$half" "$ROOT/fuzz/seeds" "$ROOT/examples"
fuzz_target fuzz-chemistry corpus-chemistry "$half" "$ROOT/fuzz/seeds-chemistry"
echo "Fuzzing: no fault in ${seconds} s."
