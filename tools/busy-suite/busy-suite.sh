#!/usr/bin/env bash
# The whole test suite on two cores that other work shares, as CI's run must pass: a test
# that passes only on an idle machine fails here.
#
#   tools/busy-suite/busy-suite.sh [--rounds N] [--cores LIST] [--jobs N] [BUILD_DIR]
#
# BUILD_DIR (default build) is built already. Each round runs
#   taskset -c CORES ctest --test-dir BUILD_DIR -j JOBS --timeout 300
# while a second copy of the suite runs over and over on the same cores beside it as load,
# and stops the load when the measured run ends. The load runs from a folder of its own that
# holds only the build's test lists (CTestTestfile.cmake), so that the two ctest runs keep
# their logs apart; both run the build's own programs. At the end it lists, for every test
# that failed, the rounds it failed in, and the time each round took. Defaults: 3 rounds,
# cores 0,1, 2 jobs. Output of each round is kept in BUILD_DIR/busy-suite/.
#
# Exit status: 0 when no test failed in any round, 1 otherwise.
set -uo pipefail

rounds=3
cores=0,1
jobs=2
build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) build="$1"; shift ;;
  esac
done
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "busy-suite: $build holds no test list (configure and build it first)" >&2
  exit 2
fi
build="$(cd "$build" && pwd)"
out="$build/busy-suite"
loadDir="$out/load"
rm -rf "$out"
mkdir -p "$loadDir"
# The test lists alone, in the build's tree shape.
(cd "$build" && find . -path ./busy-suite -prune -o -name CTestTestfile.cmake -print) | while read -r list; do
  mkdir -p "$loadDir/$(dirname "$list")"
  cp "$build/$list" "$loadDir/$list"
done

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
loadPid=""
stopLoad() {
  if [ -n "$loadPid" ]; then
    kill -- "-$loadPid" 2>/dev/null
    wait "$loadPid" 2>/dev/null
    loadPid=""
  fi
}
trap stopLoad EXIT

start_all=$EPOCHREALTIME
for round in $(seq 1 "$rounds"); do
  # The load: the suite again and again until this round's run ends, in a process group of
  # its own so that all of it stops together.
  setsid bash -c "while true; do taskset -c '$cores' ctest --test-dir '$loadDir' -j '$jobs' --timeout 300 \
                    >>'$out/load-$round.log' 2>&1; done" &
  loadPid=$!
  start=$EPOCHREALTIME
  taskset -c "$cores" ctest --test-dir "$build" -j "$jobs" --timeout 300 --output-on-failure >"$out/round-$round.log" 2>&1
  stopLoad
  seconds="$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.0f", e - s }')"
  # "  123 - name (Failed)" under "The following tests FAILED:".
  awk '/The following tests FAILED:/ { on = 1; next } on && /^[[:space:]]+[0-9]+ - / {
         sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \([^()]*\)[[:space:]]*$/, ""); print }' \
    "$out/round-$round.log" >"$out/failed-$round.txt"
  summary="$(grep -E '^[0-9]+% tests passed' "$out/round-$round.log" | tail -n 1)"
  echo "round $round: ${summary:-no summary (see $out/round-$round.log)}, $seconds s"
  sed 's/^/  failed: /' "$out/failed-$round.txt"
done

total="$(awk -v s="$start_all" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.0f", e - s }')"
echo
echo "busy-suite: $rounds rounds on cores $cores (-j $jobs, with the same suite as load) in $total s"
if cat "$out"/failed-*.txt | grep -q .; then
  echo "tests that failed (rounds failed in):"
  cat "$out"/failed-*.txt | sort | uniq -c | sort -rn | awk '{ n = $1; $1 = ""; printf "  %s (%d of '"$rounds"')\n", substr($0, 2), n }'
  exit 1
fi
echo "no test failed"
