#!/usr/bin/env bash
# Whole-process timings of the game program, each against a baseline timed in the same
# rounds, interleaved so that a busy machine slows both alike:
#   startup   boot to the first level frame headless (--frames 2) against --help
#             (target: at most 2x);
#   play      level 1's winning script for 90 game seconds headless, as game seconds
#             per real second (target: at least 1,500).
# Prints min / median / max over the rounds. The data and cache folders are fresh ones,
# warmed by one untimed run (a player's second boot onwards).
#
#   bench/process_bench.sh [PROGRAM] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/default/src/app/cellrally}
rounds=${2:-15}
assets=$here/assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data

now() { date +%s%N; }
# Nanoseconds one run of the program with these arguments takes.
timed() {
  local start end
  start=$(now)
  "$program" "$@" >/dev/null 2>&1
  end=$(now)
  echo $((end - start))
}
boot=(--headless --mute --frames 2 --data-dir "$work/boot" --assets "$assets")
play=(--headless --mute --seconds 90 --data-dir "$work/play" --assets "$assets"
      --script "$assets/scripts/level_01_win.script")
"$program" "${boot[@]}" >/dev/null 2>&1  # warms the caches
rm -rf "$work/boot" "$work/play"

help_ns=() boot_ns=() play_ns=() boot_ratio=() play_speedup=()
for ((i = 0; i < rounds; ++i)); do
  h=$(timed --help)
  b=$(timed "${boot[@]}")
  p=$(timed "${play[@]}")
  rm -rf "$work/boot" "$work/play"  # every round boots as the same player
  help_ns+=("$h") boot_ns+=("$b") play_ns+=("$p")
  boot_ratio+=("$(awk -v b="$b" -v h="$h" 'BEGIN { printf "%.2f", b / h }')")
  play_speedup+=("$(awk -v p="$p" 'BEGIN { printf "%.0f", 90e9 / p }')")
done

# min / median / max of the arguments.
summary() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
ms() { for v in "$@"; do awk -v v="$v" 'BEGIN { printf "%.1f\n", v / 1e6 }'; done; }
echo "rounds: $rounds (min / median / max)"
echo "help ms:          $(summary $(ms "${help_ns[@]}"))"
echo "startup ms:       $(summary $(ms "${boot_ns[@]}"))"
echo "startup / help:   $(summary "${boot_ratio[@]}")"
echo "play 90 s ms:     $(summary $(ms "${play_ns[@]}"))"
echo "play speedup:     $(summary "${play_speedup[@]}")"
