#!/usr/bin/env bash
# Builds the libFuzzer target of the Norma 43 and camt.053 readers with clang
# (not part of the normal build or suite) and seeds its corpus with the
# statements of the tests and the sample company's. Usage:
#   tools/fuzz/build_bancos.sh && build-fuzz/fuzz_bancos -max_total_time=300 -timeout=30 build-fuzz/corpus_bancos
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v clang++ >/dev/null || { echo "clang++ is not installed"; exit 1; }
out=build-fuzz
mkdir -p "$out/corpus_bancos"
# shellcheck disable=SC2046
nice -n 10 clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. $(pkg-config --cflags Qt6Core) \
  tools/fuzz/fuzz_bancos.cpp banks/core/LectorExtractos.cpp services/Importes.cpp platform/sql/Redondeo.cpp \
  $(pkg-config --libs Qt6Core) -o "$out/fuzz_bancos"
cp tests/fixtures/banks/*.cmf tests/fixtures/banks/camt053_*.xml "$out/corpus_bancos/"
echo "built $out/fuzz_bancos"
