#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60).
#   scripts/fuzz.sh [SECONDS]        e.g. scripts/fuzz.sh 600 for ten minutes each
# Corpora live in build-fuzz/corpus/, seeded from the shipped levels and sound library;
# a crash leaves its input in build-fuzz/ as crash-* and fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVARN_FUZZ=ON -DKELVARN_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target level_fuzz soundlib_fuzz sounds 2>&1 | tail -n 3
mkdir -p "$build/corpus/level" "$build/corpus/soundlib"
cp "$root"/levels/*.qwe "$build/corpus/level/" 2>/dev/null || true
cp "$root"/tests/fuzz-regressions/level/* "$build/corpus/level/" 2>/dev/null || true
[ -f "$build/game/sndfx.sdl" ] && cp "$build/game/sndfx.sdl" "$build/corpus/soundlib/"
cp "$root"/tests/fuzz-regressions/soundlib/* "$build/corpus/soundlib/" 2>/dev/null || true
cd "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in level soundlib; do
  echo "fuzz: $t for ${seconds}s"
  rc=0
  "./fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
    "corpus/$t" >"fuzz-$t.log" 2>&1 || rc=$?
  grep -E '^(#[0-9]+ *DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)' "fuzz-$t.log" || true
  if [ "$rc" -ne 0 ]; then
    echo "fuzz: $t failed (exit $rc); see $build/fuzz-$t.log" >&2
    tail -n 40 "fuzz-$t.log" >&2
    status=1
  fi
done
exit $status
