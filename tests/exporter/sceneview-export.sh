#!/bin/bash
# Exported scenes in the real sceneview, on the private X server that tools/with-xvfb started:
# every sample Maya scene and the example load without a "Could not" line, and the example's
# window shows its two textures and its lights.
# usage: sceneview-export.sh SCENEEXPORT SCENEVIEW WMCLOSE MAKE-EXAMPLE-TEXTURES EXAMPLE.ma SAMPLES
set -uo pipefail
exporter=$1 sceneview=$2 wmclose=$3 maketex=$4 example=$5 samples=$6
tmp=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# view SCENE SHOT.png: sceneview on SCENE until its frame is on screen, a screenshot, then a
# window manager's close; its standard output is left in SCENE.out
view() {
  ( exec "$sceneview" "$1" >"$1.out" 2>"$1.err" ) &
  pid=$!
  local wid
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^hello$' 2>/dev/null | head -1)
  if [ -z "$wid" ]; then fail "$1: no window"; kill "$pid"; wait "$pid"; pid=; return; fi
  import -window "$wid" "$tmp/prev.png"
  for _ in $(seq 50); do
    sleep 0.05
    import -window "$wid" "$2"
    [ "$(compare -metric AE "$tmp/prev.png" "$2" null: 2>&1)" = 0 ] && break
    cp "$2" "$tmp/prev.png"
  done
  "$wmclose" "$wid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  wait "$pid" || fail "$1: sceneview ended with status $?"
  pid=
  grep -q "Could not" "$1.out" && fail "$1: $(grep "Could not" "$1.out")"
}

# export NAME.ma: sceneexport into $tmp/NAME.scn, status 0
export_scene() {
  local name; name=$(basename "$1" .ma)
  "$exporter" "$1" "$tmp/$name.scn" 2>"$tmp/$name.export.err" || fail "$name: sceneexport status $?"
  echo "$tmp/$name.scn"
}

count=0
if [ -d "$samples" ]; then
  for ma in "$samples"/*.ma; do
    scene=$(export_scene "$ma")
    view "$scene" "$tmp/shot.png"
    count=$((count + 1))
  done
fi

# the example: bricks (red-brown) on the floor, glass (blue) on half the box, lit
mkdir "$tmp/room"
cp "$example" "$tmp/room/room.ma"
"$maketex" "$tmp/room" || fail "make-example-textures"
"$exporter" "$tmp/room/room.ma" "$tmp/room/room.scn" 2>/dev/null || fail "room: sceneexport status $?"
view "$tmp/room/room.scn" "$tmp/room.png"
read -r bricks glass lit < <(convert "$tmp/room.png" -depth 8 txt:- | awk -F'[(,)]' 'NR > 1 {  # "X,Y: (R,G,B)  #hex  name"
    r = $3; g = $4; b = $5
    if (r > g + 40 && r > b + 40) bricks++
    if (b > r + 40) glass++
    if (r + g + b > 150) lit++
  } END { print bricks + 0, glass + 0, lit + 0 }')
[ "$bricks" -gt 2000 ] || fail "room: only $bricks brick-coloured pixels"
[ "$glass" -gt 500 ] || fail "room: only $glass glass-coloured pixels"
[ "$lit" -gt 10000 ] || fail "room: only $lit lit pixels"
# the scene's own lights light it: without its LIGHT records (five lines each) the viewer's
# start-up light gives another picture
awk '/^LIGHT / { skip = 5 } skip > 0 { skip--; next } { print }' "$tmp/room/room.scn" >"$tmp/room/unlit.scn"
cp "$tmp/room/room.tex" "$tmp/room/unlit.tex"
grep -q '^LIGHT' "$tmp/room/unlit.scn" && fail "unlit: LIGHT records left"
view "$tmp/room/unlit.scn" "$tmp/unlit.png"
relit=$(compare -metric AE "$tmp/room.png" "$tmp/unlit.png" null: 2>&1)
[ "${relit%%.*}" -gt 20000 ] 2>/dev/null || fail "room: its lights change only $relit pixels"
echo "$count sample scenes and the example viewed; example: $bricks brick, $glass glass, $lit lit pixels;" \
  "its lights change $relit pixels"
[ $failures -eq 0 ] || { [ -n "${KEEP_SHOT:-}" ] && cp "$tmp/room.png" "$KEEP_SHOT"; exit 1; }
[ -n "${KEEP_SHOT:-}" ] && cp "$tmp/room.png" "$KEEP_SHOT"
exit 0
