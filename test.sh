#!/usr/bin/env bash
# Builds Stompvale and runs every test. ./test.sh --sanitize runs them under the address and
# undefined-behaviour sanitizers instead; ./test.sh --tsan runs the tests of the web worker and
# of the online start-up, the game's threads, under the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
stompvale_install_deps

preset=default
case "${1:-}" in
  "") ;;
  --sanitize) preset=sanitize ;;
  --tsan) preset=tsan ;;
  *) echo "usage: ./test.sh [--sanitize | --tsan]" >&2; exit 2 ;;
esac

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The window's tests open real windows: on a virtual screen of their own, so they run the same
# on a desktop, over ssh and on a build machine.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset"
[ "$preset" = tsan ] && exit 0

# The save-file reader and the house-ad picture's checks must survive anything: a short fuzzing
# run of each on every test (30 s and 2 minutes).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target nrbf_fuzz picture_fuzz
tools/fuzz.sh 30
