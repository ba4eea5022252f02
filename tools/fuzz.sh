#!/usr/bin/env bash
# Fuzzes the readers of outside input: tools/fuzz.sh SECONDS [more libFuzzer flags]. The save-file
# reader runs SECONDS, the house-ad picture's checks and decode four times as long (the JPEG
# decoder is the larger surface). Needs the fuzz preset configured (STOMPVALE_FUZZ_DIR, default
# build/fuzz); each target's corpus grows in <dir>/corpus* across runs, crash inputs land in
# <dir>/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: tools/fuzz.sh SECONDS [libFuzzer flags...]}"
shift
dir="${STOMPVALE_FUZZ_DIR:-build/fuzz}"
crashes="$dir/crashes"

if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "fuzz.sh: $dir is not configured; run cmake --preset fuzz" >&2
  exit 2
fi
# Up to date in a moment when nothing changed.
if ! cmake --build "$dir" --target nrbf_fuzz picture_fuzz >"$dir/fuzz_build.log" 2>&1; then
  cat "$dir/fuzz_build.log" >&2
  exit 2
fi
mkdir -p "$crashes"

# fuzz NAME SECONDS CORPUS MAX_LEN SEEDS... [-- libFuzzer flags]
fuzz() {
  local name="$1" time="$2" corpus="$3" max_len="$4"
  shift 4
  local seeds=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    seeds+=("$1")
    shift
  done
  [ "$#" -gt 0 ] && shift
  local log="$dir/$name.log" status=0
  mkdir -p "$corpus"
  cp "${seeds[@]}" "$corpus"/
  "$dir/fuzz/$name" "$corpus" -max_total_time="$time" -max_len="$max_len" \
    -artifact_prefix="$crashes/$name-" -print_final_stats=1 "$@" >"$log" 2>&1 || status=$?

  # Plain runs print final stats; -fork runs only print progress lines ("#RUNS: cov: ...").
  local runs files
  runs=$(awk '/^stat::number_of_executed_units:/ {total += $2; stats = 1}
    /^#[0-9]+/ {last = substr($1, 2) + 0} END {print stats ? total : last + 0}' "$log")
  files=$(find "$corpus" -type f | wc -l)
  if [ "$status" -ne 0 ]; then
    echo "$name: FAILED (exit $status) after $runs runs; see $log and $crashes/"
    return 1
  fi
  echo "$name: no crash in $runs runs over ${time}s, corpus $files files"
}

fuzz nrbf_fuzz "$seconds" "$dir/corpus" 4096 tests/fixtures/*.dat -- "$@"
fuzz picture_fuzz "$((seconds * 4))" "$dir/corpus_picture" 65536 fuzz/picture_seeds/*.jpg -- "$@"
