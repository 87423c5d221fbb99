#!/usr/bin/env bash
# Builds the sample home folder and a settings folder that points at it.
#
#   bash sample/build-home.sh ETF_TOOL SAMPLE_SRC_DIR HOME_OUT_DIR SETTINGS_OUT_DIR [--aims]
#
# HOME_OUT_DIR receives the encrypted content files (*.etf), the test rules file
# testrules.ini, the word list glossary.tsv, the feedback pictures and, under Audio/, the
# read-aloud wave files and the feedback sounds.
# SETTINGS_OUT_DIR receives ctinit.ini (CR LF line ends) with home_path set to HOME_OUT_DIR.
# Last, `tarvelo-etf check --aims` checks the home and prints the figures of its
# questions. With --aims here the build fails when the check does (repeated questions,
# questions without a hint or a wave, a figure of the whole home that misses its aim);
# without it the check's findings are only reported.
#
# The read-aloud waves are spoken by flite's "slt" voice, the clearest offline voice,
# or by espeak-ng where flite has no slt voice, as many at once as there are processors.
# Running it again is safe: a wave file is only made again when it is missing, older
# than the question table it is read from, or spoken by another voice.
set -euo pipefail

die() { echo "build-home.sh: $*" >&2; exit 1; }

[[ $# -eq 4 || ( $# -eq 5 && $5 == --aims ) ]] \
    || die "usage: build-home.sh ETF_TOOL SAMPLE_SRC_DIR HOME_OUT_DIR SETTINGS_OUT_DIR [--aims]"
etf_tool=$1
src_dir=$2
home_dir=$3
settings_dir=$4
enforce_check=false
[[ $# -eq 5 ]] && enforce_check=true

for tool in sox convert awk xargs iconv; do
    command -v "$tool" >/dev/null 2>&1 || die "required tool '$tool' is not installed"
done
[[ -f $etf_tool && -x $etf_tool ]] || die "content tool '$etf_tool' is missing or not executable"

content_dir=$src_dir/content
# testQ5 (Australian values) is the optional fifth bank; the sample home has one.
question_tables=(testQ1 testQ2 testQ3 testQ4 testQ5)
for name in "${question_tables[@]}" pdfindx wavindx; do
    [[ -f $content_dir/$name.tsv ]] || die "missing table $content_dir/$name.tsv"
done
[[ -f $content_dir/testrules.ini ]] || die "missing $content_dir/testrules.ini"

mkdir -p "$home_dir/Audio" "$settings_dir"
home_dir=$(cd "$home_dir" && pwd -P)
audio_dir=$home_dir/Audio

work_dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-home.XXXXXX")
trap 'rm -rf "$work_dir"' EXIT

# --- content files -----------------------------------------------------------------
for name in "${question_tables[@]}" pdfindx wavindx; do
    "$etf_tool" pack "$content_dir/$name.tsv" "$home_dir/$name.etf" \
        || die "packing $name.tsv failed"
done

# The rule sets of the sample test beside the built-in rules of 2009, with CR LF line
# ends as a Windows editor writes them.
sed 's/\r$//; s/$/\r/' "$content_dir/testrules.ini" > "$work_dir/testrules.ini"
mv -f "$work_dir/testrules.ini" "$home_dir/testrules.ini"

# The word list for the word help, as plain UTF-8 text beside the banks.
if [[ -f $content_dir/glossary.tsv ]]; then
    cp -f "$content_dir/glossary.tsv" "$work_dir/glossary.tsv"
    mv -f "$work_dir/glossary.tsv" "$home_dir/glossary.tsv"
fi

# --- read-aloud audio ----------------------------------------------------------------
# flite's slt (16 kHz) speaks far more clearly than its 8 kHz default voice and than
# espeak-ng; espeak-ng stands in only where slt is missing.
if command -v flite >/dev/null 2>&1 && flite -lv 2>/dev/null | tr ' ' '\n' | grep -qx slt; then
    speaker=flite
    voice=slt
elif command -v espeak-ng >/dev/null 2>&1; then
    speaker=espeak-ng
    voice=en-au
    if ! espeak-ng -v "$voice" -q "test" >/dev/null 2>&1; then
        voice=en
        espeak-ng -v "$voice" -q "test" >/dev/null 2>&1 || die "espeak-ng has neither an en-au nor an en voice"
    fi
else
    die "neither flite with its slt voice nor espeak-ng is installed"
fi
# Waves spoken by another voice are made again. The note of the voice lives beside the
# settings, outside the home, so that it never ships with the home.
voice_note=$settings_dir/read-aloud-voice.txt
previous_voice=$(cat "$voice_note" 2>/dev/null || true)

# One line per wave file to speak: NAME <TAB> SOURCE_TABLE <TAB> TEXT.
# Texts lose one enclosing pair of double quotes and doubled quotes become single ones,
# the same way the program reads the tables.
question_paths=()
for name in "${question_tables[@]}"; do question_paths+=("$content_dir/$name.tsv"); done
awk -F'\t' -v wavindex="$content_dir/wavindx.tsv" '
    function clean(s) {
        sub(/^"/, "", s); sub(/"$/, "", s)
        gsub(/""/, "\"", s)
        return s
    }
    function na(s) { return toupper(s) == "N/A" }
    { sub(/\r$/, "") }
    $0 == "" { next }
    FILENAME != wavindex {
        if (NF != 8) { printf "%s: question %s has %d fields, expected 8\n", FILENAME, $1, NF > "/dev/stderr"; bad = 1; next }
        if ($1 in source) { printf "%s: question number %s used twice\n", FILENAME, $1 > "/dev/stderr"; bad = 1; next }
        source[$1] = FILENAME
        for (i = 2; i <= 5; i++) text[$1, i] = clean($i)
        next
    }
    {
        if (NF != 5) { printf "wavindx.tsv: row %s has %d fields, expected 5\n", $1, NF > "/dev/stderr"; bad = 1; next }
        if (!($1 in source)) { printf "wavindx.tsv: question %s is not in any question table\n", $1 > "/dev/stderr"; bad = 1; next }
        for (i = 2; i <= 5; i++) {
            if (na($i)) continue
            if (text[$1, i] == "" || na(text[$1, i])) {
                printf "wavindx.tsv: question %s names %s but has no text for it\n", $1, $i > "/dev/stderr"; bad = 1; continue
            }
            if ($i !~ /^[A-Za-z0-9_.-]+\.wav$/) { printf "wavindx.tsv: unusable file name \"%s\"\n", $i > "/dev/stderr"; bad = 1; continue }
            printf "%s\t%s\t%s\n", $i, source[$1], text[$1, i]
        }
    }
    END { exit bad }
' "${question_paths[@]}" "$content_dir/wavindx.tsv" > "$work_dir/speech.tsv" \
    || die "the question tables and wavindx.tsv do not match"

# Work out which files are missing or out of date, and drop read-aloud files no table names.
: > "$work_dir/jobs"
declare -A wanted=()
total=0
todo=0
while IFS=$'\t' read -r wav source text; do
    wanted[$wav]=1
    total=$((total + 1))
    out=$audio_dir/$wav
    if [[ ! -e $out || $out -ot $source || $previous_voice != "$speaker $voice" ]]; then
        todo=$((todo + 1))
        # flite reads plain ASCII: curly quotes and dashes become straight ones, accented
        # letters plain ones.
        if [[ $speaker == flite ]]; then
            printf '%s' "$text" | iconv -f UTF-8 -t ASCII//TRANSLIT > "$work_dir/text$todo.txt" 2>/dev/null \
                || printf '%s' "$text" > "$work_dir/text$todo.txt"
        else
            printf '%s' "$text" > "$work_dir/text$todo.txt"
        fi
        printf '%s\0%s\0' "$out" "$work_dir/text$todo.txt" >> "$work_dir/jobs"
    fi
done < "$work_dir/speech.tsv"

shopt -s nullglob
for old in "$audio_dir"/q[0-9][0-9][0-9]*.wav; do
    [[ -n ${wanted[${old##*/}]:-} ]] || rm -f -- "$old"
done
shopt -u nullglob

start=$SECONDS
# Each job writes a partial file first so an interrupted build never leaves a cut-off wave.
# A note of another voice goes first too: were the build stopped half way, the next one
# must not keep the old voice's waves.
[[ $previous_voice == "$speaker $voice" ]] || rm -f -- "$voice_note"
jobs=$(nproc 2>/dev/null || echo 2)
xargs -0 -r -n 2 -P "$jobs" bash -c '
    case $1 in
        flite) flite -voice "$2" -f "$4" -o "$3.part" ;;
        *) espeak-ng -v "$2" -s 150 -w "$3.part" -f "$4" ;;
    esac && [[ -s $3.part ]] && mv -f -- "$3.part" "$3"
' speak "$speaker" "$voice" < "$work_dir/jobs" || die "$speaker failed while making read-aloud audio"
printf '%s %s\n' "$speaker" "$voice" > "$voice_note"
audio_bytes=$(du -sb "$audio_dir" | cut -f1)
echo "build-home.sh: read-aloud audio: $todo of $total wave files made in $((SECONDS - start)) s" \
     "with $speaker $voice on $jobs processors; Audio/ holds $((audio_bytes / 1048576)) MiB"

# --- feedback sounds ------------------------------------------------------------------
synth() { sox -n -r 22050 -b 16 -c 1 "$@"; }

# chimes.wav: three soft bell notes rising C6, E6, G6, each starting 0.15 s after the last.
notes=()
delay=0
for freq in 1046.50 1318.51 1567.98; do
    note=$work_dir/chime$freq.wav
    synth "$note" synth 0.5 sine "$freq" fade l 0.008 0.5 0.45 pad "$delay" 0.3
    notes+=("$note")
    delay=$(awk -v d="$delay" 'BEGIN { print d + 0.15 }')
done
sox -m "${notes[@]}" -b 16 "$work_dir/chimes.wav" trim 0 0.8 gain -n -9 fade t 0 0.8 0.05
mv -f "$work_dir/chimes.wav" "$audio_dir/chimes.wav"

# chord.wav: a low, soft A minor chord (A3, C4, E4) that swells in and dies away.
notes=()
for freq in 220.00 261.63 329.63; do
    note=$work_dir/chord$freq.wav
    synth "$note" synth 0.8 sine "$freq" fade h 0.06 0.8 0.5
    notes+=("$note")
done
sox -m "${notes[@]}" -b 16 "$work_dir/chord.wav" gain -n -12
mv -f "$work_dir/chord.wav" "$audio_dir/chord.wav"

# --- feedback pictures ------------------------------------------------------------------
convert -size 96x96 xc:none -fill none -stroke '#1f9d3a' -strokewidth 13 \
    -draw 'stroke-linecap round stroke-linejoin round polyline 18,52 39,73 78,24' \
    "$work_dir/greentick1.gif"
convert -size 96x96 xc:none -fill none -stroke '#d42a2a' -strokewidth 13 \
    -draw 'stroke-linecap round line 24,24 72,72 line 72,24 24,72' \
    "$work_dir/redcross1.gif"
mv -f "$work_dir/greentick1.gif" "$work_dir/redcross1.gif" "$home_dir/"

# --- settings ---------------------------------------------------------------------------
printf '[CTINIT]\r\nhome_path=%s\r\naudio=true\r\npdfURL=%s\r\n' \
    "$home_dir" "http://127.0.0.1:8765/Australian_Citizenship_2009.pdf" > "$work_dir/ctinit.ini"
mv -f "$work_dir/ctinit.ini" "$settings_dir/ctinit.ini"

# --- check ---------------------------------------------------------------------------------
# The same check a content author runs, with the figures of the questions in the log.
if ! "$etf_tool" check "$home_dir" --aims; then
    $enforce_check && die "the sample home fails 'tarvelo-etf check --aims' (see above)"
    echo "build-home.sh: warning: the sample home fails 'tarvelo-etf check --aims' (see above);" \
         "the build goes on as TARVELO_CONTENT_AIMS is OFF"
fi

echo "build-home.sh: sample home ready in $home_dir"
