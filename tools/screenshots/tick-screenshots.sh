#!/bin/sh
# The tick chart photographed on the local simulator under a virtual X server, at 10:00 of
# a weekday, an hour into the day session: the day's deals (tick-day.png), the cross-hair
# beside an axis label in main windows of 1600x1000, 800x600 and 500x300
# (tick-cursor-axis-<w>x<h>.png), then zoomed in
# with the cross-hair and the detail box (tick-zoomed.png), then a two-decimal product
# (gold), whose percent scale steps a few thousandths of a percent a row
# (tick-two-decimals.png) (nuvela-screenshot-tick). The simulator and the terminal use a
# private copy of the bundle whose quote ports are moved out of the way
# (NUVELA_SHOTS_PORT_BASE, default 27400), so that several copies can run on one machine.
# Usage: tools/screenshots/tick-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshot-tick"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-tick nuvela-sim" >&2
        exit 1
    fi
done
base=${NUVELA_SHOTS_PORT_BASE:-27400}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-tick.XXXXXX)
simpid=
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM
cp -r "$build/bin/resources" "$work/resources"
sed -i -e "s/socketport=\"7001\"/socketport=\"$((base + 1))\"/" -e "s/stockPort=\"7003\"/stockPort=\"$((base + 3))\"/g" \
    -e "s/socketport=\"7004\"/socketport=\"$((base + 4))\"/" -e "s/httpport=\"8080\"/httpport=\"$((base + 80))\"/g" \
    "$work/resources/config.xml"
simlog="$work/sim.log"
"$sim" --resources "$work/resources" --start "${NUVELA_SHOTS_START:-2026-12-10 10:00}" --futures-port 0 \
    --trade-return-port 0 --broker-ports 0 >"$simlog" 2>&1 &
simpid=$!
waitforsim
home=$(mktemp -d "$work/home.XXXXXX")
HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24" \
    env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/resources" "$probe" "$out"
