#!/usr/bin/env bash
# Builds the quote frame fuzzer with clang (coverage-instrumented, AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build folder of its own and runs it for a bounded
# number of executions. Needs clang and its libFuzzer runtime (Debian 12: clang-14,
# libclang-rt-14-dev).
#
#   tests/quote/messages/run-fuzz.sh [runs]        (default 30000, about half a minute)
#
# FUZZ_BUILD_DIR picks the build folder (default build-fuzz), CLANG_SUFFIX the compiler
# version suffix (default -14). Findings are written to the build folder.
set -euo pipefail
cd "$(dirname "$0")/../../.."
RUNS="${1:-30000}"
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SUFFIX="${CLANG_SUFFIX:--14}"
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="clang${SUFFIX}" -DCMAKE_CXX_COMPILER="clang++${SUFFIX}" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DNUVELA_SANITIZE=ON -DNUVELA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target quote_frame_fuzzer
CORPUS="$BUILD_DIR/quote-frame-corpus"
mkdir -p "$CORPUS"
# Seeds: a snapshot reply header, a field push and a history reply, so the run starts
# inside the parsers rather than at the frame prefix.
printf '\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x7b\x00\x00\x01' >"$CORPUS/seed-123"
printf '\x0f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x6f\x00\x00\x09\x1e\x00\x01\x00\x05\x00\x09\x39\x30\x00\x00' >"$CORPUS/seed-111"
printf '\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x6e\x00\x00\x04\x00\x05\x00\x00\x00\x00\x00' >"$CORPUS/seed-110"
"$BUILD_DIR/bin/quote_frame_fuzzer" -runs="$RUNS" -max_len=4096 -rss_limit_mb=2048 \
  -artifact_prefix="$BUILD_DIR/" "$CORPUS"
