#!/usr/bin/env bash
# Sound-file generation against the plain tools, on the same 200 KB of Chinese text:
#   wav      "vellora --convert TEXT OUT.wav"  vs  "espeak-ng -v cmn-latn-pinyin -w OUT.wav -f TEXT"
#   wav+mp3  "vellora --convert TEXT OUT.mp3 --wav-and-mp3"
#            vs  "espeak-ng ... -w OUT.wav" followed by "lame $LAME_OPTIONS OUT.wav OUT.mp3"
# Runs interleaved (the order swapped every round), medians of wall-clock time, and
# vellora's speed as a multiple of the tools' (their time / vellora's time). Then the
# peak resident memory of "vellora --convert" on a 5 MB text into MP3 (/usr/bin/time -f %M).
#
# Usage: bench/generation_vs_espeak.sh [VELLORA] (default build/src/app/vellora)
#   RUNS=n rounds (default 3); SIZE=bytes of the timed text (default 204800);
#   MEMORY_SIZE=bytes of the memory text (default 5242880, 0 skips it);
#   LAME_OPTIONS (default "-b 128 --resample 16", the encoder's default size "适中"): the
#   options the data directory's encoder uses.
set -euo pipefail
cd "$(dirname "$0")/.."
vellora=${1:-build/src/app/vellora}
runs=${RUNS:-3}
size=${SIZE:-204800}
memory_size=${MEMORY_SIZE:-5242880}
lame_options=${LAME_OPTIONS:--b 128 --resample 16}
for tool in espeak-ng lame; do
  command -v "$tool" >/dev/null || { echo "generation_vs_espeak: $tool is not installed" >&2; exit 1; }
done
[ -x "$vellora" ] || { echo "generation_vs_espeak: $vellora not found; build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data # a fresh data directory: the default voice, pauses and encoder options

export LC_ALL=C.UTF-8
paragraph='今天的天气很好，我们去公园散步。你听到了吗？是的，听到了！这本书讲的是一个小村庄里的故事，人们在那里生活了很多年。春天来了，山上的花都开了，孩子们在田野里奔跑。老师说，学习要有耐心，不能急于求成。他每天早上六点起床，先跑步，再读书。城市的夜晚灯火通明，街上的人来来往往。我们应该珍惜时间，努力工作，认真生活。'
make_text() { # bytes, file: three-byte characters only, a line break after each paragraph
  local characters=$(($1 / 3)) line=$paragraph$'\n' text=""
  while [ ${#text} -lt "$characters" ]; do text+=$line; done
  printf '%s' "${text:0:characters}" >"$2"
}

seconds() { # command...: wall-clock seconds of one run, which must succeed
  local TIMEFORMAT='%R' line
  line=$({ time "$@" >/dev/null 2>"$work/err"; } 2>&1) || { echo "generation_vs_espeak: failed: $* ($(cat "$work/err"))" >&2; exit 1; }
  echo "$line"
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

text=$work/text.txt
make_text "$size" "$text"

espeak_wav() { espeak-ng -v cmn-latn-pinyin -w "$work/e.wav" -f "$text"; }
espeak_mp3() { espeak_wav && lame --quiet $lame_options "$work/e.wav" "$work/e.mp3"; }
vellora_wav() { "$vellora" --data-dir "$data" --convert "$text" "$work/v.wav"; }
vellora_mp3() { "$vellora" --data-dir "$data" --convert "$text" "$work/v.mp3" --wav-and-mp3; }

compare() { # label, tools function, vellora function
  : >"$work/tools.times"; : >"$work/vellora.times"
  for round in $(seq "$runs"); do
    rm -f "$work"/e.* "$work"/v.*
    if [ $((round % 2)) -eq 1 ]; then
      seconds "$2" >>"$work/tools.times"; seconds "$3" >>"$work/vellora.times"
    else
      seconds "$3" >>"$work/vellora.times"; seconds "$2" >>"$work/tools.times"
    fi
  done
  local tw vw
  tw=$(median <"$work/tools.times"); vw=$(median <"$work/vellora.times")
  awk -v l="$1" -v t="$tw" -v v="$vw" 'BEGIN { printf "%-8s %10.2f %10.2f %8.2fx\n", l, t, v, t / v }'
}

printf '%s KB of Chinese, %s rounds; lame options: %s\n' "$((size / 1024))" "$runs" "$lame_options"
printf '%-8s %10s %10s %9s\n' output tools_s vellora_s speed
compare wav espeak_wav vellora_wav
compare wav+mp3 espeak_mp3 vellora_mp3

if [ "$memory_size" -gt 0 ]; then
  make_text "$memory_size" "$text"
  rm -f "$work"/v*.wav "$work"/v*.mp3
  # To MP3: each chunk's WAV (about 1.5 GB) goes once its MP3 is made, where WAVs of the
  # whole text would take some 19 GB of disk.
  /usr/bin/time -f %M -o "$work/peak" "$vellora" --data-dir "$data" --convert "$text" "$work/v.mp3" >/dev/null
  printf 'peak memory for %s MB: %d MB\n' "$((memory_size / 1048576))" "$(($(cat "$work/peak") / 1024))"
fi
