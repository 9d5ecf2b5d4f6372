#!/usr/bin/env bash
# Runs the tests of the build folder it is started in (ctest with the arguments given) and
# decides the run. A run fails when a test fails, and when any test process wrote a crash
# report (tests/support/CrashReport.cpp), whether or not its test passed in the end; every
# report is printed. Nothing is run twice: a failure that does not come again is a failure.
#   QUENDRAIL_CRASH_DIR  the folder the test processes write their reports to (emptied first)
set -uo pipefail
crash_dir=${QUENDRAIL_CRASH_DIR:?QUENDRAIL_CRASH_DIR names the crash report folder}
rm -rf "$crash_dir" && mkdir -p "$crash_dir" || exit 2
export QUENDRAIL_CRASH_DIR=$crash_dir

status=0
ctest --output-on-failure "$@" || status=$?

shopt -s nullglob
reports=("$crash_dir"/crash-*.txt)
for report in "${reports[@]}"; do
  echo "==== crash report $(basename "$report")"
  cat "$report"
done
if [[ ${#reports[@]} -gt 0 ]]; then
  echo "The run fails: ${#reports[@]} crash report(s) were written (above)." >&2
  [[ $status -eq 0 ]] && status=1
fi
exit $status
