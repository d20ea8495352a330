#!/usr/bin/env bash
# Compares "vellora --say TEXT --wav OUT" with "espeak-ng -v cmn-latn-pinyin -w OUT TEXT"
# for 2 KB, 20 KB and 200 KB of Chinese: runs interleaved (the order swapped every
# round, so neither always runs on a warm cache), medians of wall-clock and CPU time,
# and vellora's speed as a multiple of espeak-ng's (espeak-ng time / vellora time); the
# ratio of the best runs too, which a busy machine disturbs least.
# 200 KB is more than one argument may hold (128 KiB), so there both read standard
# input (vellora --say -, espeak-ng --stdin).
#
# Usage: bench/say_vs_espeak.sh [VELLORA] (default build/src/app/vellora); RUNS=n rounds (default 11).
set -euo pipefail
cd "$(dirname "$0")/.."
vellora=${1:-build/src/app/vellora}
runs=${RUNS:-11}
command -v espeak-ng >/dev/null || { echo "say_vs_espeak: espeak-ng is not installed" >&2; exit 1; }
[ -x "$vellora" ] || { echo "say_vs_espeak: $vellora not found; build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Only three-byte characters (CJK and full-width punctuation): N KB is N*1024/3 characters.
export LC_ALL=C.UTF-8
paragraph='今天的天气很好，我们去公园散步。你听到了吗？是的，听到了！这本书讲的是一个小村庄里的故事，人们在那里生活了很多年。春天来了，山上的花都开了，孩子们在田野里奔跑。老师说，学习要有耐心，不能急于求成。他每天早上六点起床，先跑步，再读书。城市的夜晚灯火通明，街上的人来来往往。我们应该珍惜时间，努力工作，认真生活。'
make_text() { # bytes, file
  local characters=$(($1 / 3)) text=$paragraph
  while [ ${#text} -lt "$characters" ]; do text+=$text; done
  printf '%s' "${text:0:characters}" >"$2"
}

# Prints "wall cpu" seconds of one run; the output file must be a WAV with speech in it.
timed() { # out, command...
  local out=$1; shift
  rm -f "$out"
  local TIMEFORMAT='%R %U %S' line
  line=$({ time "$@" >/dev/null 2>"$work/err"; } 2>&1) || { echo "say_vs_espeak: failed: $* ($(cat "$work/err"))" >&2; exit 1; }
  [ "$(stat -c %s "$out")" -gt 1000 ] || { echo "say_vs_espeak: no speech written by: $1" >&2; exit 1; }
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<<"$line"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
best() { sort -g | awk 'NR == 1'; }

printf '%-7s %-8s %12s %12s %8s   %12s %12s %8s   %10s   %s\n' size input espeak_wall vellora_wall speed espeak_cpu vellora_cpu speed "best wall" "audio s (espeak/vellora)"
for size in ${SIZES:-2048 20480 204800}; do
  text_file=$work/text-$size.txt
  make_text "$size" "$text_file"
  : >"$work/espeak.times"
  : >"$work/vellora.times"
  if [ "$size" -le 65536 ]; then
    input=argument
    text=$(cat "$text_file")
    run_espeak() { timed "$work/e.wav" espeak-ng -v cmn-latn-pinyin -w "$work/e.wav" "$text"; }
    run_vellora() { timed "$work/v.wav" "$vellora" --say "$text" --wav "$work/v.wav"; }
  else
    input=stdin
    run_espeak() { timed "$work/e.wav" espeak-ng -v cmn-latn-pinyin -w "$work/e.wav" --stdin <"$text_file"; }
    run_vellora() { timed "$work/v.wav" "$vellora" --say - --wav "$work/v.wav" <"$text_file"; }
  fi
  for round in $(seq "$runs"); do
    if [ $((round % 2)) -eq 1 ]; then
      run_espeak >>"$work/espeak.times"; run_vellora >>"$work/vellora.times"
    else
      run_vellora >>"$work/vellora.times"; run_espeak >>"$work/espeak.times"
    fi
  done
  ew=$(cut -d' ' -f1 "$work/espeak.times" | median); vw=$(cut -d' ' -f1 "$work/vellora.times" | median)
  ec=$(cut -d' ' -f2 "$work/espeak.times" | median); vc=$(cut -d' ' -f2 "$work/vellora.times" | median)
  eb=$(cut -d' ' -f1 "$work/espeak.times" | best); vb=$(cut -d' ' -f1 "$work/vellora.times" | best)
  # 22,050 Hz, 16-bit mono after a 44-byte (espeak-ng) or 46-byte (vellora) header.
  ea=$(awk -v b="$(stat -c %s "$work/e.wav")" 'BEGIN { printf "%.1f", (b - 44) / 44100 }')
  va=$(awk -v b="$(stat -c %s "$work/v.wav")" 'BEGIN { printf "%.1f", (b - 46) / 44100 }')
  awk -v s="$((size / 1024))KB" -v i="$input" -v ew="$ew" -v vw="$vw" -v ec="$ec" -v vc="$vc" -v eb="$eb" -v vb="$vb" \
    -v a="$ea/$va" 'BEGIN { printf "%-7s %-8s %12.3f %12.3f %7.3fx   %12.3f %12.3f %7.3fx   %9.3fx   %s\n",
                            s, i, ew, vw, ew / vw, ec, vc, ec / vc, eb / vb, a }'
done
