#!/usr/bin/env bash
# Runs the end-to-end test files one after another (scripts/run-e2e gives the X server and the
# print system). A file that fails runs once more: on a machine of two loaded cores a WebDriver
# command has failed now and then with an "unknown error" and no message. Both runs are printed,
# the first with the failure report of tests/e2e/report-failures.mjs, and a file that passes only
# the second time is named at the end. A file that fails twice fails the run. A file that hangs
# fails after five minutes.
set -uo pipefail
run_file() {
  node --test --test-timeout=300000 --import ./tests/e2e/report-failures.mjs --test-reporter=spec "$1"
}
passed_again=()
failed=()
for file in "$@"; do
  run_file "$file" && continue
  echo "=== $file failed; running it once more"
  if run_file "$file"; then passed_again+=("$file"); else failed+=("$file"); fi
done
if ((${#passed_again[@]})); then echo "=== passed only on the second run: ${passed_again[*]}"; fi
if ((${#failed[@]})); then
  echo "=== failed twice: ${failed[*]}"
  exit 1
fi
echo "=== every end-to-end file passed"
