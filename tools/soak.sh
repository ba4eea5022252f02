#!/usr/bin/env bash
# The soak: tools/soak.sh MINUTES plays random levels with the bot, headless, for that long under
# the address and undefined-behaviour sanitizers, one run after another on the same data folder:
# random levels and dinosaurs (some reached through the menus), the app sent to the background,
# the focus lost, the pause page opened, and runs quit mid-level by a signal. It checks every run:
# no sanitizer report, no error in the log, the save read back whole at the next start, and a
# resident size that stays level, within the run and across runs of the same level. It prints a
# summary and exits non-zero on any failure, keeping the failed runs' files.
#   SOAK_SEED=N   repeats a soak's choices (it prints the seed it used)
#   STOMPVALE_BUILD_DIR=DIR   a folder configured with the sanitize preset (default build/sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes="${1:-}"
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: tools/soak.sh MINUTES" >&2
  exit 2
fi
dir="${STOMPVALE_BUILD_DIR:-build/sanitize}"
if ! grep -q '^STOMPVALE_SANITIZE:BOOL=ON$' "$dir/CMakeCache.txt" 2>/dev/null; then
  echo "soak.sh: $dir is not configured with the sanitize preset; run cmake --preset sanitize" >&2
  exit 2
fi
if ! cmake --build "$dir" --target stompvale >/dev/null 2>&1; then
  echo "soak.sh: the game does not build in $dir; run cmake --build $dir to see why" >&2
  exit 2
fi
game="$dir/stompvale"

seed="${SOAK_SEED:-$((($$ * 7919 + $(date +%s)) % 32768))}"
RANDOM=$seed
work=$(mktemp -d "${TMPDIR:-/tmp}/stompvale-soak.XXXXXX")
data="$work/data"
mkdir -p "$data"

# A small quarantine keeps the address sanitizer's own holding of freed memory from reading as
# growth; leaks are still reported when each run ends.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=32:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"

# A run's resident size may rise this much after its first third (pools filling as enemies come)
# and a run's peak this much above the first run of the same level and dinosaur.
readonly kGrowWithinMb=48 kGrowAcrossPercent=15

failures=()
declare -A firstPeak
runs=0 signalled=0 fromMenu=0 maxPeak=0 unlockedBefore=0

fail() {
  failures+=("run $runs (level $level, dinosaur $dino, seed $runSeed): $1")
  keep=1
}

# Seconds with one decimal from tenths: 123 -> 12.3.
tenths() { echo "$(($1 / 10)).$(($1 % 10))"; }

# Random player-like steps over `seconds`, into file $2: pauses and resumes of the app, a lost
# focus with the fingers let go, the pause page opened and left (mostly back to the level, else
# to a retry or the menu), and turns beside the bot's.
write_script() {
  local seconds=$1 steps=() t at i leave=(Resume Resume Resume Resume Retry Home)
  for ((i = 0; i < 6; ++i)); do
    t=$((RANDOM % (seconds * 10)))
    at=$(tenths "$t")
    case $((RANDOM % 5)) in
      0) steps+=("{\"at\": $at, \"app\": \"pause\"}"
        "{\"at\": $(tenths $((t + 5))), \"app\": \"resume\"}") ;;
      1) steps+=("{\"at\": $at, \"letGo\": [0, 1]}" "{\"at\": $at, \"app\": \"pause\"}"
        "{\"at\": $(tenths $((t + 8))), \"app\": \"resume\"}") ;;
      2) steps+=("{\"at\": $at, \"press\": \"Escape\"}"
        "{\"at\": $(tenths $((t + 7))), \"click\": \"PausePage/${leave[RANDOM % 6]}\"}") ;;
      3) steps+=("{\"at\": $at, \"axis\": \"Horizontal\", \"value\": 0.$((RANDOM % 10))}") ;;
      4) steps+=("{\"at\": $at, \"hold\": \"D\", \"seconds\": 0.5}") ;;
    esac
  done
  local IFS=,
  echo "[${steps[*]}]" >"$2"
}

# The process's resident size in kB, 0 once it is gone.
rss_kb() {
  local kb
  kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || kb=0
  echo "${kb:-0}"
}

# Plays one run and checks it; its files stay in $run when it fails.
soak_run() {
  local run="$work/run$runs" args script report logFrom pid samples=() rss peak=0 start status
  mkdir -p "$run"
  level=$((RANDOM % 22 + 1)) dino=$((RANDOM % 9 + 1)) runSeed=$RANDOM keep=0
  local seconds=$((RANDOM % 100 + 20))
  script="$run/steps.json" report="$run/report.json"
  write_script "$seconds" "$script"
  args=(--headless --autoplay --data-dir "$data" --seed "$runSeed" --seconds "$seconds"
    --script "$script" --report "$report")
  if ((RANDOM % 4 == 0)); then
    ((++fromMenu))
    level=menu dino=-
  else
    args+=(--level "$level" --dino "$dino")
  fi
  logFrom=$(stat -c %s "$data/stompvale.log" 2>/dev/null || echo 0)

  # A third of the runs are quit by a signal part-way, as a player closing the game mid-level.
  local stopAt=0
  ((RANDOM % 3 == 0)) && stopAt=$((RANDOM % 150 + 10))
  "$game" "${args[@]}" >"$run/stdout" 2>"$run/stderr" &
  pid=$!
  start=$SECONDS
  local tick=0
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(rss_kb "$pid")
    [ "$rss" -gt 0 ] && samples+=("$rss")
    [ "$rss" -gt "$peak" ] && peak=$rss
    if ((stopAt > 0 && ++tick == stopAt)); then
      kill -s "$( ((RANDOM % 2)) && echo TERM || echo INT)" "$pid" 2>/dev/null && ((++signalled))
    fi
    if ((SECONDS - start > 900)); then
      kill -s KILL "$pid" 2>/dev/null
      fail "still running after 15 minutes"
    fi
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  echo "$level $dino $runSeed ${seconds}s peak $((peak / 1024)) MB, $((SECONDS - start)) s" \
    >"$run/summary"

  [ "$status" -eq 0 ] || fail "exit status $status"
  if grep -q -E 'runtime error:|AddressSanitizer|LeakSanitizer|ThreadSanitizer' "$run/stderr"; then
    fail "a sanitizer report: $(grep -m1 -E 'runtime error:|ERROR:' "$run/stderr")"
  fi
  tail -c +"$((logFrom + 1))" "$data/stompvale.log" >"$run/log" 2>/dev/null || true
  if grep -q '\[error\]' "$run/log"; then
    fail "the log holds an error: $(grep -m1 '\[error\]' "$run/log")"
  fi
  # A save that did not read whole is moved or copied aside, or replaced by its backup.
  if grep -q -E 'The save file |Loaded the previous save' "$run/log"; then
    fail "the save did not load: $(grep -m1 -E 'The save file |previous save' "$run/log")"
  fi
  local aside
  for aside in "$data"/GameData.dat.*-*; do
    [ -e "$aside" ] || continue
    fail "a save was put aside as ${aside##*/}"
    mv "$aside" "$run/"
  done
  [ -s "$data/GameData.dat" ] || fail "no save after the run"
  # The next start reads what this one saved: progress never goes back.
  local unlocked
  unlocked=$(grep -o '"UnlockedLevel": *[0-9]*' "$report" 2>/dev/null | grep -o '[0-9]*$') || true
  if [ -z "$unlocked" ]; then
    fail "the report holds no save"
  elif ((unlocked < unlockedBefore)); then
    fail "the save went back from level $unlockedBefore unlocked to $unlocked"
  else
    unlockedBefore=$unlocked
  fi

  # Within the run: the last sample against the highest of its first third. A run from the menu
  # builds its level partway through, so only the check across runs holds for it.
  local n=${#samples[@]} early=0 i
  for ((i = 0; i < n / 3; ++i)); do
    ((samples[i] > early)) && early=${samples[i]}
  done
  if [ "$level" != menu ] && ((n >= 9 && samples[n - 1] - early > kGrowWithinMb * 1024)); then
    fail "resident size grew from $((early / 1024)) to $((samples[n - 1] / 1024)) MB in the run"
  fi
  # Across runs: the same start must not need more memory as the data folder ages.
  local key="$level/$dino"
  if [ -z "${firstPeak[$key]:-}" ]; then
    firstPeak[$key]=$peak
  elif ((peak * 100 > firstPeak[$key] * (100 + kGrowAcrossPercent))); then
    fail "peak resident size $((peak / 1024)) MB, $((firstPeak[$key] / 1024)) MB the first time"
  fi
  ((peak > maxPeak)) && maxPeak=$peak
  ((keep)) || rm -f "$run/stdout" "$run/stderr" "$run/log"
}

echo "soak.sh: $minutes minutes with $game, seed $seed, files in $work"
end=$((SECONDS + minutes * 60))
while ((SECONDS < end)); do
  ((++runs))
  soak_run
  echo "  run $runs: $(cat "$work/run$runs/summary")"
done

echo "soak.sh: $runs runs ($fromMenu from the menu, $signalled quit by a signal) in $minutes" \
  "minutes, peak resident size $((maxPeak / 1024)) MB, level $unlockedBefore unlocked, seed $seed"
if ((${#failures[@]} > 0)); then
  printf '  FAILED %s\n' "${failures[@]}"
  echo "soak.sh: ${#failures[@]} failures; the runs' files are in $work"
  exit 1
fi
rm -rf "$work"
echo "soak.sh: no failures"
