#!/bin/sh
# Orders whose answer never came, photographed on the local simulator under a virtual X
# server (nuvela-screenshot-unknownorder), one simulator for each case, its market from
# 2026-12-10 10:00 (NUVELA_SHOTS_START overrides it):
#   line-*.png      the hs broker holds the first order 40 s; the trader logs in again over
#                   the broker's TCP line while it is unknown
#   clock+4-*.png, clock-4-*.png, clock+60-*.png, clock-60-*.png
#                   the hs broker's clock runs 4 or 60 seconds ahead of or behind the
#                   market's; it answers the first order at once and holds the second 20 s
#   two-*.png       the hs broker holds the first two orders 40 s each; the second is sent
#                   knowingly while the first is unknown
#   known-*.png     the hs broker answers the first order at once and holds the second 40 s;
#                   between the two the trader logs in again over the broker's TCP line
# The probe prints the order window's line at each picture and the open-orders tab's foot
# line at the end. NUVELA_SHOTS_CASES names the cases to run (default: all of them).
# Usage: tools/screenshots/unknownorder-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshot-unknownorder"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-unknownorder nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-unknownorder.XXXXXX)
simpid=""
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM

# photograph <case> <tag> <simulator flags...>
photograph() {
    case=$1
    tag=$2
    shift 2
    simlog="$work/sim-$tag.log"
    "$sim" --start "${NUVELA_SHOTS_START:-2026-12-10 10:00}" --boot-port 0 --futures-port 0 --stock-port 0 \
        --news-port 0 --http-port 0 --trade-return-port 0 --broker-ports 0 "$@" >"$simlog" 2>&1 &
    simpid=$!
    waitforsim
    ready=$(grep '^READY' "$simlog" | head -n 1)
    rm -rf "$work/bundle"
    cp -R "$build/bin/resources" "$work/bundle"
    python3 "$(dirname "$0")/private-config.py" "$ready" "$work/bundle/config.xml"
    home=$(mktemp -d "$work/home.XXXXXX")
    echo "== $tag"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/bundle" NUVELA_SHOTS_CASE="$case" NUVELA_SHOTS_TAG="$tag" \
        NUVELA_SHOTS_TRADE_RETURN_PORT="$(echo "$ready" | sed -n 's/.* trade-return=\([0-9]*\).*/\1/p')" "$probe" "$out"
    kill $simpid 2>/dev/null
    wait $simpid 2>/dev/null || true
    simpid=""
}
for run in ${NUVELA_SHOTS_CASES:-line clock+4 clock-4 clock+60 clock-60 two known}; do
    case $run in
        line) photograph line line --order-backlog hs=40 ;;
        clock*) photograph clock "$run" --order-backlog hs=20/2 --broker-clock "hs=${run#clock}" ;;
        two) photograph two two --order-backlog hs=40/1-2 ;;
        known) photograph known known --order-backlog hs=40/2 ;;
        *) echo "no case $run" >&2; exit 1 ;;
    esac
done
