#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test, saying how long each
# step took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

step() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  local took=$((SECONDS - start))
  echo "=== ${name}: $((took / 60))m$(printf '%02d' $((took % 60)))s"
}

run_tests() (
  cd "$root/build" && ctest --output-on-failure --parallel "$(nproc)" "$@"
)

step "setup" bash "$root/scripts/setup.sh"
step "build" bash "$root/scripts/build.sh"
step "test" run_tests "$@"
