#!/usr/bin/env bash
# clang-tidy (the checks chosen in .clang-tidy) and cppcheck over our own sources, with the
# compile commands of the default build. Any finding fails the run.
#   STATIC_CHECKS_BUILD  the build folder whose compile_commands.json is used (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${STATIC_CHECKS_BUILD:-build/default}
ours="^$root/(raster|glyphs|scheme|app|cli|tests|bench|fuzz)/"

if [ "$build" = build/default ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default  # generated headers (version, Qt's moc and uic) must exist
fi

status=0
echo "clang-tidy:"
run-clang-tidy -p "$build" -quiet -extra-arg=-fno-color-diagnostics -header-filter="$ours" "$ours" >"$build/clang-tidy.log" 2>&1 || status=1
sed "s/\x1b\[[0-9;]*m//g" "$build/clang-tidy.log" | grep -E "(warning|error):" | sort -u || true
[ "$status" -eq 0 ] && echo "  clean" || echo "  findings above; the whole output is in $build/clang-tidy.log"

echo "cppcheck:"
# Only our own files of the compile commands; library macros come from cppcheck's Qt and
# GoogleTest descriptions, and missing system headers are not findings. useStlAlgorithm is left
# out: it asks for std::fill or std::copy in place of every plain loop over pixels or bytes.
# unusedStructMember is left out in tests: the members of case tables are read through
# GetParam(), which cppcheck does not follow.
filters=()
for folder in raster glyphs scheme app cli tests bench fuzz; do filters+=("--file-filter=$folder/*"); done
if ! cppcheck --project="$build/compile_commands.json" "${filters[@]}" --std=c++20 --library=qt --library=googletest \
  --enable=style,warning,performance,portability --inline-suppr --suppress=missingIncludeSystem \
  --suppress=useStlAlgorithm --suppress='unusedStructMember:tests/*' \
  --error-exitcode=1 --quiet -j "$(nproc)" --template='{file}:{line}: {severity}: {message} [{id}]'; then
  status=1
else
  echo "  clean"
fi
exit "$status"
