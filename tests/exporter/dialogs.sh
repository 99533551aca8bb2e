#!/bin/bash
# sceneexport's file dialogs on a private X server: one argument asks for the output only,
# none asks for the input and then the output, and closing a dialog ends the run silently.
# Usage (under tools/with-xvfb): dialogs.sh SCENEEXPORT SCENE.ma
set -uo pipefail
exporter=$1 scene=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The id of a visible dialog other than $1 (the one just answered), waiting up to 10 s.
dialog() {
  local old=${1:-} id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name '^File selection$' 2>/dev/null); do
      [ "$id" != "$old" ] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  return 1
}
answer() { # answer ID TEXT: type a name and press Return, or press Escape for ""
  xdotool windowfocus --sync "$1"
  if [ -n "$2" ]; then xdotool type --delay 2 "$2"; xdotool key Return; else xdotool key Escape; fi
}
run() { # run CASE ARGS...: starts sceneexport in the background
  local name=$1; shift
  ( cd "$dir" && exec "$exporter" "$@" >"$dir/$name.out" 2>"$dir/$name.err" ) &
  pid=$!
}
finish() { # finish CASE: waits for the exit status, expects 0 and silence
  wait "$pid"; local rc=$?
  [ $rc -eq 0 ] || fail "$1: exit status $rc"
  [ -s "$dir/$1.err" ] && fail "$1: printed $(cat "$dir/$1.err")"
}

# one argument, output chosen in the dialog
run one "$scene"
id=$(dialog) || fail "one: no dialog"
answer "$id" "$dir/one.scn"
finish one
[ -s "$dir/one.scn" ] && [ -f "$dir/one.tex" ] || fail "one: files not written"

# one argument, dialog closed
run onecancel "$scene"
id=$(dialog) || fail "onecancel: no dialog"
answer "$id" ""
finish onecancel

# no arguments: input, then output in a second dialog
run none
id=$(dialog) || fail "none: no first dialog"
answer "$id" "$scene"
id2=$(dialog "$id") || fail "none: no second dialog"
answer "$id2" "$dir/none.scn"
finish none
cmp -s "$dir/one.scn" "$dir/none.scn" || fail "none: scene differs from the one-argument run"

# no arguments, first dialog closed: no second dialog, nothing written
run nonecancel
id=$(dialog) || fail "nonecancel: no dialog"
answer "$id" ""
finish nonecancel

ls "$dir" | grep -qv -e '\.out$' -e '\.err$' -e '^one\.' -e '^none\.' && fail "unexpected files: $(ls "$dir")"
[ $failures -eq 0 ] && echo "all dialog cases passed"
exit $((failures > 0))
