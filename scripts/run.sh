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
exec "$root/build/src/tarvelo2" "$@"
