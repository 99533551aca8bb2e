#!/bin/bash
# f3d, a glTF viewer of its own, draws the example's .glb offscreen on the X server that
# tools/with-xvfb started. Its picture shows the meshes, and their silhouette is scenesnap's
# of the scene file, drawn from the same camera.
# usage: f3d-render.sh SCENEEXPORT SCENESNAP MAKE-EXAMPLE-TEXTURES EXAMPLE.ma
set -uo pipefail
exporter=$1 scenesnap=$2 maketex=$3 example=$4
if ! command -v f3d >/dev/null; then
  echo "FAIL: f3d is not installed (scripts/install-deps.sh installs it)"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$example" "$tmp/room.ma"
"$maketex" "$tmp" >/dev/null || { echo "FAIL: make-example-textures"; exit 1; }
(cd "$tmp" && "$exporter" room.ma room.glb && "$exporter" room.ma room.scn 2>/dev/null) ||
  { echo "FAIL: sceneexport status $?"; exit 1; }

# scenesnap's camera: the eye 15 cm in front of the origin on +z, looking at it, y up, 45
# degrees of vertical field of view; the glTF is in metres
timeout 60 f3d --output="$tmp/f3d.png" --resolution=320,240 --bg-color=0,0,0 --camera-position=0,0,0.15 \
  --camera-focal-point=0,0,0 --camera-view-up=0,1,0 --camera-view-angle=45 "$tmp/room.glb" >"$tmp/f3d.log" 2>&1
[ -s "$tmp/f3d.png" ] || { echo "FAIL: f3d wrote no picture"; cat "$tmp/f3d.log"; exit 1; }
"$scenesnap" "$tmp/room.scn" "$tmp/snap.png" --size 320x240 >/dev/null || { echo "FAIL: scenesnap status $?"; exit 1; }

# silhouettes: every pixel brighter than the black background
for shot in f3d snap; do
  convert "$tmp/$shot.png" -colorspace gray -threshold 1% "$tmp/$shot-mask.png"
done
covered=$(convert "$tmp/f3d-mask.png" -format '%[fx:mean*w*h]' info:)
union=$(convert "$tmp/f3d-mask.png" "$tmp/snap-mask.png" -compose lighten -composite -format '%[fx:mean*w*h]' info:)
differ=$(compare -metric AE "$tmp/f3d-mask.png" "$tmp/snap-mask.png" null: 2>&1)
echo "f3d shows the scene on $covered of 76800 pixels; the silhouettes differ in $differ of $union"
awk -v c="$covered" 'BEGIN { exit !(c > 0.05 * 76800 && c < 0.9 * 76800) }' ||
  { echo "FAIL: f3d's picture does not show the meshes"; exit 1; }
# edges rasterised by two renderers may differ by a pixel here and there
awk -v d="$differ" -v u="$union" 'BEGIN { exit !(d <= 0.02 * u) }' ||
  { echo "FAIL: f3d's silhouette is not scenesnap's"; exit 1; }
