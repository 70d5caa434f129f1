#!/usr/bin/env bash
# Builds Vantor (release) with its resource archive and the sample base
# archive, then starts it. Engine options are passed through.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)"
args=("$@")
has_iwad=0
for a in "${args[@]}"; do
  case "${a,,}" in
    -iwad) has_iwad=1 ;;
  esac
done
if [ "$has_iwad" -eq 0 ]; then
  if [ ! -f "$root/build/vantorsample.wad" ]; then
    echo "run.sh: no sample base archive was built; give a base archive with -iwad <file>" >&2
    exit 1
  fi
  args+=(-iwad "$root/build/vantorsample.wad")
fi
cd "$root/build"
exec "$root/build/vantor" "${args[@]}"
