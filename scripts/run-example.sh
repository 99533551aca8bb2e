#!/bin/bash
# The main job on the bundled example: installs, builds, then opens sceneview on it when there
# is a display, or renders it with scenesnap to out/example.png when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target sceneview scenesnap
example=examples/cube.txt
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Opening $example in sceneview: drag with the left button to turn, middle to pan, both to zoom."
  exec build/viewer/sceneview "$example"
fi
mkdir -p out
build/viewer/scenesnap "$example" out/example.png >/dev/null
echo "No display: rendered $example with scenesnap to $(pwd)/out/example.png"
