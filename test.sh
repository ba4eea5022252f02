#!/usr/bin/env bash
# Builds Stompvale and runs every test, then the tests of the game's threads under the thread
# sanitizer and a short fuzzing run of every reader of outside input. ./test.sh --sanitize runs
# the tests under the address and undefined-behaviour sanitizers instead (and the fuzzing);
# ./test.sh --tsan runs only the threads' tests under the thread sanitizer.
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

# The threads (the web worker, the save writer, the main thread's queue, the stand-ins' answers)
# under the thread sanitizer, on every plain run.
if [ "$preset" = default ]; then
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan --target stompvale_tests
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset tsan
fi

# Every reader of outside input must survive anything: a short fuzzing run of each on every test
# (30 s each, the house-ad picture 2 minutes, three at once; tools/fuzz.sh builds them).
cmake --preset fuzz >/dev/null
tools/fuzz.sh 30
