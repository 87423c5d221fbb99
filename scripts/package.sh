#!/usr/bin/env bash
# Installs what is needed, builds Tarvelo2 and makes its Debian package
# tarvelo2_VERSION_ARCH.deb in the repository folder. Install it with
#   sudo apt install ./tarvelo2_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELO_BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack --config CPackConfig.cmake -B "$work")

debs=("$work"/*.deb)
[[ -f ${debs[0]} ]] || { echo "package.sh: cpack made no package" >&2; exit 1; }
rm -f "$root"/tarvelo2_*.deb
mv -f "${debs[@]}" "$root/"
for deb in "${debs[@]}"; do
    echo "Made $root/${deb##*/}"
done
echo "Install it with:  sudo apt install ./${debs[0]##*/}"
