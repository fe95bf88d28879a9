#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts Tabulon Local on ./datos.
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps.sh
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABULON_TESTS=OFF >/dev/null
cmake --build build --target tabulon
mkdir -p datos
exec ./build/app/tabulon /D "$PWD/datos" "$@"
