#!/bin/bash
# f3d, a glTF viewer of its own, draws the example's .glb offscreen on the X server that
# tools/with-xvfb started: the picture shows the meshes (a good part of it is not background).
# usage: f3d-render.sh SCENEEXPORT MAKE-EXAMPLE-TEXTURES EXAMPLE.ma
set -uo pipefail
exporter=$1 maketex=$2 example=$3
if ! command -v f3d >/dev/null; then
  echo "FAIL: f3d is not installed (scripts/install-deps.sh installs it)"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$example" "$tmp/room.ma"
"$maketex" "$tmp" >/dev/null || { echo "FAIL: make-example-textures"; exit 1; }
(cd "$tmp" && "$exporter" room.ma room.glb) || { echo "FAIL: sceneexport status $?"; exit 1; }
timeout 60 f3d --output="$tmp/shot.png" --resolution=320,240 --bg-color=0,0,0 "$tmp/room.glb" >"$tmp/f3d.log" 2>&1
[ -s "$tmp/shot.png" ] || { echo "FAIL: f3d wrote no picture"; cat "$tmp/f3d.log"; exit 1; }
# the share of pixels that are not the black background; the example fills about a quarter
covered=$(convert "$tmp/shot.png" -fill white +opaque black -colorspace gray -format '%[fx:mean]' info:)
echo "f3d picture: $covered of its pixels show the scene"
awk -v c="$covered" 'BEGIN { exit !(c > 0.05 && c < 0.9) }' || { echo "FAIL: the picture does not show the meshes"; exit 1; }
