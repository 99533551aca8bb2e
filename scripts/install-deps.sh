#!/bin/bash
# Installs every Debian package the build, the tests, the benchmarks and the fuzzers need.
# Idempotent: a second run only confirms what is there.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config clang libclang-rt-14-dev
  # viewer: GLUT, GL/GLU through Mesa, offscreen Mesa, GTK+ 2
  libglut-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri libosmesa6-dev libgtk2.0-dev libx11-dev
  # image decoding (PNG, JPEG, TIFF and TX, EXR; stb for TGA, BMP, PSD, GIF), resizing, PNG writing
  libpng-dev libjpeg62-turbo-dev libtiff-dev libopenexr-dev libstb-dev
  # the image fixtures' generator: TIFF and EXR tools beside ImageMagick
  libtiff-tools openexr
  # JSON for the glTF writer
  nlohmann-json3-dev
  # booleans of the history engine: CGAL (header-only) on exact GMP/MPFR arithmetic and Boost
  libcgal-dev libgmp-dev libmpfr-dev libboost-dev
  # tests: GoogleTest, a private X server, input, screenshots, a comma-decimal locale
  libgtest-dev xvfb xauth xdotool x11-apps x11-utils imagemagick mesa-utils locales
  # tests: a second glTF viewer, drawing offscreen
  f3d
  # benchmarks: the OBJ peer, fast number parsing, peak memory
  libtinyobjloader-dev libfast-float-dev time
)

# node and npm run Khronos' glTF-Validator; a machine with its own node keeps it
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Khronos' glTF-Validator, at the version package-lock.json names, for the glTF tests
validator="$(dirname "$0")/../tools/gltf-validator"
if ! [ -f "$validator/node_modules/gltf-validator/package.json" ]; then
  npm ci --prefix "$validator" --no-audit --no-fund
fi

# de_DE.UTF-8 lets tests prove that numbers keep "." whatever the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
