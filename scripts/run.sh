#!/usr/bin/env bash
# Installs what the build needs, builds the terminal and the market simulator, starts the
# simulator on the ports of resources/config.xml, then the terminal against it. The
# simulator stops when the terminal quits.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NUVELA_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja
cmake --build "$BUILD" --target nuvela nuvela-sim

SIM_LOG="$(mktemp -t nuvela-sim.XXXXXX)"
SIM_PID=""
stop_simulator() {
  if [ -n "$SIM_PID" ] && kill -0 "$SIM_PID" 2>/dev/null; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  rm -f "$SIM_LOG"
}
trap stop_simulator EXIT INT TERM

"$BUILD/bin/nuvela-sim" >"$SIM_LOG" 2>&1 &
SIM_PID=$!
for _ in $(seq 1 200); do
  grep -q '^READY' "$SIM_LOG" && break
  if ! kill -0 "$SIM_PID" 2>/dev/null; then
    echo "nuvela-sim did not start:" >&2
    cat "$SIM_LOG" >&2
    exit 1
  fi
  sleep 0.05
done
grep -q '^READY' "$SIM_LOG" || { echo "nuvela-sim is not ready" >&2; cat "$SIM_LOG" >&2; exit 1; }
grep '^READY' "$SIM_LOG"
# With every market closed (a night, a weekend) the simulator replays the latest session.
grep '^nuvela-sim: market closed' "$SIM_LOG" || true

"$BUILD/bin/nuvela"
