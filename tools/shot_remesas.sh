#!/usr/bin/env bash
# Pictures of the Norma 34 file dialog and the transfer letter, for a look by
# eye: under Xvfb, on the sample portfolio of a throw-away company
# (tools/screenshots/shot_remesas.cpp).
# Usage: tools/shot_remesas.sh [build folder] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${2:-$PWD/capturas}
mkdir -p "$OUT"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target tabulon_shot_remesas
xvfb-run -a -s "-screen 0 1400x900x24" "$PWD/$BUILD/tools/screenshots/tabulon_shot_remesas" "$OUT"
