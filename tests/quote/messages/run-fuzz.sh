#!/usr/bin/env bash
# The quote frame reader and record parsers under libFuzzer: tests/fuzz/run-fuzz.sh for
# that one target (its seeds are in tests/fuzz/corpus/quote_frame_fuzzer).
#
#   tests/quote/messages/run-fuzz.sh [runs]        (default 30000, about half a minute)
set -euo pipefail
cd "$(dirname "$0")/../../.."
exec tests/fuzz/run-fuzz.sh "${1:-30000}" 0 quote_frame_fuzzer
