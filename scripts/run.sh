#!/usr/bin/env bash
# Installs what is needed, builds Tarvelo2 and its sample home, and starts the program
# on that home under the current display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<'MSG'
Tarvelo2 is built, but there is no display to show it on.
Start it from a desktop session, or on a virtual display with:
  xvfb-run -a -s "-screen 0 1280x800x24" scripts/run.sh
MSG
  exit 1
fi

export TARVELO_SYSTEM_DIR="$root/build/sample-settings"

# The sample settings fetch the booklet from 127.0.0.1:8765: serve a copy there while the
# program runs, so the download can be tried by deleting the booklet from the sample home.
server_pid=
if command -v python3 >/dev/null 2>&1 && [ -d "$root/build/sample-server" ]; then
  python3 -m http.server 8765 --bind 127.0.0.1 --directory "$root/build/sample-server" >/dev/null 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
fi

status=0
"$root/build/src/app/tarvelo2" "$@" || status=$?
exit "$status"
