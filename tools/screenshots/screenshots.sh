#!/bin/sh
# Screenshots of the login window and of the main window after logging in to the local
# simulator, taken under a virtual X server with a fresh home folder.
# Usage: tools/screenshots/screenshots.sh [build folder] [output folder]
# Needs xvfb (xvfb-run) and fonts-wqy-microhei; builds nothing (see the message below).
# The market runs from a weekday morning session (NUVELA_SHOTS_START overrides it), so
# the prices move whatever the time of day the pictures are taken.
set -eu
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshots"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshots nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
home=$(mktemp -d -t nuvela-shots.XXXXXX)
simlog="$home/sim.log"
"$sim" --start "${NUVELA_SHOTS_START:-2026-12-10 10:00}" >"$simlog" 2>&1 &
simpid=$!
trap 'kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; rm -rf "$home"' EXIT INT TERM
tries=0
until grep -q '^READY' "$simlog"; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 $simpid 2>/dev/null; then
        echo "nuvela-sim did not start:" >&2
        cat "$simlog" >&2
        exit 1
    fi
    sleep 0.05
done
HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
    env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$build/bin/resources" "$probe" "$out"
