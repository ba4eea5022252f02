#!/usr/bin/env bash
# The curve of the 22 levels, as the bot plays them: tools/levels.sh [levels flags...]. Builds the
# tool in build/default (configure it first: cmake --preset default), plays every level in order
# from a new save and writes the table to docs/levels.md; flags go to the tool (--seed N,
# --tries N, --seeds N, --last N; --level N --dino N plays one level and prints its rows).
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${STOMPVALE_BUILD_DIR:-build/default}"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "levels.sh: $dir is not configured; run cmake --preset default" >&2
  exit 2
fi
cmake --build "$dir" --target levels >/dev/null
if [ $# -gt 0 ]; then
  exec "$dir/levels" "$@"
fi
table=$(mktemp)
trap 'rm -f "$table"' EXIT
status=0
"$dir/levels" --out "$table" || status=$?
[ -s "$table" ] || exit "$status"
{
  sed -n '1,/^<!-- table -->$/p' docs/levels.md
  cat "$table"
} >"$table.md"
mv "$table.md" docs/levels.md
echo "levels.sh: docs/levels.md written"
exit "$status"
