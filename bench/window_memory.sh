#!/bin/bash
# Peak resident memory of a window run: level 10 (--level 9) for 40 seconds on SDL's
# offscreen video driver, once as it comes and once with the software rasterizer held
# to one thread, slower than the frames come (a busy machine). Both must stay at or
# under 120 MB: the renderer queues no more than a frame ahead, whatever the load.
#
#   bench/window_memory.sh [path/to/cellrally] [seconds]
set -euo pipefail
game=${1:-build/default/src/app/cellrally}
seconds=${2:-40}
limit_kb=$((120 * 1024))
status=0
for load in "as it comes|" "rasterizer on one thread|LP_NUM_THREADS=1"; do
  name=${load%%|*}
  env_set=${load#*|}
  data=$(mktemp -d)
  peak=$(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy $env_set \
         /usr/bin/time -f '%M' "$game" --level 9 --seconds "$seconds" --mute --data-dir "$data" 2>&1 >/dev/null | tail -1)
  rm -rf "$data"
  verdict=ok
  if [ "$peak" -gt "$limit_kb" ]; then verdict="OVER"; status=1; fi
  awk -v n="$name" -v p="$peak" -v v="$verdict" 'BEGIN { printf "%-26s peak %6.1f MB  (target <= 120 MB: %s)\n", n, p / 1024, v }'
done
exit $status
