#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (coverage-instrumented, AddressSanitizer and
# UndefinedBehaviorSanitizer, line tables for the reports) in a build folder of their own and runs each one, bounded
# by a number of executions and a time, starting from its committed corpus
# (tests/fuzz/corpus/<target>) and, where they fit, the bundle's own files. Needs clang
# and its libFuzzer runtime (Debian 12: clang-14, libclang-rt-14-dev).
#
#   tests/fuzz/run-fuzz.sh [runs] [seconds] [target ...]
#
# runs: executions per target (default 30000); seconds: the most time per target
# (default 30; 0 for no limit); no target: all of them. FUZZ_BUILD_DIR picks the build
# folder (default build-fuzz), CLANG_SUFFIX the compiler version suffix (default -14).
# Findings are written to the build folder as <target>-crash-... and end the script
# with a failure. The last lines of each run (executions, cov, ft) are printed.
# FUZZ_BUILD_ONLY=1 builds the targets and runs none.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS="${1:-30000}"
SECONDS_EACH="${2:-30}"
shift $(( $# < 2 ? $# : 2 ))
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SUFFIX="${CLANG_SUFFIX:--14}"
ALL=(quote_frame_fuzzer keyed_archive_fuzzer xml_fuzzer strings_table_fuzzer boot_answer_fuzzer
     code_table_fuzzer trade_reply_fuzzer trade_return_fuzzer gb18030_fuzzer
     defaults_fuzzer config_sites_fuzzer indicator_menu_fuzzer table_colours_fuzzer detail_layout_fuzzer
     broker_line_fuzzer statement_fuzzer broker_code_table_fuzzer update_answer_fuzzer info_json_fuzzer
     news_site_fuzzer price_query_fuzzer)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")

cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="clang${SUFFIX}" -DCMAKE_CXX_COMPILER="clang++${SUFFIX}" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DNUVELA_SANITIZE=ON -DNUVELA_BUILD_BENCH=OFF -DNUVELA_LINE_TABLES_ONLY=ON >/dev/null
cmake --build "$BUILD_DIR" --target "${TARGETS[@]}"
[ "${FUZZ_BUILD_ONLY:-0}" = 1 ] && exit 0

# The longest input a target is given: room for the bundle's files where they are seeds.
max_len() {
  case "$1" in
    xml_fuzzer|strings_table_fuzzer|config_sites_fuzzer) echo 16384 ;;
    news_site_fuzzer) echo 8192 ;;
    code_table_fuzzer) echo 24576 ;;
    *) echo 4096 ;;
  esac
}

# Seeds taken from the bundle as it is built.
bundle_seeds() {
  local resources=resources
  case "$1" in
    xml_fuzzer) echo "$resources/MarketInfo.xml $resources/config.xml $resources/KLineIndicator.xml" ;;
    strings_table_fuzzer) echo "$resources/InfoPlist.strings" ;;
    code_table_fuzzer) echo "$resources/FutureTable.dat $resources/StockTable.dat" ;;
    config_sites_fuzzer) echo "$resources/config.xml" ;;
    indicator_menu_fuzzer) echo "$resources/KLineIndicator.xml" ;;
    info_json_fuzzer) echo "$resources/info.json" ;;
  esac
}

status=0
for target in "${TARGETS[@]}"; do
  work="$BUILD_DIR/corpus/$target"
  mkdir -p "$work"
  for seed in $(bundle_seeds "$target"); do cp "$seed" "$work/"; done
  echo "== $target"
  log="$BUILD_DIR/$target.log"
  if ! "$BUILD_DIR/bin/$target" -runs="$RUNS" -max_total_time="$SECONDS_EACH" -max_len="$(max_len "$target")" \
      -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/$target-" \
      "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    status=1
    tail -n 40 "$log"
    echo "$target: FINDING (see $BUILD_DIR/$target-*)"
    continue
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 3 "$log"
done
exit $status
