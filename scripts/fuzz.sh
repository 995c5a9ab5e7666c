#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang + libFuzzer (AddressSanitizer, UBSan and the standard
# library's bounds checks on) and runs the four targets (levels, sound libraries, the settings
# file, replays) side by side for SECONDS each.
#   scripts/fuzz.sh [SECONDS]        default 60; e.g. scripts/fuzz.sh 600 for ten minutes
#   KELVARN_FUZZ_BUILD=DIR           build folder (default build-fuzz)
# Corpora grow in BUILD/corpus/<target>; they are seeded from the shipped levels, the built
# sound library, a few settings files, the replays of fuzz/seeds/replay and the kept inputs of
# tests/fuzz-regressions/<target>/. An input that
# crashes, hangs or breaks an invariant is left in BUILD/artifacts/<target>/ and fails the run;
# keep it under tests/fuzz-regressions/<target>/ and write the test that it calls for.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=${KELVARN_FUZZ_BUILD:-$root/build-fuzz}
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (scripts/setup.sh installs it)" >&2; exit 1; }

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-D_GLIBCXX_ASSERTIONS -fsanitize-coverage-ignorelist=$root/fuzz/coverage.ignore" \
  -DKELVARN_FUZZ=ON -DKELVARN_TESTS=OFF >/dev/null
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8 # a shared machine: leave the other cores alone
cmake --build "$build" -j"$jobs" --target level_fuzz soundlib_fuzz settings_fuzz replay_fuzz sounds 2>&1 | tail -n 3

# Level inputs: a byte choosing the sound library, the level's length (two bytes, little-endian),
# the level, then the bytes that drive the play. The play bytes of a seed are fixed
# pseudo-random ones, so that every seed plays from the start.
level_seed() { # FILE OUT
  local size tail i
  size=$(stat -c %s "$1")
  [ "$size" -lt 65536 ] || return 0
  RANDOM=$size
  tail=""
  for i in $(seq 600); do tail+=$(printf '\\x%02x' $((RANDOM % 256))); done
  { printf '\x00'; printf "\\x$(printf %02x $((size % 256)))\\x$(printf %02x $((size / 256)))";
    cat "$1"; printf '%b' "$tail"; } >"$2"
}
# Small sound libraries of each kind the reader knows: the current version at the game's rate
# and at another one (converted on loading), and the first version without a rate field.
hex() { # VALUE BYTES: little-endian escapes
  local v=$1 n=$2 out=""
  for _ in $(seq "$n"); do out+=$(printf '\\x%02x' $((v % 256))); v=$((v / 256)); done
  printf '%s' "$out"
}
sound_seed() { # OUT VERSION RATE SOUNDS...: each sound NAME:SAMPLES
  local out=$1 version=$2 rate=$3 bytes
  shift 3
  bytes="KVSL$(hex "$version" 2)$(hex $# 2)"
  [ "$version" -ge 2 ] && bytes+=$(hex "$rate" 4)
  for s in "$@"; do
    local name=${s%%:*} count=${s#*:}
    bytes+="$(hex ${#name} 1)$name$(hex "$count" 4)"
    for i in $(seq "$count"); do bytes+=$(hex $((i * 1237 % 65536)) 2); done
  done
  printf '%b' "$bytes" >"$out"
}
targets=(level soundlib settings replay)
for t in "${targets[@]}"; do mkdir -p "$build/corpus/$t" "$build/artifacts/$t"; done
for f in "$root"/levels/*.qwe; do
  [ -e "$f" ] && level_seed "$f" "$build/corpus/level/seed-$(basename "$f")"
done
cp "$root"/tests/fuzz-regressions/level/* "$build/corpus/level/" 2>/dev/null || true
sound_seed "$build/corpus/soundlib/seed-v2" 2 22050 tune:40 click:3 x:0
sound_seed "$build/corpus/soundlib/seed-v2-8k" 2 8000 low:25 high:7
sound_seed "$build/corpus/soundlib/seed-v1" 1 0 old:12 "":2
[ -f "$build/game/sndfx.sdl" ] && cp "$build/game/sndfx.sdl" "$build/corpus/soundlib/seed-sndfx.sdl"
cp "$root"/tests/fuzz-regressions/soundlib/* "$build/corpus/soundlib/" 2>/dev/null || true
# Settings inputs: a byte of switches and a byte of volume to write, then the file's text.
settings_seed() { # OUT SWITCHES VOLUME TEXT
  { printf "\\x$(printf %02x "$2")\\x$(printf %02x "$3")"; printf '%b' "$4"; } >"$1"
}
settings_seed "$build/corpus/settings/seed-full" 5 80 \
  '# my settings\nfullscreen = true\nscale = fit\nvolume = 80\nmute = false\npause_on_focus_loss = true\n'
settings_seed "$build/corpus/settings/seed-mine" 10 35 \
  '; written by hand\r\n\r\nvolume=35 ; quiet\r\ncolour = red\r\n[video]\r\nmute = yes\r\n'
settings_seed "$build/corpus/settings/seed-bad" 0 100 \
  '# the volume below is wrong on purpose, and so are the next two lines\nvolume = loud\nnothing here\nscale: huge'
cp "$root"/tests/fuzz-regressions/settings/* "$build/corpus/settings/" 2>/dev/null || true
# Replay inputs: a replay without its digest line, which the target adds (see replay_fuzz.cpp):
# a player's recording of a level, and a new game with its level file and inputs.
cp "$root"/fuzz/seeds/replay/* "$build/corpus/replay/"
cp "$root"/tests/fuzz-regressions/replay/* "$build/corpus/replay/" 2>/dev/null || true

cd "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
  echo "fuzz: $t for ${seconds}s"
  # Absolute paths: the level target works in a folder of its own, as the game does.
  # The built sound library is 1.7 MB, far longer than any input the mutator makes: it seeds
  # the reader's paths, and -max_len keeps the mutated inputs small and fast.
  "./fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
    "$build/corpus/$t" >"fuzz-$t.log" 2>&1 &
  pids+=($!)
done
status=0
i=0
for t in "${targets[@]}"; do
  rc=0
  wait "${pids[$i]}" || rc=$?
  i=$((i + 1))
  echo "fuzz: $t"
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|==[0-9]+==ERROR|^SUMMARY|invariant broken' "fuzz-$t.log" || true
  if [ "$rc" -ne 0 ]; then
    echo "fuzz: $t failed (exit $rc); see $build/fuzz-$t.log and $build/artifacts/$t/" >&2
    tail -n 40 "fuzz-$t.log" >&2
    status=1
  fi
done
exit $status
