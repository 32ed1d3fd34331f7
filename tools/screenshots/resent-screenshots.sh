#!/bin/sh
# The tick chart and the data-detail page's tick and minute tabs photographed twice on a
# stopped market (nuvela-screenshot-resent): once with the simulator's history answers as
# they are (tick-clean.png, detail-ticks-clean.png and detail-ticks-top-clean.png, the tab
# scrolled to its first rows, detail-minutes-clean.png and detail-minutes-top-clean.png),
# once with every answer spoilt as a faulty server spoils it (tick-<fault>.png,
# detail-ticks-<fault>.png, ...; the fault is late-deal unless NUVELA_SHOTS_FAULT names
# another of nuvela-sim's --history-fault, repeated-minutes for instance). Each
# run has a simulator of its own, frozen at the same market time (two minutes into a night
# session unless NUVELA_SHOTS_START says otherwise: a short day, whose every deal the chart
# shows), so the pages of the two runs must be the same pixel for pixel; the script says
# whether they are. Every port is chosen by the kernel and the probe reads a copy of the
# bundle naming them.
# Usage: tools/screenshots/resent-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
fault=${NUVELA_SHOTS_FAULT:-late-deal}
probe="$build/bin/nuvela-screenshot-resent"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-resent nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-resent.XXXXXX)
simpid=
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM
# shoot <label> [simulator option ...]
shoot() {
    label=$1
    shift
    simlog="$work/sim-$label.log"
    "$sim" --start "${NUVELA_SHOTS_START:-2026-12-09 21:02}" --speed 0 --boot-port 0 --futures-port 0 --stock-port 0 \
        --news-port 0 --http-port 0 --trade-return-port 0 --broker-ports 0 "$@" >"$simlog" 2>&1 &
    simpid=$!
    waitforsim
    cp -R "$build/bin/resources" "$work/bundle-$label"
    python3 "$(dirname "$0")/private-config.py" "$(grep '^READY' "$simlog" | head -n 1)" "$work/bundle-$label/config.xml"
    home=$(mktemp -d "$work/home.XXXXXX")
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/bundle-$label" "$probe" "$out" "$label"
    kill $simpid 2>/dev/null || true
    wait $simpid 2>/dev/null || true
    simpid=
}
shoot clean
shoot "$fault" --history-fault "$fault"
for page in tick detail-ticks detail-ticks-top detail-minutes detail-minutes-top; do
    if cmp -s "$out/$page-clean.png" "$out/$page-$fault.png"; then
        echo "$page: the same for clean and $fault answers"
    else
        echo "$page: clean and $fault answers differ"
    fi
done
