#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each of them: the content loaders, the
# settings reader and the help file's sitemap reader.
# Usage: scripts/fuzz.sh [RUNS]   (default 1000000 executions per target;
#        TARVELO_FUZZ_SECONDS caps the time of each target, TARVELO_FUZZ_MAX_LEN the input size)
# Nothing is left behind: corpus, scratch files and logs go to a temporary folder that is
# removed at the end. A finding is kept under build-fuzz/findings for a closer look.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1000000}
# Inputs up to 4 KiB: a few content rows or a settings file; long enough to reach every
# branch of the loaders, short enough for a million runs in reasonable time.
max_len=${TARVELO_FUZZ_MAX_LEN:-4096}
build="$root/build-fuzz"

bash "$root/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target fuzz_content_loader fuzz_settings_reader fuzz_help_sitemap

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings="$build/findings"
mkdir -p "$findings"
# The targets put their scratch files in the temp folder.
export TMPDIR="$scratch"
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run_target() {
  local target=$1 corpus=$2
  echo "== $target: $runs executions"
  (cd "$scratch" && "$build/fuzz/$target" -runs="$runs" -max_len="$max_len" -max_total_time="${TARVELO_FUZZ_SECONDS:-0}" -print_final_stats=1 \
     -artifact_prefix="$findings/$target-" "$corpus")
}

# Content loaders: the sample tables as plain text (first byte odd).
mkdir -p "$scratch/content"
for table in "$root"/sample/content/*.tsv; do
  name=$(basename "$table" .tsv)
  { printf '\001'; tr '\n' '\r' < "$table"; } > "$scratch/content/seed-$name"
  { printf '\003'; tr '\n' '\r' < "$table"; } > "$scratch/content/seed-$name-pdf"
done
run_target fuzz_content_loader "$scratch/content"

# Settings reader: a few settings files of the usual shapes.
mkdir -p "$scratch/settings"
printf '\000[CTINIT]\r\nhome_path=/srv/tarvelo\r\naudio=true\r\npdfURL=http://x/b.pdf\r\n' > "$scratch/settings/seed-crlf"
printf '\201[ctinit]\naudio=false\n[other]\nhome_path=x\n' > "$scratch/settings/seed-lf"
printf '\002; note\r[CtInit]\rPDFURL=a\rcontent_password=p' > "$scratch/settings/seed-cr"
run_target fuzz_settings_reader "$scratch/settings"
# Help sitemaps: the sample help's own contents file and pages. The fuzzing runtime's own
# memory grows by a few kilobytes a run (the reader itself stays flat in a plain loop), so a
# million runs need more than the default 2 GB limit.
mkdir -p "$scratch/help"
cp "$root"/sample/help/*.hhc "$root"/sample/help/*.html "$scratch/help/"
ASAN_OPTIONS=detect_leaks=0:malloc_context_size=4:quarantine_size_mb=64 \
  run_target fuzz_help_sitemap "$scratch/help" -rss_limit_mb=4096
rmdir "$findings" 2>/dev/null || true
