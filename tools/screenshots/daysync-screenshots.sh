#!/bin/sh
# The pages of a night-session future photographed on the local simulator under a virtual
# X server across the 21:00 open of the next trading day and across a lost connection
# (nuvela-screenshot-daysync): the simulator starts a Friday at 20:57 and runs fast
# (NUVELA_SHOTS_SPEED, default 20); once the probe photographed the pages after the open
# (open-*.png) it writes <output>/reconnect-now, and the simulator is stopped and started
# again on the same ports later that night (23:58), so that the terminal logs on again and
# its pages ask again for their day (reconnect-*.png).
# Usage: tools/screenshots/daysync-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshot-daysync"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-daysync nuvela-sim" >&2
        exit 1
    fi
done
speed=${NUVELA_SHOTS_SPEED:-20}
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/reconnect-now"
work=$(mktemp -d -t nuvela-daysync.XXXXXX)
simpid=
probepid=
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM
simlog="$work/sim.log"
# startsim <start> [port flags]: the simulator in the background, waited for until READY.
startsim() {
    start=$1
    shift
    : >"$simlog"
    "$sim" --start "$start" --speed "$speed" --news-port 0 --http-port 0 --trade-return-port 0 --broker-ports 0 \
        "$@" >"$simlog" 2>&1 &
    simpid=$!
    waitforsim
}
startsim "2026-12-11 20:57:00" --boot-port 0 --futures-port 0 --stock-port 0
ready=$(grep '^READY' "$simlog" | head -n 1)
port() { echo "$ready" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
boot=$(port boot)
futures=$(port futures)
stock=$(port stock)
cp -R "$build/bin/resources" "$work/bundle"
python3 "$(dirname "$0")/private-config.py" "$ready" "$work/bundle/config.xml"
home=$(mktemp -d "$work/home.XXXXXX")
HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
    env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/bundle" "$probe" "$out" &
probepid=$!
tries=0
until [ -e "$out/reconnect-now" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 2400 ] || ! kill -0 $probepid 2>/dev/null; then
        echo "the probe never asked for the reconnect" >&2
        wait $probepid || true
        exit 1
    fi
    sleep 0.05
done
rm -f "$out/reconnect-now"
kill $simpid
wait $simpid 2>/dev/null || true
simpid=
sleep 1
startsim "2026-12-11 23:58:00" --boot-port "$boot" --futures-port "$futures" --stock-port "$stock"
wait $probepid
