#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tarvelo2 needs.
# Safe to run again: apt-get only adds what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-multimedia-dev
  libqt6opengl6-dev libgl-dev
  libchm-dev libmcrypt-dev libbenchmark-dev
  fp-utils espeak-ng sox
  xvfb xauth x11-utils xdotool imagemagick
  qt6-qpa-plugins libqt6svg6 fonts-dejavu-core
  desktop-file-utils
  clang libclang-rt-14-dev
  # a private sound server with a null output (and pactl), for the test of the real sound output
  pulseaudio pulseaudio-utils
)
# The booklet: run.sh serves the sample booklet on loopback with python3; the download
# benchmark measures curl on the same file.
packages+=(python3 curl)
# The Debian package (scripts/package.sh) and its checks: dpkg-shlibdeps and file find the
# libraries it depends on; lintian and appstreamcli check it.
packages+=(dpkg-dev file lintian appstream)
# The study history: Qt's SQLite driver, and the time zones its tests count days in.
packages+=(libqt6sql6-sqlite tzdata)
# "My Progress": the weekly accuracy chart.
packages+=(qt6-charts-dev)
# Reading aloud: Qt TextToSpeech (its CMake package needs the declarative one) with the
# speech-dispatcher engine for desktops that run it, and the offline flite program.
packages+=(qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin flite)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
