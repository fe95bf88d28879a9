#!/usr/bin/env bash
# Pictures of the invoice editor, for a look by eye: under Xvfb, the sample
# company at 1366 x 768, a received and an issued invoice typed with the
# keyboard, the key windows over them, and the received one on a dark theme
# (tools/screenshots/shot_factura.cpp).
# Usage: tools/shot_factura.sh [build folder] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${2:-$PWD/capturas}
mkdir -p "$OUT"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target tabulon_shot_factura
xvfb-run -a -s "-screen 0 1400x900x24" "$PWD/$BUILD/tools/screenshots/tabulon_shot_factura" "$OUT"
xvfb-run -a -s "-screen 0 1400x900x24" "$PWD/$BUILD/tools/screenshots/tabulon_shot_factura" "$OUT" NegroAzul
