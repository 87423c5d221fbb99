#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each of them: the content loaders, the
# settings reader, the help file's sitemap reader, the help file's container and the help
# page bounds.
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
cmake --build "$build" --parallel 2 --target fuzz_content_loader fuzz_settings_reader fuzz_help_sitemap \
  fuzz_help_container fuzz_help_page sample_help

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings="$build/findings"
mkdir -p "$findings"
# The targets put their scratch files in the temp folder.
export TMPDIR="$scratch"
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# run_target TARGET CORPUS [more fuzzer flags, which win over the ones here]
run_target() {
  local target=$1 corpus=$2
  shift 2
  echo "== $target: $runs executions"
  (cd "$scratch" && "$build/fuzz/$target" -runs="$runs" -max_len="$max_len" -max_total_time="${TARVELO_FUZZ_SECONDS:-0}" -print_final_stats=1 \
     -artifact_prefix="$findings/$target-" "$@" "$corpus")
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
# Help containers: the sample help file and a one-page file, each a few kilobytes, so
# inputs up to 32 KiB hold them whole.
mkdir -p "$scratch/container" "$scratch/tiny"
cp "$build/sample-home/tarvelo2.chm" "$scratch/container/seed-sample.chm"
printf '<html><head><title>T</title></head><body><p>Tiny.</p></body></html>' > "$scratch/tiny/t.html"
printf '[OPTIONS]\r\nCompiled file=tiny.chm\r\nDefault topic=t.html\r\n\r\n[FILES]\r\nt.html\r\n' > "$scratch/tiny/tiny.hhp"
(cd "$scratch/tiny" && chmcmd --no-html-scan --verbosity 0 tiny.hhp >/dev/null && cp tiny.chm "$scratch/container/seed-tiny.chm")
run_target fuzz_help_container "$scratch/container" -max_len=32768 -timeout=10
# Help pages: each byte opens, closes or repeats nesting or writes a word; a page within
# the bounds is laid out by Qt, and one that takes seconds is a finding.
mkdir -p "$scratch/page"
printf '\000\002\100\001\003\003' > "$scratch/page/seed-tables"
printf '\004\002\377\005\003\003\003' > "$scratch/page/seed-lists"
cp "$root"/sample/help/*.html "$scratch/page/"
ASAN_OPTIONS=detect_leaks=0:malloc_context_size=4:quarantine_size_mb=64 \
  run_target fuzz_help_page "$scratch/page" -rss_limit_mb=4096 -timeout=10
rmdir "$findings" 2>/dev/null || true
