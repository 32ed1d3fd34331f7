#!/bin/sh
# The K-line chart paged back to its oldest bar against a simulator that keeps only the
# newest 1,200 one-minute bars (600 day bars) of a series, numbered from the oldest it keeps
# (--history-keep 1200), with the market running at ten times real speed: one-minute bars
# from 13:35 on a Monday, and day bars across the 21:00 open of the night session (which
# begins the next trading day). The chart scrolls back a page at a time, seven seconds apart
# (NUVELA_SHOTS_PAGE_PAUSE_MS), so that bars open between its requests and renumber the
# series (nuvela-screenshot-kline-oldest). Writes kline-1min-moving-oldest.png and
# kline-day-moving-oldest.png, each with the cross-hair on the oldest bar shown, and prints
# that bar's time beside the first bar of the whole series asked at once. Each run has a
# simulator of its own; every port is chosen by the kernel and the probe reads a copy of
# the bundle naming them.
# Usage: tools/screenshots/moving-paging-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshot-kline-oldest"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-kline-oldest nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-moving.XXXXXX)
simpid=
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM
# shoot <label> <market start> <period code>
shoot() {
    simlog="$work/sim-$1.log"
    "$sim" --start "$2" --speed "${NUVELA_SHOTS_SPEED:-10}" --history-keep 1200 --boot-port 0 --futures-port 0 \
        --stock-port 0 --news-port 0 --http-port 0 --trade-return-port 0 --broker-ports 0 >"$simlog" 2>&1 &
    simpid=$!
    waitforsim
    cp -R "$build/bin/resources" "$work/bundle-$1"
    python3 "$(dirname "$0")/private-config.py" "$(grep '^READY' "$simlog" | head -n 1)" "$work/bundle-$1/config.xml"
    home=$(mktemp -d "$work/home.XXXXXX")
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/bundle-$1" NUVELA_SHOTS_PERIODS="$3" "$probe" "$out"
    kill $simpid 2>/dev/null || true
    wait $simpid 2>/dev/null || true
    simpid=
}
shoot 1min "2026-12-14 13:35" 11
shoot day "2026-12-14 20:59" 21
