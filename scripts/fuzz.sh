#!/usr/bin/env bash
# Fuzzes each parser with libFuzzer for a while: configures build-fuzz/ with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (VELLORA_FUZZ=ON), builds the
# harnesses of tests/fuzz/ and runs each for SECONDS (default 60).
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     e.g. scripts/fuzz.sh 600 speech_markup
#
# New inputs go to build-fuzz/corpus/HARNESS (the committed seeds stay as they are);
# a failing input is kept as build-fuzz/crash-*, run the harness on it to see it again.
# ./test.sh needs none of this: it runs a short fuzz of each harness with any compiler.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(settings_file text_decoder pause_symbols speech_markup sentence_cutter)
dir=build-fuzz

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is not installed (package clang)" >&2; exit 1; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Every library is built with coverage and the sanitizers, so the fuzzer sees into
# the parsers; only the harnesses link libFuzzer's main.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DVELLORA_FUZZ=ON -DVELLORA_TEST_PCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
cmake --build "$dir" --target "${harnesses[@]/#/fuzz_}"

status=0
for harness in "${harnesses[@]}"; do
  corpus="$dir/corpus/$harness"
  mkdir -p "$corpus"
  echo "== $harness: $seconds s"
  # -timeout: a parser that takes longer than that on one small input is a fault too.
  if ! ASAN_OPTIONS=detect_leaks=1 "$dir/tests/fuzz/fuzz_$harness" -max_total_time="$seconds" -timeout=10 \
       -max_len=4096 -dict="tests/fuzz/dict/$harness.dict" -artifact_prefix="$dir/crash-$harness-" \
       -print_final_stats=1 "$corpus" "tests/fuzz/corpus/$harness"; then
    status=1
  fi
done
exit $status
