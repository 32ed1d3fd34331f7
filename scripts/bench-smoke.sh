#!/usr/bin/env bash
# The smoke run of the benchmarks: every program of bench/ that the build made runs once,
# briefly, its figures not judged, so that a change that breaks a benchmark is seen at once.
#   scripts/bench-smoke.sh [BUILD_DIR]      (default: $NUVELA_BUILD_DIR, else build)
#
# The build lists the programs in BUILD_DIR/bench-smoke.txt (bench/CMakeLists.txt): a Google
# Benchmark program runs every benchmark with a short minimum time; a load program runs with
# the short options listed for it. A program fails the run when it exits with an error or
# dies of a signal (an abort), when it runs past its time limit, when one of its benchmarks
# ends with an error (Google Benchmark exits 0 after SkipWithError: its JSON report tells),
# and when the build made a bench_ program that the list leaves out. Each program's output is
# kept in BUILD_DIR/bench-smoke/.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

BUILD_DIR="${1:-${NUVELA_BUILD_DIR:-build}}"
LIST="$BUILD_DIR/bench-smoke.txt"
OUT="$BUILD_DIR/bench-smoke"
MIN_TIME=0.01          # seconds a benchmark runs at least (fixed iteration counts stay as they are)
LIMIT=300              # seconds a program may take before it counts as hung
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

if [ ! -f "$LIST" ]; then
  echo "bench smoke: no $LIST (configure and build $BUILD_DIR first)" >&2
  exit 1
fi
rm -rf "$OUT"
mkdir -p "$OUT"

failures=()
failed_here=0
fail() {
  failures+=("$1: $2")
  echo "  FAILED: $2"
  failed_here=1
}

# The benchmarks of a JSON report that ended with an error, as "name: message" lines.
errors_of() {
  awk '
    /"name":/ { name = $0; sub(/.*"name": "/, "", name); sub(/",?$/, "", name) }
    /"error_occurred": true/ { failed = 1 }
    /"error_message":/ && failed { message = $0; sub(/.*"error_message": "/, "", message); sub(/",?$/, "", message)
                                    print name ": " message; failed = 0 }
  ' "$1"
}

start_all=$EPOCHREALTIME
listed=()
while IFS=$'\t' read -r kind program options; do
  [ -z "$kind" ] && continue
  name="$(basename "$program")"
  listed+=("$name")
  log="$OUT/$name.log"
  echo "== $name ($kind)"
  start=$EPOCHREALTIME
  failed_here=0
  case "$kind" in
    benchmark)
      json="$OUT/$name.json"
      # shellcheck disable=SC2086  # the listed options are words
      timeout "$LIMIT" "$program" --benchmark_min_time="$MIN_TIME" --benchmark_out="$json" \
        --benchmark_out_format=json $options >"$log" 2>&1
      status=$?
      ;;
    load)
      # shellcheck disable=SC2086
      timeout "$LIMIT" "$program" $options >"$log" 2>&1
      status=$?
      ;;
    *)
      fail "$name" "unknown kind '$kind' in $LIST"
      continue
      ;;
  esac
  seconds="$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.1f", e - s }')"
  if [ "$status" -eq 124 ]; then
    fail "$name" "still running after $LIMIT s"
  elif [ "$status" -gt 128 ]; then
    fail "$name" "killed by signal $((status - 128)) ($(kill -l "$((status - 128))" 2>/dev/null || echo '?')) after $seconds s"
  elif [ "$status" -ne 0 ]; then
    fail "$name" "exit status $status after $seconds s"
  fi
  if [ "$kind" = benchmark ]; then
    errors="$(errors_of "$json" 2>/dev/null)"
    [ -n "$errors" ] && fail "$name" "benchmarks ended with an error: $(echo "$errors" | paste -sd ';' -)"
    if [ "$status" -ne 0 ]; then
      # The benchmark it died in: the first of its benchmarks that the report does not hold.
      reported="$(grep -o '"name": "[^"]*"' "$json" 2>/dev/null | sed 's/"name": "//; s/"$//')"
      died="$("$program" --benchmark_list_tests 2>/dev/null | grep -vxF -f <(printf '%s\n' "$reported") | head -n 1)"
      [ -n "$died" ] && fail "$name" "died in $died"
    elif ! grep -q '"name":' "$json"; then
      fail "$name" "ran no benchmark"
    fi
  fi
  [ "$failed_here" -eq 1 ] && tail -n 5 "$log" | sed 's/^/    | /'
  echo "  $seconds s"
done <"$LIST"

# A bench program the build made that the list leaves out would never be run.
for program in "$BUILD_DIR"/bin/bench_*; do
  [ -x "$program" ] || continue
  name="$(basename "$program")"
  if ! printf '%s\n' "${listed[@]}" | grep -qx "$name"; then
    failures+=("$name: built but not listed for the smoke run (nuvela_bench_smoke in its CMakeLists.txt)")
  fi
done

total="$(awk -v s="$start_all" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.1f", e - s }')"
echo
echo "bench smoke: ${#listed[@]} programs in $total s"
if [ ${#failures[@]} -gt 0 ]; then
  echo "bench smoke FAILED (${#failures[@]}):"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "bench smoke: every program ran"
