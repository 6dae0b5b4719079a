#!/usr/bin/env bash
# The include floors of docs/ARCHITECTURE.md (include-floors.py), then clang-tidy (the checks
# chosen in .clang-tidy) and cppcheck over our own sources, with the compile commands of a build
# that has every part on (window, tests, benchmarks). It is built because cppcheck reads every
# file of the compile commands, Qt's generated ones included. Any finding fails the run; every
# check runs even when an earlier one found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/static
# Our own sources: the folders on the floors of docs/ARCHITECTURE.md.
mapfile -t folders < <(python3 .ci/include-floors.py --folders)
((${#folders[@]} > 0)) || { echo "no floors in docs/ARCHITECTURE.md" >&2; exit 1; }
ours="^$root/($(IFS='|'; echo "${folders[*]}"))/"

status=0
echo "include floors:"
python3 .ci/include-floors.py || status=1

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKANVIK_BUILD_GUI=ON -DKANVIK_BUILD_TESTS=ON \
  -DKANVIK_BUILD_BENCH=ON >/dev/null
cmake --build "$build"

echo "clang-tidy:"
tidy=0
run-clang-tidy -p "$build" -quiet -extra-arg=-fno-color-diagnostics -header-filter="$ours" "$ours" >"$build/clang-tidy.log" 2>&1 || tidy=1
sed "s/\x1b\[[0-9;]*m//g" "$build/clang-tidy.log" | grep -E "(warning|error):" | sort -u || true
if [ "$tidy" -eq 0 ]; then
  echo "  clean"
else
  echo "  findings above; the whole output is in $build/clang-tidy.log"
  status=1
fi

echo "cppcheck:"
# Only our own files of the compile commands; library macros come from cppcheck's Qt and
# GoogleTest descriptions, and missing system headers are not findings. useStlAlgorithm is left
# out: it asks for std::fill or std::copy in place of every plain loop over pixels or bytes.
# unusedStructMember is left out in tests: the members of case tables are read through
# GetParam(), which cppcheck does not follow; constParameterCallback in benchmarks: Google
# Benchmark calls them with a mutable benchmark::State&.
filters=()
for folder in "${folders[@]}"; do filters+=("--file-filter=$folder/*"); done
if ! cppcheck --project="$build/compile_commands.json" "${filters[@]}" --std=c++20 --library=qt --library=googletest \
  --enable=style,warning,performance,portability --inline-suppr --suppress=missingIncludeSystem \
  --suppress=useStlAlgorithm --suppress='unusedStructMember:tests/*' \
  --suppress='constParameterCallback:bench/*' \
  --error-exitcode=1 --quiet -j "$(nproc)" --template='{file}:{line}: {severity}: {message} [{id}]'; then
  status=1
else
  echo "  clean"
fi
exit "$status"
