#!/bin/bash
# The main job on the bundled example: installs, builds, exports examples/room.ma and opens the
# result in sceneview, or, without a display, renders it with scenesnap to out/room.png.
# The exported pair and the generated images are left in out/room/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target sceneexport make-example-textures sceneview scenesnap
mkdir -p out/room
cp examples/room.ma out/room/
build/exporter/make-example-textures out/room
build/exporter/sceneexport out/room/room.ma out/room/room.scn
echo "Exported examples/room.ma to out/room/room.scn and out/room/room.tex"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Opening it in sceneview: drag with the left button to turn, middle to pan, both to zoom."
  exec build/viewer/sceneview out/room/room.scn
fi
build/viewer/scenesnap out/room/room.scn out/room.png
echo "No display: rendered it with scenesnap to $(pwd)/out/room.png"
