#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs the content loader fuzzer.
# Usage: scripts/fuzz.sh [SECONDS]   (default 300)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
build="$root/build-fuzz"

bash "$root/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target fuzz_content_loader

corpus="$build/corpus"
mkdir -p "$corpus"
# Seed the corpus with the sample tables, as plain text (first byte odd).
for table in "$root"/sample/content/*.tsv; do
  name=$(basename "$table" .tsv)
  { printf '\001'; tr '\n' '\r' < "$table"; } > "$corpus/seed-$name"
  { printf '\003'; tr '\n' '\r' < "$table"; } > "$corpus/seed-$name-pdf"
done
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_content_loader" -max_total_time="$seconds" -max_len=65536 \
  -print_final_stats=1 "$corpus"
