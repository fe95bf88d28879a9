#!/usr/bin/env bash
# Builds the libFuzzer target of the script runtime with clang (not part of
# the normal build or suite). Usage:
#   tools/fuzz/build.sh && build-fuzz/fuzz_script -max_total_time=600 -timeout=5 -max_len=512 build-fuzz/corpus
# The target frees each input's reference cycles (Runtime::collectCycles), so
# leak detection stays on.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v clang++ >/dev/null || { echo "clang++ is not installed"; exit 1; }
out=build-fuzz
mkdir -p "$out/corpus"
srcs=$(ls platform/script/Script*.cpp)
# shellcheck disable=SC2046,SC2086
nice -n 10 clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. $(pkg-config --cflags Qt6Core) \
  tools/fuzz/fuzz_script.cpp $srcs \
  $(pkg-config --libs Qt6Core) -o "$out/fuzz_script"
# A few seeds so the fuzzer starts from real expressions.
i=0
for s in "1 + 2 * 3" "'RECIBO' \$ Upper(cConcepto) .AND. nImporte > 100" "{|a, b| a + b}" \
         "Eval({|x| {|y| x + y}}, 1)" "h := {'a' => 1}, h['b'] := 2, HGetKeys(h)" \
         "Transform(-1234.5, '@E 999,999.99')" "&('1+' + '2')" "a := Array(3), AEval(a, {|x, i| a[i] := i})" \
         "CToD('31-12-24') + 1" "StrTran(Replicate('ab', 10), 'b', 'xy')" \
         "a := {1}, AAdd(a, a), AClone(a)" "h := {'a' => 1}, h['yo'] := h, a := {h}, AAdd(a, a), AClone(a)" \
         "a := Array(9), AEval(a, {|i| i := {|| i}})" "c := Eval({|x| x := {|| x}, x}, 1)" \
         "a := {}, AEval(Array(1000), {|| AAdd(a, Replicate('x', 30000000))})" \
         "b := {|n| Eval(b, n + 1)}, Eval(b, 0)" "n := 0, AEval(Array(1000000), {|| n++})"; do
  printf '%s' "$s" > "$out/corpus/seed$i"; i=$((i + 1))
done
echo "built $out/fuzz_script"
