#!/usr/bin/env bash
# Every speed and memory target beside its bare baseline, as one table: tools/bench.sh. Builds the
# benchmarks in build/default (STOMPVALE_BUILD_DIR for another configured folder), runs the
# simulated ones as they are and the window ones under a virtual display, strips a copy of the
# game to weigh it with its assets, and prints target | baseline | ours | ratio | goal | met.
# STOMPVALE_BENCH_OUT keeps the JSON results in that folder rather than a temporary one.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${STOMPVALE_BUILD_DIR:-build/default}"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "bench.sh: $dir is not configured; run cmake --preset default" >&2
  exit 2
fi
if ! cmake --build "$dir" --target stompvale_bench bench_table >"$dir/bench_build.log" 2>&1; then
  cat "$dir/bench_build.log" >&2
  exit 2
fi

out="${STOMPVALE_BENCH_OUT:-}"
if [ -z "$out" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
bench="$dir/bench/stompvale_bench"

# run NAME FILTER [wrapper...]: one pass of the benchmarks matching FILTER into NAME.json. A run
# that wrote its results but ended badly (xvfb-run can fail to clean up after itself) is kept.
run() {
  local name="$1" filter="$2" status=0
  shift 2
  echo "bench.sh: running the $name benchmarks" >&2
  rm -f "$out/$name.json"
  "$@" "$bench" --benchmark_filter="$filter" --benchmark_out="$out/$name.json" \
    --benchmark_out_format=json >"$out/$name.log" 2>&1 || status=$?
  if [ ! -s "$out/$name.json" ]; then
    cat "$out/$name.log" >&2
    exit 1
  fi
  if [ "$status" -ne 0 ]; then
    echo "bench.sh: the $name run ended with status $status; its log ends:" >&2
    tail -n 5 "$out/$name.log" >&2
  fi
}

run simulated '^(BM_ReferenceFrameBare|BM_CityFrameWithTheDinosaurWalking/level:10|BM_CrowdFrame(Bare)?/(200|10000)(/|$)|BM_NavigationChase(Ours|Bare/0)|BM_NavigationRepathWorstFrame|BM_PhysicsStep|BM_Rays|BM_SaveWrite|BM_BareSyncedRename)'
run window '^(BM_WindowFrame/level:[456]/shadows:1|BM_ColdStart)' \
  xvfb-run -a -s "-screen 0 1280x720x24"

# What a player's copy holds: the game stripped of its symbols, and the assets folder beside it.
strip -o "$out/stompvale" "$dir/stompvale"
"$dir/bench/bench_table" --ship "$out/stompvale" --ship "$dir/assets" \
  "$out/simulated.json" "$out/window.json"
