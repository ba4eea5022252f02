#!/usr/bin/env bash
# Fuzzes the save-file reader: tools/fuzz.sh SECONDS [more libFuzzer flags]. Needs the fuzz preset
# built; the corpus grows in build/fuzz/corpus across runs, crash inputs land in build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: tools/fuzz.sh SECONDS [libFuzzer flags...]}"
shift
fuzzer=build/fuzz/fuzz/nrbf_fuzz
corpus=build/fuzz/corpus
crashes=build/fuzz/crashes
log=build/fuzz/nrbf_fuzz.log

if [ ! -x "$fuzzer" ]; then
  echo "fuzz.sh: $fuzzer is missing; run cmake --preset fuzz && cmake --build --preset fuzz" >&2
  exit 2
fi
mkdir -p "$corpus" "$crashes"
cp tests/fixtures/*.dat "$corpus"/

status=0
"$fuzzer" "$corpus" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$crashes/" \
  -print_final_stats=1 "$@" >"$log" 2>&1 || status=$?

# Plain runs print final stats; -fork runs only print progress lines ("#RUNS: cov: ...").
runs=$(awk '/^stat::number_of_executed_units:/ {total += $2; stats = 1}
  /^#[0-9]+/ {last = substr($1, 2) + 0} END {print stats ? total : last + 0}' "$log")
files=$(find "$corpus" -type f | wc -l)
if [ "$status" -ne 0 ]; then
  echo "nrbf_fuzz: FAILED (exit $status) after $runs runs; see $log and $crashes/"
  exit 1
fi
echo "nrbf_fuzz: no crash in $runs runs over ${seconds}s, corpus $files files"
