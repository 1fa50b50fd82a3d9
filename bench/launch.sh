#!/usr/bin/env bash
# Times the launch of the real program from outside, up to the main window
# taking input (VELMORA_QUIT_WHEN_READY ends it then), and its peak memory,
# over ten runs on generated collections of 10,000 and 100,000 entries;
# beside it, interleaved, two bares on a copy of the same file: a plain Qt
# program showing the list's seven columns in a table view (the same work:
# Qt, a window, the list read) and the sqlite3 shell reading the list (no Qt,
# no window). Usage: bench/launch.sh [build folder] (after cmake --install).
# Uses $DISPLAY when set, else the offscreen platform.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
velmora="$build/stage/bin/velmora"
bareqt="$build/bench/velmora-bare-launch"
shipped="$build/stage/share/Orvanta/Velmora/DBs/Velmora.mdb"
runs=10
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

# Wall time in ms and peak resident memory in MB of one run of a command.
measure() {
  local start end rss
  start=$(date +%s%N)
  rss=$(/usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -n 1)
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $rss"
}

# Median and largest of the wall times, largest peak memory.
summary() {
  sort -n | awk '{ t[NR] = $1; if ($2 > m) m = $2 } END {
    printf "median %.1f ms, slowest %.1f ms, peak memory %.1f MB", t[int((NR + 1) / 2)] / 1000, t[NR] / 1000, m / 1024 }'
}

# The median wall time in microseconds.
median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

for entries in 10000 100000; do
  home=$(mktemp -d)
  export XDG_DATA_HOME="$home"
  VELMORA_QUIT_WHEN_READY=1 "$velmora" >/dev/null 2>&1  # the first start lays out the data folder
  collection="$home/Orvanta/Velmora/DBs/Velmora.mdb"
  "$build/tools/velmora-gencollection" "$shipped" "$collection" "$entries"
  VELMORA_QUIT_WHEN_READY=1 "$velmora" >/dev/null 2>&1  # the start that adds the planner figures
  cp "$collection" "$home/bare.mdb"
  program=() qt=() bare=()
  for ((i = 0; i < runs; i++)); do  # interleaved
    program+=("$(VELMORA_QUIT_WHEN_READY=1 measure "$velmora")")
    qt+=("$(measure "$bareqt" "$home/bare.mdb")")
    bare+=("$(measure sqlite3 "$home/bare.mdb" "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL;
      SELECT * FROM HEFTLIST ORDER BY Nr;")")
  done
  echo "launch, $entries entries: program $(printf '%s\n' "${program[@]}" | summary)"
  echo "launch, $entries entries: bare Qt table view $(printf '%s\n' "${qt[@]}" | summary)"
  echo "launch, $entries entries: bare sqlite3 shell $(printf '%s\n' "${bare[@]}" | summary)"
  p=$(printf '%s\n' "${program[@]}" | median) q=$(printf '%s\n' "${qt[@]}" | median)
  b=$(printf '%s\n' "${bare[@]}" | median)
  echo "launch, $entries entries: program / bare Qt = $(awk -v p="$p" -v q="$q" 'BEGIN { printf "%.2f", p / q }'),"\
    "program / bare sqlite3 = $(awk -v p="$p" -v b="$b" 'BEGIN { printf "%.2f", p / b }')"
  rm -rf "$home"
done
