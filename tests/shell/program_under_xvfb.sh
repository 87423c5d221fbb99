#!/usr/bin/env bash
# Starts the real program on a virtual display with the given settings folder, waits for
# the selection menu, then leaves the way a user would: Alt+X and Enter on the exit question.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  binary=$1
  settings=$2
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  chmod 700 "$work"
  # A private runtime folder keeps this copy apart from any copy the user is running.
  export TARVELO_SYSTEM_DIR=$settings XDG_RUNTIME_DIR=$work TMPDIR=$work QT_QPA_PLATFORM=xcb
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$binary" "$work"
  exit $?
fi

binary=$2
work=$3

fail() {
  echo "FAIL: $*"
  echo "--- program output:"
  cat "$work/program.log" || true
  kill "$pid" 2>/dev/null || true
  exit 1
}

# Waits up to $2 seconds for a window whose title matches $1 and prints its id.
wait_for_window() {
  local pattern=$1 seconds=$2 id=""
  for _ in $(seq 1 $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

"$binary" >"$work/program.log" 2>&1 &
pid=$!

menu=$(wait_for_window '^TarVELO \(TM\) - Selection Menu$' 60) || fail "the selection menu did not appear"
echo "menu window appeared: $menu"

xdotool windowfocus --sync "$menu"
xdotool key --window "$menu" --clearmodifiers alt+x
question=$(wait_for_window '^Exit$' 20) || fail "Alt+X did not ask the exit question"
echo "exit question appeared: $question"
xdotool windowfocus --sync "$question"
xdotool key --clearmodifiers Return

for _ in $(seq 1 200); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && code=0 || code=$?
    [ "$code" -eq 0 ] || fail "the program ended with exit code $code"
    echo "1 passed, 0 failed"
    exit 0
  fi
  sleep 0.1
done
fail "the program did not end after Yes on the exit question"
