#!/usr/bin/env bash
# Builds everything and runs every test (engine, readers, command-line tool, window). Each step's
# output goes to build/test-logs/ and is shown only when the step fails; at the end comes a short
# summary: ctest's own closing line, the failed tests with their output, and each skipped test
# with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
logs="$PWD/build/test-logs"
mkdir -p "$logs"

# Runs one step with its output in the log; a failure shows the log and stops here.
quietly() {
  local name=$1
  shift
  if ! "$@" >"$logs/$name.log" 2>&1; then
    cat "$logs/$name.log"
    echo "scripts/test.sh: $name failed (log: $logs/$name.log)" >&2
    exit 1
  fi
}

quietly install-deps bash scripts/install-deps.sh
quietly configure cmake --preset default
quietly build cmake --build --preset default

status=0
ctest --preset default -j "$(nproc)" --output-on-failure --output-junit "$logs/ctest.xml" >"$logs/ctest.log" 2>&1 ||
  status=$?
# On failure the whole run is shown, the failed tests' output included.
((status == 0)) || cat "$logs/ctest.log"

python3 - "$logs/ctest.xml" <<'PYTHON'
import sys
import xml.etree.ElementTree as ElementTree

cases = list(ElementTree.parse(sys.argv[1]).getroot().iter("testcase"))
skipped = [case for case in cases if case.get("status") == "notrun"]
failed = [case for case in cases if case.get("status") == "fail"]


def skip_reason(case):
    # GoogleTest prints "file:line: Skipped" and then the message; the replayers print theirs alone.
    lines = [line.strip() for line in (case.findtext("system-out") or "").splitlines()]
    for i, line in enumerate(lines):
        if line.endswith(": Skipped") and i + 1 < len(lines):
            return lines[i + 1]
    return next((line for line in lines if line), "no reason given")


print(f"passed: {len(cases) - len(skipped) - len(failed)}, failed: {len(failed)}, skipped: {len(skipped)}")
for case in failed:
    print(f"  failed: {case.get('name')}")
for case in skipped:
    print(f"  skipped: {case.get('name')}: {skip_reason(case)}")
PYTHON
grep -E '^[0-9]+% tests passed' "$logs/ctest.log" || true
echo "Full logs: $logs/"
exit "$status"
