#!/usr/bin/env bash
# Pictures of the program to look at: the start screen of the real program
# under Xvfb, then the main window with a page open and a listing in the
# preview (tools/screenshots). Usage: tools/screenshots.sh [build folder] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${2:-$PWD/capturas}
mkdir -p "$OUT"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target tabulon tabulon_screenshots
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
# The start screen needs ImageMagick's "import" (apt-get install imagemagick).
if command -v import >/dev/null; then ARRANQUE=1; else ARRANQUE=0; echo "Sin ImageMagick: no se captura el arranque"; fi
cat > "$DATA/captura.sh" <<SH
#!/usr/bin/env bash
if [ $ARRANQUE = 1 ]; then
  "$PWD/$BUILD/app/tabulon" /D "$DATA" >/dev/null 2>&1 &
  PID=\$!
  sleep 2.5; import -window root "$OUT/arranque_splash.png"
  sleep 5; import -window root "$OUT/arranque.png"
  kill \$PID
fi
"$PWD/$BUILD/tools/screenshots/tabulon_screenshots" "$OUT"
SH
chmod +x "$DATA/captura.sh"
xvfb-run -a -s "-screen 0 1280x860x24" "$DATA/captura.sh"
ls -1 "$OUT"/*.png
