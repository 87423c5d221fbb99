#!/usr/bin/env bash
# Checks of the Debian package, run by ctest from the build folder.
#
#   check-package.sh build|lintian|desktop|appstream|unpacked BUILD_DIR VERSION
#
# "build" packages the tree that is already built (cpack, no compiling) into
# BUILD_DIR/package-check; the others check that package. A check whose tool is not
# installed exits with 77, which ctest shows as skipped, with the reason.
set -euo pipefail

check=$1
build=$2
version=$3
out=$build/package-check

skip() { echo "SKIPPED: $*"; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "$1 is not installed (package $2)"; }

the_deb() {
    local debs=("$out"/tarvelo2_"$version"_*.deb)
    [[ -f ${debs[0]} ]] || { echo "no package in $out: run the package_build test first" >&2; exit 1; }
    echo "${debs[0]}"
}

# The package unpacked once into a scratch root, as dpkg would lay it out.
unpacked_root() {
    local deb root=$out/root
    deb=$(the_deb)
    if [[ ! -f $root/.unpacked || $root/.unpacked -ot $deb ]]; then
        rm -rf "$root"
        mkdir -p "$root"
        dpkg-deb -x "$deb" "$root"
        touch "$root/.unpacked"
    fi
    echo "$root"
}

case $check in
build)
    need cpack cmake
    need dpkg-shlibdeps dpkg-dev
    rm -rf "$out"
    mkdir -p "$out"
    # Packages what the build made; the preinstall step finds everything up to date.
    cpack --config "$build/CPackConfig.cmake" -B "$out"
    deb=$(the_deb)
    dpkg-deb --info "$deb"
    # The libraries come from dpkg-shlibdeps, not from a typed list.
    depends=$(dpkg-deb --field "$deb" Depends)
    # The window system plugin and the SQLite driver are loaded at run time: named by hand.
    for lib in libqt6widgets6 libqt6pdf6 libqt6multimedia6 libqt6charts6 libqt6texttospeech6 libc6 \
        qt6-qpa-plugins libqt6sql6-sqlite; do
        [[ $depends == *"$lib"* ]] || { echo "Depends lacks $lib: $depends" >&2; exit 1; }
    done
    # Reading aloud without recorded waves needs the flite program.
    recommends=$(dpkg-deb --field "$deb" Recommends)
    [[ $recommends == *flite* ]] || { echo "Recommends lacks flite: $recommends" >&2; exit 1; }
    ;;
lintian)
    need lintian lintian
    deb=$(the_deb)
    # Every error fails the check; warnings are shown and left to the reader.
    status=0
    lintian --fail-on error --info "$deb" || status=$?
    exit "$status"
    ;;
desktop)
    need desktop-file-validate desktop-file-utils
    root=$(unpacked_root)
    desktop-file-validate "$root/usr/share/applications/tarvelo2.desktop"
    echo "desktop entry valid"
    ;;
appstream)
    need appstreamcli appstream
    root=$(unpacked_root)
    metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
    [[ -f ${metainfo[0]} ]] || { echo "no metainfo file in the package" >&2; exit 1; }
    # --no-net: the screenshots' addresses are checked for form, not fetched.
    appstreamcli validate --no-net --explain "${metainfo[0]}"
    grep -q "<release version=\"$version\"" "${metainfo[0]}" \
        || { echo "the metainfo names no release $version" >&2; exit 1; }
    ;;
unpacked)
    root=$(unpacked_root)
    # No display at all: --version and --help must not need one.
    run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
    got=$(run "$root/usr/bin/tarvelo2" --version)
    [[ $got == "Tarvelo2 $version" ]] || { echo "tarvelo2 --version said: $got" >&2; exit 1; }
    run "$root/usr/bin/tarvelo2" --help | grep -q "^Usage: tarvelo2" \
        || { echo "tarvelo2 --help shows no usage" >&2; exit 1; }
    run "$root/usr/bin/tarvelo-etf" --help | grep -q "^Usage: tarvelo-etf" \
        || { echo "tarvelo-etf --help shows no usage" >&2; exit 1; }
    # The sample home the program offers is complete and loads as the program loads it.
    run "$root/usr/bin/tarvelo-etf" check "$root/usr/share/tarvelo2/sample-home"
    for page in tarvelo2 tarvelo-etf; do
        gzip -t "$root/usr/share/man/man1/$page.1.gz"
    done
    echo "the unpacked programs answer: $got"
    ;;
*)
    echo "unknown check: $check" >&2
    exit 2
    ;;
esac
