#!/usr/bin/env bash
# Starts the game in a real X window under Xvfb, clicks in it, then closes it as the system would
# (SIGTERM) and checks that it quit cleanly.
set -euo pipefail
GAME="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

DISPLAY_NUMBER=$((90 + RANDOM % 100))
Xvfb ":$DISPLAY_NUMBER" -screen 0 720x1280x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break || sleep 0.05
done

SDL_AUDIODRIVER=dummy "$GAME" --data "$WORK/data" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
if ! WINDOW=$(timeout 20 xdotool search --sync --name '^Verelta$' | head -1); then
    cat "$WORK/game.log" >&2
    echo "window-smoke: the game opened no window" >&2
    exit 1
fi
sleep 1
xdotool mousemove --window "$WINDOW" 200 400 click 1
sleep 0.5
if ! kill -0 "$GAME_PID" 2>/dev/null; then
    cat "$WORK/game.log" >&2
    echo "window-smoke: the game ended after a click" >&2
    exit 1
fi
kill -TERM "$GAME_PID"
STATUS=0
wait "$GAME_PID" || STATUS=$?
if [[ $STATUS -ne 0 ]]; then
    cat "$WORK/game.log" >&2
    echo "window-smoke: the game exited with $STATUS" >&2
    exit 1
fi
echo "window-smoke: opened, clicked and closed cleanly" >&2
