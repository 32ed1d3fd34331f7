#!/bin/sh
# Screenshots taken on the local simulator under a virtual X server: the login window
# (before, while and after logging in, and after a refused logon), the main window with
# the live price table, the keyboard search after typing zsyh (招商银行 found by 行's
# reading háng), the search listing the index futures over the main window at 1600x1000,
# 800x600 and 500x300, and the main window with a lost futures connection (nuvela-screenshots),
# the data-detail page with fifteen-minute bars of the first futures product
# (nuvela-screenshot-detail), the time-sharing, K-line and tick pages of that product
# (nuvela-screenshot-charts), the detail-quote panel of the time-sharing page for a future
# and a stock (nuvela-screenshot-panel), the news page with a sub-tab row, its spinner,
# an article and its list of all news with the trade panel open at the three sizes
# (nuvela-screenshot-news), the trade panel with the trade login dialog, its
# server list and editor, before and after a demo login, and its open orders, positions,
# funds and history after three orders (one dealt for nine digits), the order ticket before a
# product is chosen, its password and statement pages (nuvela-screenshot-trade), an order the
# hs broker carries out only after the order window's deadline (nuvela-screenshot-lateorder:
# the simulator holds the hs desk's first order 20 seconds), and
# the per-price volume page (two pages) and the transaction statistics in both modes
# (nuvela-screenshot-daytick), and the K-line chart with day bars and KDJ, the cross-hair on
# the newest day bar (also in the narrowest main window), fifteen-minute bars with MACD and
# the bar box, OHLC bars with BOLL, the cursor's KDJ and MACD read-outs in main windows of
# 1600x1000, 800x600 and 500x300 and day bars in a short one of 900x360, the bar box across a
# period change,
# every indicator pane of a two-decimal product on thirty-minute and day bars paged back to
# the oldest bar, and the bar box across a product change (nuvela-screenshot-kline), and at
# 800x600, 620x500 and 500x300 the toolbar's overflow menu and the day K-line chosen from it,
# the keyboard search after keys typed fast at the X server, the data-detail page's title and
# at 500x300 the news page's tabs (nuvela-screenshot-reach). Each probe runs with a fresh home
# folder of its own.
# Usage: tools/screenshots/screenshots.sh [build folder] [output folder]
# Needs xvfb (xvfb-run) and fonts-wqy-microhei; builds nothing (see the message below).
# The market runs from a weekday morning session (NUVELA_SHOTS_START overrides it), so
# the prices move whatever the time of day the pictures are taken.
# NUVELA_SHOTS_PROBES names the probes to run (default: all of them). The simulator and
# every broker gateway listen on ports the kernel chooses, and the probes read a copy of
# the bundle whose config.xml names them (private-config.py), so several runs (and other
# simulators) share a machine without colliding.
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
probes=""
for probe in ${NUVELA_SHOTS_PROBES:-nuvela-screenshots nuvela-screenshot-detail nuvela-screenshot-charts nuvela-screenshot-panel nuvela-screenshot-news nuvela-screenshot-trade nuvela-screenshot-lateorder nuvela-screenshot-daytick nuvela-screenshot-kline nuvela-screenshot-reach}; do
    probes="$probes $build/bin/$probe"
done
sim="$build/bin/nuvela-sim"
for program in $probes "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshots nuvela-screenshot-detail nuvela-screenshot-charts nuvela-screenshot-panel nuvela-screenshot-news nuvela-screenshot-trade nuvela-screenshot-lateorder nuvela-screenshot-daytick nuvela-screenshot-kline nuvela-screenshot-reach nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-shots.XXXXXX)
simlog="$work/sim.log"
"$sim" --start "${NUVELA_SHOTS_START:-2026-12-10 10:00}" --boot-port 0 --futures-port 0 --stock-port 0 \
    --news-port 0 --http-port 0 --trade-return-port 0 --broker-ports 0 --order-backlog hs=20 >"$simlog" 2>&1 &
simpid=$!
trap 'kill -CONT $simpid 2>/dev/null; kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; rm -rf "$work"' EXIT INT TERM
waitforsim
# bundle <folder>: the build's bundle with config.xml naming the simulator's ports.
bundle() {
    cp -R "$build/bin/resources" "$1"
    python3 "$(dirname "$0")/private-config.py" "$(grep '^READY' "$simlog" | head -n 1)" "$1/config.xml"
}
bundle "$work/bundle"
bundle "$work/refused"
# Nothing listens on port 1: every logon of this copy is refused.
sed -i 's/\(<hqSitItem [^>]*socketport="\)[0-9]*/\11/' "$work/refused/config.xml"

# The screen is as large as the largest window the layouts are looked at in (the main
# window opens filling it and cannot grow past it).
screen=1600x1000
# photograph <bundle> <probe> [VARIABLE=value ...]
photograph() {
    home=$(mktemp -d "$work/home.XXXXXX")
    resources=$1
    probe=$2
    shift 2
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 ${screen}x24" \
        env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$resources" "$@" "$probe" "$out"
}
for probe in $probes; do
    if [ "$probe" = "$build/bin/nuvela-screenshots" ]; then
        # Pauses the simulator for a moment to catch the login in progress and a lost connection.
        photograph "$work/bundle" "$probe" NUVELA_SHOTS_SIM_PID=$simpid
        photograph "$work/refused" "$probe" NUVELA_SHOTS_REFUSED=1
    elif [ "$probe" = "$build/bin/nuvela-screenshot-lateorder" ]; then
        # The trade-return push listens on a port the kernel chose: the probe's server names it.
        photograph "$work/bundle" "$probe" \
            NUVELA_SHOTS_TRADE_RETURN_PORT="$(grep '^READY' "$simlog" | head -n 1 | sed -n 's/.* trade-return=\([0-9]*\).*/\1/p')"
    else
        photograph "$work/bundle" "$probe"
    fi
done
