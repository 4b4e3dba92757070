#!/usr/bin/env bash
# Runs fuzz targets side by side for SECONDS each: run.sh SECONDS TARGET...
# With no TARGET it runs every target, two at a time.
# Each works on build/fuzz/corpus/TARGET and leaves its findings and log in build/fuzz/findings.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build/fuzz"
ALL=(script expression slot savefile localization config schedule reply)
seconds="$1"
shift
if [ "$#" -eq 0 ]; then
    status=0
    for ((i = 0; i < ${#ALL[@]}; i += 2)); do
        "$0" "$seconds" "${ALL[@]:i:2}" || status=1
    done
    exit "$status"
fi
mkdir -p "$BUILD/findings"
pids=()
for target in "$@"; do
    mkdir -p "$BUILD/findings/$target"
    # The story engine of the slot target draws offscreen and plays no sound; its store is in memory.
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TMPDIR=/dev/shm \
        "$BUILD/tools/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$BUILD/findings/$target/" \
        "$BUILD/corpus/$target" >"$BUILD/findings/$target.log" 2>&1 &
    pids+=("$!")
done
status=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "fuzz_${*:$((i + 1)):1}: a finding, see $BUILD/findings/${*:$((i + 1)):1}.log" >&2
        status=1
    fi
done
for target in "$@"; do
    echo "== $target"
    grep -E '^(stat::|Done|#[0-9]+ *DONE)' "$BUILD/findings/$target.log" | tail -n 6 || true
done
exit "$status"
