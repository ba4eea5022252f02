#!/usr/bin/env bash
# Fuzzes the readers of outside input: tools/fuzz.sh SECONDS [more libFuzzer flags]. Every target
# runs SECONDS, the house-ad picture's checks and decode four times as long (the JPEG decoder is
# the larger surface); three run at once, so `tools/fuzz.sh 30` takes about two minutes and a
# half, plus the first build of the targets. Needs the fuzz preset configured (STOMPVALE_FUZZ_DIR,
# default build/fuzz); each target's corpus grows in <dir>/corpus* across runs, seeded from the
# samples named below, and crash inputs land in <dir>/crashes. Prints one line per target, in the
# order below.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: tools/fuzz.sh SECONDS [libFuzzer flags...]}"
shift
dir="${STOMPVALE_FUZZ_DIR:-build/fuzz}"
crashes="$dir/crashes"
parallel=3
targets=(nrbf_fuzz save_load_fuzz save_file_load_fuzz server_documents_fuzz server_time_fuzz
  house_ad_path_fuzz script_fuzz settings_fuzz levels_fuzz map_fuzz picture_fuzz)

if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "fuzz.sh: $dir is not configured; run cmake --preset fuzz" >&2
  exit 2
fi
# Up to date in a moment when nothing changed.
if ! cmake --build "$dir" --target "${targets[@]}" >"$dir/fuzz_build.log" 2>&1; then
  cat "$dir/fuzz_build.log" >&2
  exit 2
fi
mkdir -p "$crashes"
# The targets that read files make their scratch folders here, emptied at every run.
export TMPDIR="$dir/fuzz_scratch"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

# fuzz NAME SECONDS CORPUS MAX_LEN SEEDS... [-- libFuzzer flags]: runs one target and writes its
# line to <dir>/NAME.line; fails when the target found a crash.
fuzz() {
  local name="$1" time="$2" corpus="$3" max_len="$4"
  shift 4
  local seeds=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    seeds+=("$1")
    shift
  done
  [ "$#" -gt 0 ] && shift
  local log="$dir/$name.log" line="$dir/$name.line" status=0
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
    echo "$name: FAILED (exit $status) after $runs runs; see $log and $crashes/" >"$line"
    return 1
  fi
  echo "$name: no crash in $runs runs over ${time}s, corpus $files files" >"$line"
}

# Starts `fuzz ARGS...` once fewer than $parallel are running.
start() {
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    wait -n || true
  done
  rm -f "$dir/$1.line"
  fuzz "$@" &
}

# The longest first, so that the others share the remaining slots.
start picture_fuzz "$((seconds * 4))" "$dir/corpus_picture" 65536 fuzz/picture_seeds/*.jpg -- "$@"
start nrbf_fuzz "$seconds" "$dir/corpus" 4096 tests/fixtures/*.dat -- "$@"
start save_load_fuzz "$seconds" "$dir/corpus_save_load" 4096 tests/fixtures/*.dat -- "$@"
start save_file_load_fuzz "$seconds" "$dir/corpus_save_file_load" 4096 tests/fixtures/*.dat -- "$@"
start server_documents_fuzz "$seconds" "$dir/corpus_documents" 16384 src/content/assets/*.txt \
  fuzz/document_seeds/* -- "$@"
start server_time_fuzz "$seconds" "$dir/corpus_server_time" 64 fuzz/time_seeds/* -- "$@"
start house_ad_path_fuzz "$seconds" "$dir/corpus_house_ad_path" 256 fuzz/link_seeds/* -- "$@"
start script_fuzz "$seconds" "$dir/corpus_script" 4096 fuzz/script_seeds/* -- "$@"
start settings_fuzz "$seconds" "$dir/corpus_settings" 4096 fuzz/settings_seeds/* -- "$@"
start levels_fuzz "$seconds" "$dir/corpus_levels" 16384 src/content/data/*_levels.json \
  fuzz/levels_seeds/* -- "$@"
start map_fuzz "$seconds" "$dir/corpus_map" 16384 src/content/data/*_map.json -- "$@"

wait
# Each line says how its target ended; one that has none did not end by itself.
failed=0
for name in "${targets[@]}"; do
  if [ -f "$dir/$name.line" ]; then
    cat "$dir/$name.line"
  else
    echo "$name: FAILED without an outcome; see $dir/$name.log"
  fi
  if ! grep -q "no crash" "$dir/$name.line" 2>/dev/null; then failed=1; fi
done
exit "$failed"
