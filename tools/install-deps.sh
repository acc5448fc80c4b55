#!/usr/bin/env bash
# Installs whatever the build, the demo and the tests need that this Debian machine lacks.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libx11-dev
  libogg-dev libvorbis-dev libtheora-dev
  libstb-dev liblodepng-dev libjpeg-dev zlib1g-dev
  libgl-dev libgl1-mesa-dri
  fonts-dejavu-core
  # the content builder draws its pictures with Cairo and sets their type with Pango over fontconfig, in fonts
  # from these packages: EB Garamond the book face, DejaVu Sans small figures, IPAex Mincho the Japanese texts
  libcairo2-dev libpango1.0-dev libfontconfig-dev
  fonts-ebgaramond fonts-ipaexfont-mincho
  # the content builder renders the music and its instrument notes through FluidSynth from Debian's General
  # MIDI soundfont (only the rendering is shipped, never the soundfont)
  libfluidsynth-dev fluid-soundfont-gm
  libgtest-dev libbenchmark-dev
  xvfb xauth
  procps # the test command finds what its background jobs started, to stop it on an early exit
  xfonts-base # the crash message box is SDL's X11 box, which draws in a core X font
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
