#!/usr/bin/env bash
# A PNG of one dense level (all three layers filled), drawn at the editor's scale 2 by
# `zarbo-cli render` and by Tiled's tmxrasterizer (Debian package tiled), in alternating runs:
# whole-process time, peak memory and file size, with the medians. Also render-all of the nine
# demo levels against nine single renders one after another.
# Usage: bench/compare_tmxrasterizer.sh [RUNS]   (after ./test or ./run has built build/)
set -euo pipefail
runs=${1:-5}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
command -v tmxrasterizer >/dev/null || { echo "tmxrasterizer is missing (apt-get install tiled)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=("$root/build/bin/zarbo-cli" --program-folder "$work/program" --game-folder "$work/game")
"${cli[@]}" make-demo "$work/game" >/dev/null
"${cli[@]}" export 2 "$work/level.zmm"
"${cli[@]}" tileset 0 "$work/tiles.png"
python3 "$root/bench/map_to_tmx.py" "$work/level.zmm" "$work/tiles.png" "$work/dense.tmx" --dense

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
measure() { # label, command...: appends "seconds kibibytes" to $work/label
    local label=$1; shift
    /usr/bin/time -f "%e %M" -o "$work/one" "$@" >/dev/null 2>&1
    cat "$work/one" >>"$work/$label"
}
for _ in $(seq "$runs"); do
    measure ours "${cli[@]}" render "$work/dense.zmm" "$work/ours.png" --layers bfh --tileset 0
    measure theirs env QT_QPA_PLATFORM=offscreen tmxrasterizer --scale 2 --no-smoothing \
        "$work/dense.tmx" "$work/theirs.png"
done
for label in ours theirs; do
    printf '%-7s median %ss, peak %s KiB\n' "$label" "$(cut -d' ' -f1 "$work/$label" | median)" \
        "$(cut -d' ' -f2 "$work/$label" | median)"
done
printf 'file    ours %s bytes, theirs %s bytes\n' "$(stat -c %s "$work/ours.png")" \
    "$(stat -c %s "$work/theirs.png")"

for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e" -o "$work/one" "${cli[@]}" render-all "$work/all" >/dev/null
    cat "$work/one" >>"$work/all-at-once"
    start=$(date +%s.%N)
    for level in $(seq 0 8); do "${cli[@]}" render "$level" "$work/single.png"; done
    awk -v start="$start" -v end="$(date +%s.%N)" 'BEGIN {print end - start}' >>"$work/one-by-one"
done
printf 'render-all median %ss, nine single renders median %ss\n' \
    "$(median <"$work/all-at-once")" "$(median <"$work/one-by-one")"
