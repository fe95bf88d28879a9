#!/usr/bin/env bash
# Pictures of one part of the program, for a look by eye: builds the picture
# tool tools/screenshots/shot_<name>.cpp and runs it under Xvfb at 1400 x 900.
# Arguments after the output folder go to the tool (shot_factura takes a theme
# name, e.g. NegroAzul).
# Usage: tools/shot.sh <name> [build folder] [output folder] [tool arguments...]
#   e.g. tools/shot.sh factura build capturas NegroAzul
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "Uso: tools/shot.sh <nombre> [carpeta de compilación] [carpeta de salida] [argumentos...]" >&2
  echo "Nombres: $(cd "$(dirname "$0")/screenshots" && ls shot_*.cpp | sed 's/^shot_//; s/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
NAME=$1
cd "$(dirname "$0")/.."
BUILD=${2:-build}
OUT=${3:-$PWD/capturas}
shift $(( $# < 3 ? $# : 3 ))
mkdir -p "$OUT"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target "tabulon_shot_$NAME"
xvfb-run -a -s "-screen 0 1400x900x24" "$PWD/$BUILD/tools/screenshots/tabulon_shot_$NAME" "$OUT" "$@"
