#!/bin/bash
# sceneview end to end on the private X server that tools/with-xvfb started: the real program,
# driven with xdotool, its window read with import, pictures checked against scenesnap.
# usage: sceneview-e2e.sh SCENARIO SCENEVIEW SCENESNAP WMCLOSE DATADIR EXAMPLESDIR [SCENEEXPORT MAKETEX]
set -uo pipefail
scenario=$1 sceneview=$2 scenesnap=$3 wmclose=$4 data=$5 examples=$6 exporter=${7:-} maketex=${8:-}
tmp=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; [ -f "$tmp/out" ] && sed 's/^/  stdout: /' "$tmp/out" >&2; exit 1; }

# wait_window TITLE: the id of the first visible window with that title
wait_window() {
  local wid
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$wid" ] || fail "no window \"$1\""
  echo "$wid"
}

# shot WID OUT.png: a screenshot once three in a row agree over 100 ms (the frame is on screen;
# two 50 ms apart could both come before a loaded machine's first frame)
shot() {
  local prev=$tmp/prev.png same=0
  import -window "$1" "$prev"
  for _ in $(seq 60); do
    sleep 0.05
    import -window "$1" "$2"
    if [ "$(compare -metric AE "$prev" "$2" null: 2>&1)" = 0 ]; then
      same=$((same + 1))
      [ $same = 2 ] && return 0
    else
      same=0
    fi
    cp "$2" "$prev"
  done
  fail "the window never settled"
}

# differing A.png B.png: how many pixels differ
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# same_as_snap SHOT.png SCENE [scenesnap camera options]: the window shows scenesnap's picture
same_as_snap() {
  local shot=$1 scene=$2; shift 2
  "$scenesnap" "$scene" "$tmp/snap.png" "$@" >/dev/null || fail "scenesnap $*"
  local n; n=$(differing "$shot" "$tmp/snap.png")
  [ "$n" = 0 ] || { cp "$shot" "$tmp/snap.png" /tmp/ 2>/dev/null; fail "window and scenesnap $* differ in $n pixels"; }
}

# lit PNG: how many pixels are not black
lit() { convert "$1" -colorspace gray -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info:; }

# key WID KEY...: keys typed with the pointer over the window (no window manager: the focus
# follows the pointer)
key() { local wid=$1; shift; xdotool mousemove --window "$wid" 320 240 key "$@"; }

# ends_alone: the process ends by itself within 5 s, status 0, nothing on stderr
ends_alone() {
  local rc
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "still running"
  wait "$pid"; rc=$?; pid=
  [ "$rc" = 0 ] || fail "exit status $rc"
  [ -s "$tmp/err" ] && fail "stderr: $(cat "$tmp/err")"
  return 0
}

# pixel PNG X Y: "R G B" of one pixel, origin top left
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 rgb:- | od -An -tu1 | xargs; }

# near "R G B" "R G B": every channel within 3
near() {
  local a=($1) b=($2)
  for i in 0 1 2; do (( ${a[i]} - ${b[i]} <= 3 && ${b[i]} - ${a[i]} <= 3 )) || return 1; done
}

# expect FACE MATERIAL TEXELS LIGHTS: "COLUMN ROW R G B", the pixel that the default camera
# puts a point of a face on and its colour by OpenGL's equations.
#   FACE "x y z x0 x1 y0 y1": the point on a face facing +z spanning x0..x1, y0..y1 at depth z,
#     drawn as one polygon from its lower left corner counter-clockwise, so split along the
#     diagonal from that corner
#   MATERIAL "diffuse r g b, specular r g b, shininess" (ambient and emission black)
#   TEXELS "r g b, ...": the texture's texels along u, all rows alike (one texel: untextured)
#   LIGHTS "r g b x y z, ...": the diffuse colours and positions of GL_LIGHT0, GL_LIGHT1, ...
# Camera 15 from the origin with a 45 degree field of view in a 640 x 480 window (its 0.001
# degree turn moves nothing by a pixel): at depth z one unit covers 240 / ((15 - z) tan 22.5)
# pixels. Lighting runs at the corners (the eye
# direction is +z, only GL_LIGHT0 has a specular colour, each sum clamped) and the colours
# are interpolated across the fan's two triangles; GL_MODULATE multiplies by the texture,
# filtered linearly and repeated.
expect() {
  awk -v face="$1" -v material="$2" -v texels="$3" -v lights="$4" '
    function lit(x, y, c,   i, k, lx, ly, lz, len, nl, hz, hl, sp) {
      c[0] = c[1] = c[2] = 0
      for (i = 0; i < nlights; i++) {
        lx = L[i, 3] - x; ly = L[i, 4] - y; lz = L[i, 5] - z
        len = sqrt(lx * lx + ly * ly + lz * lz); nl = lz / len
        if (nl <= 0) continue
        hz = nl + 1; hl = sqrt((lx / len) ^ 2 + (ly / len) ^ 2 + hz * hz)
        sp = i == 0 ? (hz / hl) ^ m[7] : 0
        for (k = 0; k < 3; k++) c[k] += nl * L[i, k] * m[k + 1] + sp * m[k + 4]
      }
      for (k = 0; k < 3; k++) if (c[k] > 1) c[k] = 1
    }
    BEGIN {
      split(face, f, " "); x = f[1]; y = f[2]; z = f[3]; x0 = f[4]; x1 = f[5]; y0 = f[6]; y1 = f[7]
      gsub(",", " ", material); split(material, m, " ")
      n = split(texels, tx, ",")
      for (i = 0; i < n; i++) { split(tx[i + 1], t, " "); for (k = 0; k < 3; k++) T[i, k] = t[k + 1] }
      nlights = split(lights, ls, ",")
      for (i = 0; i < nlights; i++) { split(ls[i + 1], l, " "); for (k = 0; k < 6; k++) L[i, k] = l[k + 1] }
      scale = 240 / ((15 - z) * 0.41421356)
      col = int(320 + x * scale); row = int(240 - y * scale)
      # the centre of that pixel, back on the face
      u = ((col + 0.5 - 320) / scale - x0) / (x1 - x0); v = ((240 - row - 0.5) / scale - y0) / (y1 - y0)
      s = u * n - 0.5; i0 = int(s + n) % n; i1 = (i0 + 1) % n; w = s - int(s + n) + n
      lit(x0, y0, c0); lit(x1, y0, c1); lit(x1, y1, c2); lit(x0, y1, c3)
      printf "%d %d", col, row
      for (k = 0; k < 3; k++) {
        if (u >= v) e = c0[k] + u * (c1[k] - c0[k]) + v * (c2[k] - c1[k])
        else e = c0[k] + v * (c3[k] - c0[k]) + u * (c2[k] - c3[k])
        printf " %d", int(e * ((1 - w) * T[i0, k] + w * T[i1, k]) * 255 + 0.5)
      }
      print ""
    }'
}

# probe PNG WHAT FACE MATERIAL TEXELS LIGHTS: the picture shows what expect gives, within 3
probe() {
  local png=$1 what=$2 e; shift 2
  read -ra e < <(expect "$@")
  local got; got=$(pixel "$png" "${e[0]}" "${e[1]}")
  near "$got" "${e[*]:2}" || fail "$what at (${e[0]},${e[1]}): $got, expected ${e[*]:2}"
  echo "$got"
}

# close_window WID: a window manager's close; the process must end at once, status 0, quietly
close_window() {
  "$wmclose" "$1"
  local rc
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "still running after the window was closed"
  wait "$pid"; rc=$?; pid=
  [ "$rc" = 0 ] || fail "exit status $rc after the window was closed"
  [ -s "$tmp/err" ] && fail "stderr: $(cat "$tmp/err")"
  return 0
}

# drag WID BUTTONS X0 Y0 X1 Y1: press the buttons in order at (X0,Y0), move, release in reverse
drag() {
  local wid=$1 buttons=$2 x0=$3 y0=$4 x1=$5 y1=$6 down=() up=() b
  for b in $buttons; do down+=(mousedown "$b"); up=(mouseup "$b" "${up[@]}"); done
  xdotool mousemove --window "$wid" "$x0" "$y0" "${down[@]}" mousemove --window "$wid" "$x1" "$y1" "${up[@]}"
}

# The corner quad spans x 0.5..2.5, y 0.5..1.5 at z 0, lit head-on by OpenGL's light 0:
# 0.2 * 0.2 ambient + 0.8 diffuse = 0.84 -> 214. At distance 15 with a 45 degree field of
# view one unit covers 240 / (15 tan 22.5) = 38.6 pixels, so it fills columns 339..416 and
# rows 182..220 of the 640x480 window.
corner=$data/corner.txt
lit="214 214 214" black="0 0 0"

case $scenario in
shows_mesh)
  "$sceneview" "$corner" >"$tmp/out" 2>"$tmp/err" & pid=$!
  wid=$(wait_window hello)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH.$HEIGHT.$X.$Y" = 640.480.100.100 ] || fail "window ${WIDTH}x$HEIGHT at ($X,$Y)"
  shot "$wid" "$tmp/a.png"
  near "$(pixel "$tmp/a.png" 378 201)" "$lit" || fail "inside the quad: $(pixel "$tmp/a.png" 378 201)"
  for p in "341 184" "414 218"; do near "$(pixel "$tmp/a.png" $p)" "$lit" || fail "quad corner $p"; done
  for p in "336 201" "420 201" "378 179" "378 224" "320 240"; do
    near "$(pixel "$tmp/a.png" $p)" "$black" || fail "outside the quad at $p: $(pixel "$tmp/a.png" $p)"
  done
  same_as_snap "$tmp/a.png" "$corner"
  grep -qx MESH "$tmp/out" || fail "the load did not echo MESH"
  close_window "$wid"
  ;;

drags)
  # Each drag is checked against scenesnap at the camera the mouse rules give, so a wrong
  # factor, sign or button shows as a different picture.
  "$sceneview" "$corner" >"$tmp/out" 2>"$tmp/err" & pid=$!
  wid=$(wait_window hello)
  shot "$wid" "$tmp/0.png"

  drag "$wid" 1 300 200 360 220                  # left: roty += 0.5 * 60, rotx += 0.5 * 20
  shot "$wid" "$tmp/1.png"
  [ "$(differing "$tmp/0.png" "$tmp/1.png")" != 0 ] || fail "a left drag changed nothing"
  same_as_snap "$tmp/1.png" "$corner" --rotx 10 --roty 30.001

  drag "$wid" 2 300 200 340 230                  # middle: tx += 0.05 * 40, ty -= 0.05 * 30
  shot "$wid" "$tmp/2.png"
  same_as_snap "$tmp/2.png" "$corner" --rotx 10 --roty 30.001 --pan 2,-1.5

  drag "$wid" "1 2" 300 200 200 260              # left+middle 100 to the left: zoom += 5
  shot "$wid" "$tmp/3.png"
  same_as_snap "$tmp/3.png" "$corner" --rotx 10 --roty 30.001 --pan 2,-1.5 --zoom 20

  drag "$wid" 3 300 200 400 300                  # right alone: nothing
  shot "$wid" "$tmp/4.png"
  [ "$(differing "$tmp/3.png" "$tmp/4.png")" = 0 ] || fail "a right drag changed the picture"
  close_window "$wid"
  ;;

dialog_return)
  # No argument: the dialog asks; a typed name and Return load that scene.
  "$sceneview" >"$tmp/out" 2>"$tmp/err" & pid=$!
  dlg=$(wait_window "File selection")
  xdotool windowfocus --sync "$dlg"
  xdotool type --delay 0 "$corner"
  xdotool key Return
  wid=$(wait_window hello)
  xdotool search --onlyvisible --name '^File selection$' >/dev/null && fail "the dialog is still up"
  shot "$wid" "$tmp/a.png"
  same_as_snap "$tmp/a.png" "$corner"
  close_window "$wid"
  ;;

comma_locale)
  # The dialog under a comma-decimal locale, then the scene read: its 0.5 and 2.5 must keep
  # their fractions, or the quad lands elsewhere.
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || { echo "de_DE.UTF-8 missing: skipped"; exit 0; }
  LC_ALL=de_DE.UTF-8 "$sceneview" >"$tmp/out" 2>"$tmp/err" & pid=$!
  dlg=$(wait_window "File selection")
  xdotool windowfocus --sync "$dlg"
  xdotool type --delay 0 "$corner"
  xdotool key Return
  wid=$(wait_window hello)
  shot "$wid" "$tmp/a.png"
  same_as_snap "$tmp/a.png" "$corner"
  close_window "$wid"
  ;;

dialog_cancel)
  # Escape or a window manager's close: exit 0, nothing printed, no window. Two or more
  # arguments ask as well.
  for way in escape close; do
    "$sceneview" "$corner" "$corner" >"$tmp/out" 2>"$tmp/err" & pid=$!
    dlg=$(wait_window "File selection")
    if [ $way = escape ]; then xdotool windowfocus --sync "$dlg"; xdotool key Escape; else "$wmclose" "$dlg"; fi
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && fail "$way: still running (a window opened?)"
    wait "$pid"; rc=$?; pid=
    [ "$rc" = 0 ] || fail "$way: exit status $rc"
    [ -s "$tmp/out" ] && fail "$way: printed $(cat "$tmp/out")"
    [ -s "$tmp/err" ] && fail "$way: stderr $(cat "$tmp/err")"
  done
  ;;

empty_argument)
  # One argument, even an empty one, is the scene: no dialog, the window opens on nothing.
  "$sceneview" "" >"$tmp/out" 2>"$tmp/err" & pid=$!
  wid=$(wait_window hello)
  xdotool search --onlyvisible --name '^File selection$' >/dev/null && fail "a dialog opened"
  shot "$wid" "$tmp/a.png"
  near "$(pixel "$tmp/a.png" 320 240)" "$black" || fail "an empty scene drew something"
  grep -q '^Could not open file' "$tmp/out" || fail "no \"Could not open file\" line"
  close_window "$wid"
  ;;

textured_close)
  # With a texture pack loaded, the close still ends the process at once and quietly
  # (the textures go with the context at exit).
  "$sceneview" "$data/textured.txt" >"$tmp/out" 2>"$tmp/err" & pid=$!
  wid=$(wait_window hello)
  shot "$wid" "$tmp/a.png"
  grep -q '^Could not find' "$tmp/out" && fail "the pack was not read"
  close_window "$wid"
  ;;

example_colours)
  # The bundled example: the checker's red and white cells on the white Phong quad, the green
  # Lambert quad, the stripes on the light blue Blinn cube's front, all at the values the
  # example's materials and lights give; then a copy whose key light is red instead of white.
  # The Blinn's specular is 0.5 times its roll-off 0.7, its shininess (1 - 0.3) * 100.
  checker="-7 -3 -2 2" cube="-1.5 1.5 -1.5 1.5" green="3 7 -2 2"
  phong="1 1 1, 0.2 0.2 0.2, 20" lambert="0.1 0.8 0.1, 0 0 0, 0" blinn="0.6 0.8 1, 0.35 0.35 0.35, 70"
  red="1 0 0" white="1 1 1" stripes="1 1 0, 1 1 1, 1 1 0, 1 1 1"
  warm="0.4 0.3 0.1 0 8 4"
  cp "$examples/room.scn" "$examples/room.tex" "$tmp/"
  sed -i '/^LIGHT keyLight/,/Color=/s/^\tColor=\t1 1 1$/\tColor=\t1 0 0/' "$tmp/room.scn"
  cmp -s "$examples/room.scn" "$tmp/room.scn" && fail "the key light's colour line was not found"
  for key in white red; do
    scene=$examples/room.scn
    [ $key = red ] && scene=$tmp/room.scn
    lights="${!key} 0 0 12, $warm"
    "$sceneview" "$scene" >"$tmp/out" 2>"$tmp/err" & pid=$!
    wid=$(wait_window hello)
    shot "$wid" "$tmp/$key.png"
    grep -q '^Could' "$tmp/out" && fail "$key key: the load complained"
    # cell centres: red where u and v are both below or both above one half
    probe "$tmp/$key.png" "$key key, red cell" "-6 -1 0 $checker" "$phong" "$red" "$lights" >"$tmp/$key.red"
    probe "$tmp/$key.png" "$key key, red cell" "-4 1 0 $checker" "$phong" "$red" "$lights" >/dev/null
    probe "$tmp/$key.png" "$key key, white cell" "-4 -1 0 $checker" "$phong" "$white" "$lights" >"$tmp/$key.white"
    probe "$tmp/$key.png" "$key key, white cell" "-6 1 0 $checker" "$phong" "$white" "$lights" >/dev/null
    probe "$tmp/$key.png" "$key key, green quad" "5 0 0 $green" "$lambert" "$white" "$lights" >"$tmp/$key.green"
    for p in "3.5 1.5" "6.5 -1.5"; do
      probe "$tmp/$key.png" "$key key, green quad" "$p 0 $green" "$lambert" "$white" "$lights" >/dev/null
    done
    # stripe centres, a yellow one and a white one
    probe "$tmp/$key.png" "$key key, yellow stripe" "-1.125 0 1.5 $cube" "$blinn" "$stripes" "$lights" >/dev/null
    probe "$tmp/$key.png" "$key key, white stripe" "-0.375 0.5 1.5 $cube" "$blinn" "$stripes" "$lights" >/dev/null
    close_window "$wid"
  done
  # The red key light keeps the red cells, turns the white ones red and darkens the green.
  read -ra before <"$tmp/white.red"; read -ra after <"$tmp/red.red"
  [ "${before[*]}" = "${after[*]}" ] || fail "a red key light changed the red cell: ${before[*]} -> ${after[*]}"
  read -ra before <"$tmp/white.white"; read -ra after <"$tmp/red.white"
  (( after[0] == 255 && after[1] < before[1] - 150 && after[2] < before[2] - 150 )) ||
    fail "a red key light left the white cell ${after[*]} (white key: ${before[*]})"
  read -ra before <"$tmp/white.green"; read -ra after <"$tmp/red.green"
  (( after[1] < before[1] / 4 && after[0] + 3 >= before[0] )) ||
    fail "a red key light left the green quad ${after[*]} (white key: ${before[*]})"
  ;;

keys)
  # The keys line at start; w shows the edges and comes back; r undoes a drag; f after a drag
  # is scenesnap --fit at that turn; q quits.
  "$sceneview" "$corner" >"$tmp/out" 2>"$tmp/err" & pid=$!
  wid=$(wait_window hello)
  shot "$wid" "$tmp/0.png"
  grep -qx 'keys: f frame the scene, r start view, w wireframe, q or Esc quit; the wheel zooms' "$tmp/out" ||
    fail "no keys line"
  key "$wid" w
  shot "$wid" "$tmp/w.png"
  near "$(pixel "$tmp/w.png" 378 201)" "$black" || fail "wireframe: the quad's inside is drawn"
  n=$(lit "$tmp/w.png"); all=$(lit "$tmp/0.png")
  (( n > 200 && n < all / 4 )) || fail "wireframe: $n lit pixels, the filled quad has $all"
  key "$wid" w
  shot "$wid" "$tmp/1.png"
  [ "$(differing "$tmp/0.png" "$tmp/1.png")" = 0 ] || fail "w twice is not the start picture"

  drag "$wid" 1 300 200 360 220                  # rotx 10, roty 30.001
  shot "$wid" "$tmp/2.png"
  [ "$(differing "$tmp/0.png" "$tmp/2.png")" != 0 ] || fail "the drag changed nothing"
  key "$wid" r
  shot "$wid" "$tmp/3.png"
  [ "$(differing "$tmp/0.png" "$tmp/3.png")" = 0 ] || fail "r did not restore the start picture"

  drag "$wid" 1 300 200 360 220
  key "$wid" f
  shot "$wid" "$tmp/4.png"
  same_as_snap "$tmp/4.png" "$corner" --fit --rotx 10 --roty 30.001
  (( $(lit "$tmp/4.png") > 4 * all )) || fail "the framed quad is not larger"

  key "$wid" q
  ends_alone
  ;;

wheel)
  # A notch up brings the scene nearer, two down take it farther than at the start; Escape quits.
  "$sceneview" "$corner" >"$tmp/out" 2>"$tmp/err" & pid=$!
  wid=$(wait_window hello)
  shot "$wid" "$tmp/0.png"
  xdotool mousemove --window "$wid" 320 240 click 4
  shot "$wid" "$tmp/in.png"
  xdotool mousemove --window "$wid" 320 240 click 5 click 5
  shot "$wid" "$tmp/out.png"
  start=$(lit "$tmp/0.png") nearer=$(lit "$tmp/in.png") farther=$(lit "$tmp/out.png")
  # a tenth nearer is 1 / 0.81 of the area, a ninth farther 0.81 of it
  (( nearer * 100 > start * 118 && nearer * 100 < start * 130 )) || fail "wheel up: $start -> $nearer lit pixels"
  (( farther * 100 > start * 76 && farther * 100 < start * 86 )) || fail "wheel down: $start -> $farther lit pixels"
  key "$wid" Escape
  ends_alone
  ;;

big_scene)
  # Three quads 2000 units across and 1400 deep start framed: the left one 700 nearer the eye,
  # the right one 700 farther, all whole (by the projection of the framing rule) and lit, none
  # at the picture's edge; scenesnap starts alike.
  big=$data/big.txt
  "$sceneview" "$big" >"$tmp/out" 2>"$tmp/err" & pid=$!
  wid=$(wait_window hello)
  shot "$wid" "$tmp/a.png"
  # the sphere about (0, 0, 0) of radius sqrt(1000^2 + 300^2 + 700^2), 1.1 / sin(22.5) radii away
  read -ra points < <(awk 'BEGIN {
      r = sqrt(1000 ^ 2 + 300 ^ 2 + 700 ^ 2); d = 1.1 * r / sin(22.5 * 3.14159265 / 180); t = 0.41421356
      split("-990 -290 700 -410 290 700 -290 -290 0 290 290 0 410 -290 -700 990 290 -700 -700 0 700 0 0 0 700 0 -700", p, " ")
      for (i = 1; i <= 27; i += 3) { s = 240 / ((d - p[i + 2]) * t); printf "%d,%d ", 320 + p[i] * s, 240 - p[i + 1] * s }
    }')
  for p in "${points[@]}"; do
    near "$(pixel "$tmp/a.png" ${p/,/ })" "$lit" || fail "inside a quad at $p: $(pixel "$tmp/a.png" ${p/,/ })"
  done
  for p in "0 0" "639 479" "320 0" "320 479" "0 240" "639 240" "256 240" "371 240" "320 185" "320 295"; do
    near "$(pixel "$tmp/a.png" $p)" "$black" || fail "outside the quads at $p: $(pixel "$tmp/a.png" $p)"
  done
  same_as_snap "$tmp/a.png" "$big"
  close_window "$wid"
  ;;

example_start)
  # The exported example's first picture is still the committed one, to the pixel.
  [ -x "$exporter" ] || fail "no sceneexport given"
  mkdir "$tmp/room"
  cp "$examples/room.ma" "$tmp/room/"
  "$maketex" "$tmp/room" >/dev/null || fail "make-example-textures"
  "$exporter" "$tmp/room/room.ma" "$tmp/room/room.scn" 2>/dev/null || fail "sceneexport"
  "$sceneview" "$tmp/room/room.scn" >"$tmp/out" 2>"$tmp/err" & pid=$!
  wid=$(wait_window hello)
  shot "$wid" "$tmp/a.png"
  n=$(differing "$tmp/a.png" "$examples/room.png")
  [ "$n" = 0 ] || fail "the example's start picture differs from examples/room.png in $n pixels"
  close_window "$wid"
  ;;

*) fail "unknown scenario $scenario" ;;
esac
echo "ok: $scenario"
