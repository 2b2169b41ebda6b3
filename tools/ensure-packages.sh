#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing (apt-get, as root).
# Sourced by ./run and ./test.
PROJECT_PACKAGES=(cmake ninja-build g++ pkg-config zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2 libx11-dev googletest
  libgtest-dev libgmock-dev libbenchmark-dev ccache xvfb xauth libcups2-dev libtiff-dev
  libxi-dev libsane-dev)
# Only ./test needs these: the print tests read printed PDF pages back with pdftoppm, the GIF
# tests check kiln's files against giflib's tools, and the program's X smoke test types into its
# window with xdotool and takes a screenshot with xwd; the EPS tests render kiln's EPS files with
# Ghostscript; the readers' tests take files ImageMagick writes and check theirs against
# libtiff's tools and Pillow, and ImageMagick reads kiln's PNG, TIFF, JPEG and BMP files back
# (resolution, pixels).
PROJECT_TEST_PACKAGES=(poppler-utils giflib-tools xdotool x11-apps ghostscript imagemagick
  libtiff-tools python3-pil)
# The clang fuzz tree needs these: tools/fuzz fuzzes in it, and ./test builds every target there
# and runs it over its corpus (its sanitizer tree runs the same targets through a plain driver
# built with g++).
PROJECT_FUZZ_PACKAGES=(clang libclang-rt-dev)

# ensure_packages [PACKAGE...]: the given packages, or the build's list when none are given.
ensure_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PROJECT_PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them (sudo apt-get install ${missing[*]}) or run this as root." >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || return 1
  apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}
