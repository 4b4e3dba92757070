#!/usr/bin/env bash
# The game's answers to bad starts: each must be one clear line and the right exit code.
set -u
GAME="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

expect() { # expect NAME CODE PATTERN -- COMMAND...
    local name="$1" code="$2" pattern="$3"
    shift 4
    local output status
    output="$("$@" 2>&1)"
    status=$?
    if [[ $status -ne $code ]] || ! grep -qE -- "$pattern" <<<"$output"; then
        echo "FAIL $name: exit $status (wanted $code), output: $output"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

expect "unknown option prints the usage" 2 "Usage: .*verelta \[OPTIONS\]" -- "$GAME" --no-such-option
expect "missing content names the path" 1 "Missing content: $WORK/nowhere" -- \
    env DISPLAY=:0 "$GAME" --data "$WORK/data" --content "$WORK/nowhere"
touch "$WORK/file"
expect "an unwritable data folder names the path" 1 "data folder $WORK/file/sub is not writable" -- \
    env DISPLAY=:0 "$GAME" --data "$WORK/file/sub"
expect "no display is one line and exit 1" 1 "^verelta: No display" -- \
    env -u DISPLAY -u WAYLAND_DISPLAY "$GAME" --data "$WORK/data"

echo "$(( 4 - failures )) passed, $failures failed"
[[ $failures -eq 0 ]]
