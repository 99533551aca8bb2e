#!/bin/bash
# Khronos' glTF-Validator on sceneexport's .gltf and .glb of the example, every fixture and
# every sample scene: 0 errors and 0 warnings each. Skips (77) only without node.
# usage: validate.sh SCENEEXPORT MAKE-EXAMPLE-TEXTURES VALIDATE.JS EXAMPLE.ma DATA-DIR SAMPLES-DIR
set -uo pipefail
exporter=$1 maketex=$2 validate=$3 example=$4 data=$5 samples=$6
if ! command -v node >/dev/null; then
  echo "SKIP: node is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
if ! [ -f "$(dirname "$validate")/node_modules/gltf-validator/package.json" ]; then
  echo "FAIL: gltf-validator is not installed beside $validate (scripts/install-deps.sh installs it)"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# export NAME INPUT: both forms into $tmp/NAME/, the input's folder as the working folder
export_both() {
  mkdir -p "$tmp/$1"
  for ext in gltf glb; do
    (cd "$(dirname "$2")" && "$exporter" "$2" "$tmp/$1/$1.$ext" 2>/dev/null) ||
      { echo "FAIL: $1.$ext: sceneexport status $?"; failures=$((failures + 1)); }
  done
}

mkdir -p "$tmp/example-src"
cp "$example" "$tmp/example-src/"
"$maketex" "$tmp/example-src" >/dev/null || { echo "FAIL: make-example-textures"; exit 1; }
export_both example "$tmp/example-src/$(basename "$example")"
for ma in "$data"/exporter/*.ma; do
  export_both "fixture-$(basename "$ma" .ma)" "$ma"
done
# features.ma with its images, so that the converted and combined PNGs are checked too
mkdir -p "$tmp/features-src"
cp "$data/gltf/features.ma" "$tmp/features-src/"
convert -size 3x2 xc:red "$tmp/features-src/color.png" &&
  convert -size 3x2 xc:blue "$tmp/features-src/color.tga" &&
  convert -size 2x2 xc:'rgba(0,0,0,0.5)' "$tmp/features-src/mask.png" || { echo "FAIL: convert"; exit 1; }
export_both fixture-features "$tmp/features-src/features.ma"
if [ -d "$samples" ]; then
  for ma in "$samples"/*.ma; do
    export_both "sample-$(basename "$ma" .ma)" "$ma"
  done
else
  echo "no sample scenes at $samples"
fi

node "$validate" "$tmp"/*/*.gltf "$tmp"/*/*.glb || failures=$((failures + 1))
[ "$failures" = 0 ] && echo "all clean" || echo "$failures failures"
exit $((failures > 0))
