#!/usr/bin/env bash
# Builds with optimisation and prints the benchmark figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
"$root/build/bench/bench_cipher"
"$root/build/bench/bench_loading"
"$root/build/bench/bench_practice"
"$root/build/bench/bench_sampletest"
"$root/build/bench/bench_booklet"
"$root/build/bench/bench_readiness"
"$root/build/bench/bench_calibration"
"$root/build/bench/bench_history"
"$root/build/bench/bench_progress"
"$root/build/bench/bench_speech"
