#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps.sh
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export QT_QPA_PLATFORM=offscreen
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABULON_TESTS=ON >/dev/null
cmake --build build -j "$JOBS"
cd build
# Without a display (CI), the suite runs under a virtual X server so that the
# tests that need real windows run too.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a ctest --output-on-failure -j "$JOBS" --timeout 300
fi
ctest --output-on-failure -j "$JOBS" --timeout 300
