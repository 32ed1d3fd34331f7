#!/bin/sh
# Screenshots taken on the local simulator under a virtual X server: the login window,
# the main window with the live price table (nuvela-screenshots), and the data-detail page
# with fifteen-minute bars of the first futures product (nuvela-screenshot-detail), and the
# time-sharing, K-line and tick pages of that product (nuvela-screenshot-charts), and the
# detail-quote panel of the time-sharing page for a future and a stock
# (nuvela-screenshot-panel), and the news page with a sub-tab row, its spinner and an
# article (nuvela-screenshot-news), and the trade panel with the trade login dialog, its
# server list and editor, before and after a demo login, and its open orders, positions and
# funds after two orders, its password and statement pages (nuvela-screenshot-trade), and
# the per-price volume page (two pages) and the transaction statistics in both modes
# (nuvela-screenshot-daytick), and the K-line chart with day bars and KDJ, fifteen-minute
# bars with MACD and the bar box, and OHLC bars with BOLL (nuvela-screenshot-kline). Each
# probe runs with a fresh home folder of its own.
# Usage: tools/screenshots/screenshots.sh [build folder] [output folder]
# Needs xvfb (xvfb-run) and fonts-wqy-microhei; builds nothing (see the message below).
# The market runs from a weekday morning session (NUVELA_SHOTS_START overrides it), so
# the prices move whatever the time of day the pictures are taken.
# NUVELA_SHOTS_PROBES names the probes to run (default: all of them). NUVELA_SHOTS_PORT_BASE=N
# runs the simulator and the terminal on a private bundle copy whose servers listen on N
# (boot), N+2 (stock), N+3 (news) and N+4 (HTTP), with the broker gateways on ports the
# kernel chooses (the copy's trade sites are pointed at them), so that several runs can
# share a machine.
set -eu
build=${1:-build}
out=${2:-screenshots}
probes=""
for probe in ${NUVELA_SHOTS_PROBES:-nuvela-screenshots nuvela-screenshot-detail nuvela-screenshot-charts nuvela-screenshot-panel nuvela-screenshot-news nuvela-screenshot-trade nuvela-screenshot-daytick nuvela-screenshot-kline}; do
    probes="$probes $build/bin/$probe"
done
sim="$build/bin/nuvela-sim"
for program in $probes "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshots nuvela-screenshot-detail nuvela-screenshot-charts nuvela-screenshot-panel nuvela-screenshot-news nuvela-screenshot-trade nuvela-screenshot-daytick nuvela-screenshot-kline nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-shots.XXXXXX)
simlog="$work/sim.log"
resources="$build/bin/resources"
simports=""
if [ -n "${NUVELA_SHOTS_PORT_BASE:-}" ]; then
    base=$NUVELA_SHOTS_PORT_BASE
    cp -r "$resources" "$work/resources"
    resources="$work/resources"
    sed -i -e "s/socketport=\"7001\"/socketport=\"$base\"/" -e "s/stockPort=\"7003\"/stockPort=\"$((base + 2))\"/g" \
        -e "s/socketport=\"7004\"/socketport=\"$((base + 3))\"/" -e "s/8080/$((base + 4))/g" "$resources/config.xml"
    simports="--resources $resources --futures-port $((base + 1)) --broker-ports 0 --trade-return-port 0"
fi
# shellcheck disable=SC2086
"$sim" --start "${NUVELA_SHOTS_START:-2026-12-10 10:00}" $simports >"$simlog" 2>&1 &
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
if [ "$resources" != "$build/bin/resources" ]; then
    python3 "$(dirname "$0")/private-config.py" "$(grep '^READY' "$simlog")" "$resources/config.xml"
fi
for probe in $probes; do
    home=$(mktemp -d "$work/home.XXXXXX")
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$resources" "$probe" "$out"
done
