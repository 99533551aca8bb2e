#!/bin/bash
# sceneview end to end on the private X server that tools/with-xvfb started: the real program,
# driven with xdotool, its window read with import, pictures checked against scenesnap.
# usage: sceneview-e2e.sh SCENARIO SCENEVIEW SCENESNAP WMCLOSE DATADIR
set -uo pipefail
scenario=$1 sceneview=$2 scenesnap=$3 wmclose=$4 data=$5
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

# shot WID OUT.png: a screenshot once two in a row agree (the frame is on screen)
shot() {
  local prev=$tmp/prev.png
  import -window "$1" "$prev"
  for _ in $(seq 50); do
    sleep 0.05
    import -window "$1" "$2"
    [ "$(compare -metric AE "$prev" "$2" null: 2>&1)" = 0 ] && return 0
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

# pixel PNG X Y: "R G B" of one pixel, origin top left
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 rgb:- | od -An -tu1 | xargs; }

# near "R G B" "R G B": every channel within 3
near() {
  local a=($1) b=($2)
  for i in 0 1 2; do (( ${a[i]} - ${b[i]} <= 3 && ${b[i]} - ${a[i]} <= 3 )) || return 1; done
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

*) fail "unknown scenario $scenario" ;;
esac
echo "ok: $scenario"
