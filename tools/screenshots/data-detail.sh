#!/bin/sh
# A screenshot of the data-detail page on the local simulator (fifteen-minute bars of the
# first futures product), taken under a virtual X server with a fresh home folder.
# Usage: tools/screenshots/data-detail.sh [build folder] [output folder]
# Needs xvfb (xvfb-run) and fonts-wqy-microhei; builds nothing (see the message below).
set -eu
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshot-detail"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-detail nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
home=$(mktemp -d -t nuvela-shots.XXXXXX)
simlog="$home/sim.log"
"$sim" >"$simlog" 2>&1 &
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
