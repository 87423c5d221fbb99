#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET] [LIBFUZZER OPTIONS...]
#   SECONDS  how long to run (default 300)
#   TARGET   fuzz_content_loader (the default) or fuzz_help_sitemap
# Example: scripts/fuzz.sh 600 fuzz_help_sitemap -runs=1000000
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
target=${2:-fuzz_content_loader}
shift $(( $# < 2 ? $# : 2 ))
build="$root/build-fuzz"

bash "$root/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target "$target"

case "$target" in
fuzz_content_loader)
  corpus="$build/corpus"
  mkdir -p "$corpus"
  # Seed the corpus with the sample tables, as plain text (first byte odd).
  for table in "$root"/sample/content/*.tsv; do
    name=$(basename "$table" .tsv)
    { printf '\001'; tr '\n' '\r' < "$table"; } > "$corpus/seed-$name"
    { printf '\003'; tr '\n' '\r' < "$table"; } > "$corpus/seed-$name-pdf"
  done
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_content_loader" -max_total_time="$seconds" -max_len=65536 \
    -print_final_stats=1 "$@" "$corpus"
  ;;
fuzz_help_sitemap)
  # A corpus of its own in a scratch folder, seeded with the sample help's sources and
  # removed afterwards: the run leaves no file behind unless it finds a fault.
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-fuzz-help.XXXXXX")
  trap 'rm -rf "$corpus"' EXIT
  cp "$root"/sample/help/*.hhc "$root"/sample/help/*.html "$corpus/"
  mkdir -p "$build/findings"
  # Inputs a little past the fuzzer's size limit reach every bound and keep the runs fast.
  # The fuzzing runtime's own memory grows by a few kilobytes a run (the reader itself stays
  # flat when run in a plain loop), so a million runs need more than the default 2 GB limit.
  ASAN_OPTIONS=malloc_context_size=4:quarantine_size_mb=64 "$build/fuzz/fuzz_help_sitemap" \
    -max_total_time="$seconds" -max_len=6144 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/findings/" "$@" "$corpus"
  ;;
*)
  echo "fuzz.sh: unknown target '$target'" >&2
  exit 2
  ;;
esac
