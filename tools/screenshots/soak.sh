#!/bin/sh
# The terminal left running on the local simulator under a virtual X server, its pages
# cycled, with its resident memory and CPU printed every minute (nuvela-soak).
# Usage: tools/screenshots/soak.sh [build folder] [minutes] [simulator options...]
#   e.g. --speed-at "2026-12-10 11:30=2000" --speed-at "2026-12-10 13:29=10" passes the lunch break
#   NUVELA_SOAK_SPEED      the simulator's speed (default 10 times the market's)
#   NUVELA_SOAK_START      the market time the simulator starts at (default a weekday morning)
#   NUVELA_SOAK_PAGES      the pages cycled, e.g. price,kline (see SoakProbe.cpp)
#   NUVELA_SOAK_CYCLE_S    seconds each page stays shown (default 30)
#   NUVELA_SOAK_STEP       1: each round of pages ends on the next product
#   NUVELA_SOAK_WRAP       a command the terminal runs under, e.g. "heaptrack -o /tmp/soak"
# The simulator listens on ports the kernel chooses, so several runs share a machine.
set -eu
. "$(dirname "$0")/sim-ready.sh"
build=${1:-build}
minutes=${2:-20}
shift $(($# < 2 ? $# : 2))
probe="$build/bin/nuvela-soak"
sim="$build/bin/nuvela-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "build first: cmake --build $build --target nuvela-soak nuvela-sim" >&2
        exit 1
    fi
done
speed=${NUVELA_SOAK_SPEED:-10}
work=$(mktemp -d -t nuvela-soak.XXXXXX)
simlog="$work/sim.log"
"$sim" --start "${NUVELA_SOAK_START:-2026-12-10 09:00}" --speed "$speed" --boot-port 0 --futures-port 0 \
    --stock-port 0 --news-port 0 --http-port 0 --trade-return-port 0 --broker-ports 0 "$@" >"$simlog" 2>&1 &
simpid=$!
trap 'kill $simpid 2>/dev/null; wait $simpid 2>/dev/null; rm -rf "$work"' EXIT INT TERM
waitforsim
cp -R "$build/bin/resources" "$work/bundle"
python3 "$(dirname "$0")/private-config.py" "$(grep '^READY' "$simlog" | head -n 1)" "$work/bundle/config.xml"
mkdir -p "$work/home"
echo "simulator at speed $speed from ${NUVELA_SOAK_START:-2026-12-10 09:00}; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" xvfb-run --auto-servernum --server-args="-screen 0 1440x900x24" \
    env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$work/bundle" NUVELA_SOAK_MINUTES="$minutes" NUVELA_SOAK_SPEED="$speed" \
    ${NUVELA_SOAK_WRAP:-} "$probe" "$work"
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
