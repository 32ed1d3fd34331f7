#!/bin/sh
# The data-detail page's fifteen-minute tab (five-minute bars, back-filled) photographed on
# a stopped market where its first answer and its back-fill meet (nuvela-screenshot-detail),
# once for each way the simulator cuts a range (--history-counting): as asked (label
# as-asked), a range's first 100 items only (first-100) and without its end item
# (end-exclusive); NUVELA_SHOTS_COUNTINGS lists others. Writes detail-meeting-<label>.png
# and detail-rows-<label>.txt for each, prints the rows around the meeting row, and says
# whether every way gave the rows of the server that cuts nothing (the newest rows both
# hold: a first answer cut short starts the back-fill later). Each run has a simulator
# of its own, frozen at the same market time (Monday 10:40 unless NUVELA_SHOTS_START says
# otherwise). Every port is chosen by the kernel and the probe reads a copy of the bundle
# naming them.
# Usage: tools/screenshots/paging-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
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
work=$(mktemp -d -t nuvela-paging.XXXXXX)
simpid=
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM
# The base bars a first answer of the newest 255 holds from a server counting so.
newest_bars() {
    case $1 in
        first-*) cap=${1#first-}; cap=${cap%%+*}; [ "$cap" -lt 255 ] && echo "$cap" || echo 255 ;;
        *inclusive*) echo 256 ;;
        *) echo 255 ;;
    esac
}
shoot() {
    counting=$1
    simlog="$work/sim-$counting.log"
    "$sim" --start "${NUVELA_SHOTS_START:-2026-12-14 10:40}" --speed 0 --boot-port 0 --futures-port 0 --stock-port 0 \
        --news-port 0 --http-port 0 --trade-return-port 0 --broker-ports 0 --history-counting "$counting" >"$simlog" 2>&1 &
    simpid=$!
    waitforsim
    cp -R "$build/bin/resources" "$work/bundle-$counting"
    python3 "$(dirname "$0")/private-config.py" "$(grep '^READY' "$simlog" | head -n 1)" "$work/bundle-$counting/config.xml"
    home=$(mktemp -d "$work/home.XXXXXX")
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/bundle-$counting" "$probe" "$out" "$counting" \
        "$(newest_bars "$counting")"
    kill $simpid 2>/dev/null || true
    wait $simpid 2>/dev/null || true
    simpid=
}
countings=${NUVELA_SHOTS_COUNTINGS:-first-100 end-exclusive}
shoot as-asked
for counting in $countings; do
    shoot "$counting"
    # A first answer cut short starts the back-fill later: compare the newest rows both hold,
    # leaving out the cut way's oldest row (its bucket may begin before the back-fill).
    rows=$(($(wc -l <"$out/detail-rows-$counting.txt") - 1))
    if [ "$(tail -n "$rows" "$out/detail-rows-as-asked.txt")" = "$(tail -n "$rows" "$out/detail-rows-$counting.txt")" ]; then
        echo "$counting: its newest $rows rows are those of the server that cuts nothing"
    else
        echo "$counting: rows differ from the server that cuts nothing"
    fi
done
