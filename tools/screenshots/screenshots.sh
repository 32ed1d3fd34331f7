#!/bin/sh
# Screenshots taken on the local simulator under a virtual X server: the login window,
# the main window with the live price table (nuvela-screenshots), and the data-detail page
# with fifteen-minute bars of the first futures product (nuvela-screenshot-detail), and the
# time-sharing, K-line and tick pages of that product (nuvela-screenshot-charts), and the
# detail-quote panel of the time-sharing page for a future and a stock (nuvela-screenshot-panel), and
# the per-price volume page (two pages) and the transaction statistics in both modes
# (nuvela-screenshot-daytick). Each probe runs with a fresh home folder of its own.
# Usage: tools/screenshots/screenshots.sh [build folder] [output folder]
# Needs xvfb (xvfb-run) and fonts-wqy-microhei; builds nothing (see the message below).
# The market runs from a weekday morning session (NUVELA_SHOTS_START overrides it), so
# the prices move whatever the time of day the pictures are taken.
set -eu
build=${1:-build}
out=${2:-screenshots}
probes="$build/bin/nuvela-screenshots $build/bin/nuvela-screenshot-detail $build/bin/nuvela-screenshot-charts $build/bin/nuvela-screenshot-panel $build/bin/nuvela-screenshot-daytick"
sim="$build/bin/nuvela-sim"
for program in $probes "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshots nuvela-screenshot-detail nuvela-screenshot-charts nuvela-screenshot-panel nuvela-screenshot-daytick nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-shots.XXXXXX)
simlog="$work/sim.log"
"$sim" --start "${NUVELA_SHOTS_START:-2026-12-10 10:00}" >"$simlog" 2>&1 &
simpid=$!
trap 'kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; rm -rf "$work"' EXIT INT TERM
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
for probe in $probes; do
    home=$(mktemp -d "$work/home.XXXXXX")
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$build/bin/resources" "$probe" "$out"
done
