#!/usr/bin/env bash
# Builds what is missing and starts Stompvale in a window. Arguments go to the game (see
# ./run.sh --help; ./run.sh --headless ... runs it without one).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
stompvale_install_deps
cmake --preset default >/dev/null
cmake --build --preset default --target stompvale
exec build/default/stompvale "$@"
