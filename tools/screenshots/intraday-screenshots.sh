#!/bin/sh
# The intraday chart photographed on the local simulator under a virtual X server, each
# picture with a simulator of its own started at the market time it shows: a day product
# at 10:30 and at 13:45, and a night product at 00:30; at 10:30 also in main windows of
# 1600x1000, 800x600 and 500x300 with the cross-hair beside an axis label
# (nuvela-screenshot-intraday). The
# simulator and the terminal use a private copy of the bundle whose quote ports are moved
# out of the way (NUVELA_SHOTS_PORT_BASE, default 27100), so that several copies can run
# on one machine.
# Usage: tools/screenshots/intraday-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshot-intraday"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-intraday nuvela-sim" >&2
        exit 1
    fi
done
base=${NUVELA_SHOTS_PORT_BASE:-27100}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-intraday.XXXXXX)
simpid=
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM
cp -r "$build/bin/resources" "$work/resources"
sed -i -e "s/socketport=\"7001\"/socketport=\"$((base + 1))\"/" -e "s/stockPort=\"7003\"/stockPort=\"$((base + 3))\"/g" \
    -e "s/socketport=\"7004\"/socketport=\"$((base + 4))\"/" -e "s/httpport=\"8080\"/httpport=\"$((base + 80))\"/g" \
    "$work/resources/config.xml"
shoot() {
    start=$1 file=$2 kind=$3 sizes=${4:-}
    simlog="$work/sim-$file.log"
    "$sim" --resources "$work/resources" --start "$start" --futures-port 0 --trade-return-port 0 --broker-ports 0 \
        >"$simlog" 2>&1 &
    simpid=$!
    waitforsim
    home=$(mktemp -d "$work/home.XXXXXX")
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/resources" "$probe" "$out" "$file" "$kind" $sizes
    kill $simpid 2>/dev/null || true
    wait $simpid 2>/dev/null || true
    simpid=
}
shoot "2026-12-10 10:30" intraday-day-1030.png day sizes
shoot "2026-12-10 13:45" intraday-day-1345.png day
shoot "2026-12-11 00:30" intraday-night-0030.png night
