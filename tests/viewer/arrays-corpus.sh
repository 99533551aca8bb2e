#!/bin/bash
# Every sample Maya scene, exported, drawn by scenesnap from the flat arrays and face by face,
# at the start camera and turned: the pictures must be equal to the pixel. Four at a time, so
# the window tests running beside it under ctest -j keep their timing.
# usage: arrays-corpus.sh SCENEEXPORT SCENESNAP SAMPLES; exits 77 (skipped) without SAMPLES
set -uo pipefail
exporter=$1 scenesnap=$2 samples=$3
[ -d "$samples" ] || { echo "no samples at $samples: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# check MA INDEX: one line naming the scene when anything differs
check() {
  local ma=$1 out=$tmp/$2 camera
  "$exporter" "$ma" "$out.scn" 2>/dev/null || { echo "FAIL: $ma: sceneexport status $?"; return; }
  for camera in "" "--rotx 35 --roty -50 --fit"; do
    # shellcheck disable=SC2086
    "$scenesnap" "$out.scn" "$out.face.png" --per-face $camera >/dev/null ||
      { echo "FAIL: $ma: scenesnap --per-face $camera"; return; }
    # shellcheck disable=SC2086
    "$scenesnap" "$out.scn" "$out.png" --compare "$out.face.png" --threshold 0 $camera >"$out.compare" ||
      echo "FAIL: $ma $camera: $(tail -1 "$out.compare")"
  done
}
export -f check
export exporter scenesnap tmp
find "$samples" -name '*.ma' | sort | awk '{ print $0 "\t" NR }' |
  xargs -P 4 -d '\n' -I{} bash -c 'IFS=$'"'"'\t'"'"' read -r ma i <<<"{}"; check "$ma" "$i"' >"$tmp/report"
count=$(find "$samples" -name '*.ma' | wc -l)
if [ -s "$tmp/report" ]; then cat "$tmp/report" >&2; exit 1; fi
echo "ok: $count scenes, arrays and faces alike"
