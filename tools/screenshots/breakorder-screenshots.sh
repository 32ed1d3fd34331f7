#!/bin/sh
# An order sent in the lunch break, photographed on the local simulator under a virtual X
# server (nuvela-screenshot-breakorder): the simulator starts on Monday 2026-12-14 at 13:10,
# runs ten times as fast to 13:12, at the market's pace while the order goes in, fast
# through the rest of the break and at the market's pace again from 13:29:50. Rebar trades
# again from 13:30: the order rests until then and fills with the afternoon's first deals.
#   break-order-ticket.png, break-order-confirm.png, break-order-answer.png: the buy at 13:12
#   break-order-resting.png: the open-orders tab, the order resting
#   break-order-filled.png, break-order-deal.png: the order done, its deal at 13:30
# Usage: tools/screenshots/breakorder-screenshots.sh [build folder] [output folder]
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
out=${2:-screenshots}
probe="$build/bin/nuvela-screenshot-breakorder"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-screenshot-breakorder nuvela-sim" >&2
        exit 1
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d -t nuvela-breakorder.XXXXXX)
simlog="$work/sim.log"
"$sim" --start "2026-12-14 13:10" --speed 10 --speed-at "2026-12-14 13:12:00=1" --speed-at "2026-12-14 13:12:40=60" \
    --speed-at "2026-12-14 13:29:50=1" --boot-port 0 --futures-port 0 --stock-port 0 --news-port 0 --http-port 0 \
    --trade-return-port 0 --broker-ports 0 >"$simlog" 2>&1 &
simpid=$!
trap 'kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; rm -rf "$work"' EXIT INT TERM
waitforsim
ready=$(grep '^READY' "$simlog" | head -n 1)
cp -R "$build/bin/resources" "$work/bundle"
python3 "$(dirname "$0")/private-config.py" "$ready" "$work/bundle/config.xml"
home=$(mktemp -d "$work/home.XXXXXX")
HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
    env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/bundle" \
    NUVELA_SHOTS_TRADE_RETURN_PORT="$(echo "$ready" | sed -n 's/.* trade-return=\([0-9]*\).*/\1/p')" "$probe" "$out"
