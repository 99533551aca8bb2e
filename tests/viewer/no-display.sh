#!/bin/bash
# sceneview with no X server to talk to: one line, exit status 1, no crash, with or without
# an argument (the dialog needs the display as much as the window does); --help needs none.
set -uo pipefail
for args in scene.txt ""; do
  out=$(env -u DISPLAY "$1" $args 2>&1); rc=$?
  [ "$rc" = 1 ] || { echo "FAIL: exit status $rc for '$args': $out"; exit 1; }
  [ "$out" = 'Could not open display ""' ] || { echo "FAIL: printed: $out"; exit 1; }
done
out=$(env -u DISPLAY "$1" --help 2>&1); rc=$?
[ "$rc" = 0 ] || { echo "FAIL: --help exit status $rc: $out"; exit 1; }
grep -qx 'usage: sceneview \[SCENEFILE\]' <<<"$out" || { echo "FAIL: --help printed: $out"; exit 1; }
grep -qx 'keys: f frame the scene, r start view, w wireframe, q or Esc quit; the wheel zooms' <<<"$out" ||
  { echo "FAIL: --help lists no keys: $out"; exit 1; }
echo ok
