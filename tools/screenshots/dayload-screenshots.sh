#!/bin/sh
# The statistics page of the first futures product photographed once its day's deals have
# loaded, against simulators whose market deals while each request of them is on its way
# (--history-growth 1 and 3: every answer leaves once the product dealt that many times more,
# statistics-growth-1.png and statistics-growth-3.png), and against one that counts a range's
# end exclusively and cuts the second exchange of the day's deals, the one after a short page
# (statistics-cut.png: the load fails and the page says so). For each run the requests of the
# day's deals the simulator got, the items each asked and what its answer held, go to
# dayload-<label>.txt and standard output. Each run has a simulator of its own from the same
# market time (a weekday morning unless NUVELA_SHOTS_START says otherwise), its market running
# NUVELA_SHOTS_SPEED times as fast as real time (default 5) so the products deal while they
# are asked. Every port is chosen by the kernel and the probe reads a copy of the bundle
# naming them.
# Usage: tools/screenshots/dayload-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshot-daytick"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-daytick nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-dayload.XXXXXX)
simpid=
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM
# shoot <label> [simulator option ...]
shoot() {
    label=$1
    shift
    simlog="$work/sim-$label.log"
    "$sim" --start "${NUVELA_SHOTS_START:-2026-12-10 10:00}" --speed "${NUVELA_SHOTS_SPEED:-5}" --boot-port 0 \
        --futures-port 0 --stock-port 0 --news-port 0 --http-port 0 --trade-return-port 0 --broker-ports 0 "$@" \
        >"$simlog" 2>&1 &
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
    grep "day's deals of" "$simlog" >"$out/dayload-$label.txt" || true
    echo "requests of the day's deals ($label):"
    cat "$out/dayload-$label.txt"
}
shoot growth-1 --history-growth 1
shoot growth-3 --history-growth 3
shoot cut --history-counting end-exclusive --history-cut 2
