#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and fuzzes
# each one for a bounded time, all at once. Fails on any finding: a crash, a failed check, a
# leak, an allocation over the memory limit, or an input slower than the time limit. Each finding
# is then shrunk to the smallest input that still shows it, ready for tests/crashers/.
#   FUZZ_SECONDS  time per target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
bmpsuite=${KANVIK_BMPSUITE_DIR:-../shared/bmpsuite}
runs=build/fuzz/runs

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The readers may hold no more than a 500 x 500 picture (1,000,000 bytes of pixels) and its file:
# no input is longer than 1 MiB, the size of an uncompressed 32-bit file of that picture, so no
# single allocation needs more than 2 MB; the fuzz target also measures the peak that a decode
# holds in all (its allocation meter). The photo readers are fuzzed at the same 500 x 500 limit;
# they may hold four such pictures at once (a JPEG's coefficients, a turned copy), but none of
# their single allocations is larger than one. The whole job also makes the scheme of such a picture,
# 5500 x 5500 pixels at 1 bit (3.8 MB), and its file: 8 MB. libwebp's lossless decoder is the
# exception: it allocates the Huffman tables of every group its entropy image names in one block,
# up to 312,750,000 bytes for a 500 x 500 picture (15,625 groups of 20,016 bytes; a 27 KB file,
# fuzz/corpus/webp-lossless-most-huffman-groups-500.webp, asks for it all). So libFuzzer's own
# limit, which sees every allocation as it is made, is that block rounded up to MiB for both
# targets, and each target's allocation meter holds every input to its own tighter limit: 2 MiB in
# one block for the readers and 8 MiB for the whole job, or for a WebP the block of tables its
# header's sizes allow (fuzz/fuzz_checks.h). The RSS limit only catches runaway growth, as
# AddressSanitizer's quarantine alone keeps up to 256 MB; the tables' block is reserved, not touched.
# The OXS reader's largest allocations are expat's buffers, a few times the file, and its list of
# stitches, at most one for every 30 bytes of the file; the target also writes each chart it took
# back out, 40-odd bytes a stitch: 8 MB. Its own meter checks the peak the reader holds in all.
declare -A malloc_limit_mb=([fuzz_readers]=299 [fuzz_pipeline]=299 [fuzz_oxs]=8)
# Instrumented, a 500 x 500 picture decodes in tens of milliseconds, and the slowest whole job, a
# checkerboard of 250,000 one-cell areas all framed, takes about 1.5 s; far slower is a hang.
# An OXS file of 1 MiB parses in milliseconds.
declare -A timeout_seconds=([fuzz_readers]=5 [fuzz_pipeline]=15 [fuzz_oxs]=5)
# The words of each target's files, and the seed folders it reads (and never writes).
declare -A dictionary=([fuzz_readers]=fuzz/bmp.dict [fuzz_pipeline]=fuzz/bmp.dict [fuzz_oxs]=fuzz/oxs.dict)
picture_seeds="fuzz/corpus $bmpsuite/g $bmpsuite/q $bmpsuite/b"
declare -A seeds=([fuzz_readers]=$picture_seeds [fuzz_pipeline]=$picture_seeds
  [fuzz_oxs]="fuzz/oxs-corpus tests/formats/oxs_files")
max_len=1048576

fuzz_options() {
  local target=$1
  echo "-malloc_limit_mb=${malloc_limit_mb[$target]} -rss_limit_mb=1024 -timeout=${timeout_seconds[$target]}" \
    "-max_len=$max_len -dict=${dictionary[$target]}"
}

fuzz() {
  local target=$1 dir=$runs/$1
  rm -rf "$dir" && mkdir -p "$dir/corpus" "$dir/findings"
  # New inputs go to the first folder only; the seed folders are read, never written.
  # shellcheck disable=SC2046,SC2086
  "build/fuzz/fuzz/$target" $(fuzz_options "$target") -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/corpus" ${seeds[$target]} >"$dir/log" 2>&1
}

summarize() {
  local target=$1 log=$runs/$1/log
  local edges executions final
  edges=$(grep -m1 -o '([0-9]* inline 8-bit counters)' "$log" | grep -o '^([0-9]*' | tr -d '(' || echo '?')
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  final=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -o 'cov: [0-9]* ft: [0-9]* corp: [^ ]*' || echo '?')
  echo "$target: $executions executions in ${seconds}s, $final of $edges edges," \
    "$(find "$runs/$target/findings" -type f | wc -l) findings"
}

shrink() {
  local target=$1 finding=$2
  local smallest=$finding.min
  # shellcheck disable=SC2046
  "build/fuzz/fuzz/$target" $(fuzz_options "$target") -minimize_crash=1 -max_total_time=60 \
    -exact_artifact_path="$smallest" "$finding" >"$finding.shrink.log" 2>&1 || true
  [ -s "$smallest" ] || cp "$finding" "$smallest"
  echo "  $finding -> $smallest ($(stat -c %s "$smallest") bytes): add it as tests/crashers/$target/<name>"
}

# Line coverage of the engine by the corpus each target ended with (seeds and what it found),
# from a replay build with clang's source-based coverage.
report_coverage() {
  local build=build/fuzz-coverage
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" -DKANVIK_BUILD_GUI=OFF \
    -DKANVIK_BUILD_BENCH=OFF -DKANVIK_BUILD_TESTS=ON >/dev/null
  cmake --build "$build" --target "${targets[@]}" >/dev/null
  for target in "${targets[@]}"; do
    rm -f "$build/$target".prof*
    # shellcheck disable=SC2086
    LLVM_PROFILE_FILE="$build/$target.profraw" "$build/fuzz/$target" "$runs/$target/corpus" ${seeds[$target]} \
      >/dev/null
    llvm-profdata merge -o "$build/$target.profdata" "$build/$target.profraw"
    echo "$target: lines of the engine run by its corpus"
    llvm-cov report "$build/fuzz/$target" -instr-profile="$build/$target.profdata" \
      -ignore-filename-regex='/(fuzz|tests)/' |
      awk 'NF == 13 && $1 != "Filename" { printf "  %-26s lines %8s (%s of %s missed)  branches %8s\n", $1, $10, $9, $8, $13 }'
  done
}

targets=(fuzz_readers fuzz_pipeline fuzz_oxs)
pids=()
for target in "${targets[@]}"; do
  fuzz "$target" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || { failed=1; echo "${targets[$i]} stopped on a finding; its log: $runs/${targets[$i]}/log"; }
done

for target in "${targets[@]}"; do
  summarize "$target"
  for finding in "$runs/$target"/findings/*; do
    [ -f "$finding" ] || continue
    failed=1
    shrink "$target" "$finding"
  done
done
report_coverage
exit "$failed"
