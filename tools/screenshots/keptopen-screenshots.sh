#!/bin/sh
# Pages kept open across a market's open, photographed on the local simulator under a
# virtual X server (nuvela-screenshot-daysync in its kept-open mode). Each picture is a
# session of its own: the simulator starts before the open, runs fast through the night
# with its clock schedule and stands still a few minutes after the open; the page is shown
# right after the login and stays on screen until then.
#   stock-tick.png, stock-statistics.png: the first stock, Monday 14:58 to Tuesday 09:34
#   future-kline-15min.png: the first night-session future, Friday 20:56 to 21:06
# Usage: tools/screenshots/keptopen-screenshots.sh [build folder] [output folder]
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
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-keptopen.XXXXXX)
simpid=
trap 'if [ -n "$simpid" ]; then kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; fi; rm -rf "$work"' EXIT INT TERM

# session <name> <stock|future> <page> <photograph at yyyy-MM-ddTHH:MM:SS> <sim arguments...>
session() {
    name=$1 kind=$2 page=$3 at=$4
    shift 4
    simlog="$work/sim.log"
    "$sim" --boot-port 0 --futures-port 0 --stock-port 0 --news-port 0 --http-port 0 --trade-return-port 0 \
        --broker-ports 0 "$@" >"$simlog" 2>&1 &
    simpid=$!
    waitforsim
    ready=$(grep '^READY' "$simlog" | head -n 1)
    rm -rf "$work/bundle"
    cp -R "$build/bin/resources" "$work/bundle"
    python3 "$(dirname "$0")/private-config.py" "$ready" "$work/bundle/config.xml"
    home=$(mktemp -d "$work/home.XXXXXX")
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/bundle" "$probe" "$out" kept "$kind" "$page" "$at" "$name"
    kill $simpid
    wait $simpid 2>/dev/null || true
    simpid=
}

for page in tick statistics; do
    session "stock-$page" stock "$page" 2026-12-15T09:33:30 --start "2026-12-14 14:58:00" --speed 30 \
        --speed-at "2026-12-14 15:00:30=5000" --speed-at "2026-12-15 09:28:00=30" --speed-at "2026-12-15 09:34:00=0"
done
session future-kline-15min future kline-15min 2026-12-11T21:05:30 --start "2026-12-11 20:56:00" --speed 30 \
    --speed-at "2026-12-11 21:06:00=0"
