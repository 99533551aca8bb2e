#!/bin/bash
# Writes the image fixtures of tests/data/images, one small file per format and variant, all of
# one probe picture (4 x 2, or scaled up with each pixel a flat block for the lossy JPEGs and
# for the TX mip chain). ImageMagick writes all but the EXRs, which a small OpenEXR program
# writes. Run it again only to change the fixtures; their probe pixels are in
# tests/maya/ImageFormatTest.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/data/images
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# The picture at 16 bits, the top row first: red, green, blue, P; white, black, grey, Q.
# P = (4626, 32960, 60700) rounds to (18, 128, 236) at 8 bits; dropping the low byte would
# give (18, 128, 237).
cat >"$tmp/rgb.ppm" <<PPM
P3 4 2 65535
65535 0 0  0 65535 0  0 0 65535  4626 32960 60700
65535 65535 65535  0 0 0  32896 32896 32896  51400 25700 12850
PPM
# alpha: opaque top row; 128, 255, 64, 255 below
cat >"$tmp/alpha.pgm" <<PGM
P2 4 2 65535
65535 65535 65535 65535
32896 65535 16448 65535
PGM
im() { convert -define png:exclude-chunks=date,time "$@"; }
rgba() { convert "$tmp/rgb.ppm" "$tmp/alpha.pgm" -alpha off -compose CopyOpacity -composite "$@"; }

# PNG
im "$tmp/rgb.ppm" -depth 8 PNG24:"$out/rgb8.png"
rgba -depth 16 -define png:exclude-chunks=date,time PNG64:"$out/rgba16.png"
im "$tmp/rgb.ppm" -depth 8 -type Palette PNG8:"$out/palette.png"
convert "$tmp/rgb.ppm" -channel R -separate "$tmp/alpha.pgm" -alpha off -compose CopyOpacity -composite \
  -depth 8 -define png:color-type=4 -define png:exclude-chunks=date,time "$out/grey-alpha.png"
rgba -depth 8 -interlace PNG -define png:exclude-chunks=date,time PNG32:"$out/interlaced.png"

# JPEG, each pixel an 8 x 8 block
convert "$tmp/rgb.ppm" -scale 800% "$tmp/big.ppm"
convert "$tmp/big.ppm" -quality 95 -sampling-factor 2x2 -strip "$out/baseline.jpg"
convert "$tmp/big.ppm" -quality 95 -interlace JPEG -strip "$out/progressive.jpg"
convert "$tmp/big.ppm" -quality 95 -colorspace CMYK -strip "$out/cmyk.jpg"

# TIFF: strips of one row, tiles at 16 bits with alpha, LZW, a palette (libtiff's conversion),
# single and half floats, and a TX: tiled, with two smaller images after the full one
convert "$tmp/rgb.ppm" -depth 8 -compress None -define tiff:rows-per-strip=1 "$out/strip.tif"
rgba -depth 16 -compress Zip -define tiff:tile-geometry=16x16 "$out/tiled.tif"
rgba -depth 8 -compress LZW "$out/lzw.tif"
convert "$tmp/rgb.ppm" -depth 8 -type Palette -compress None "$out/palette.tif"
convert "$tmp/rgb.ppm" -define quantum:format=floating-point -depth 32 -compress Zip "$out/float.tif"
convert "$tmp/rgb.ppm" -define quantum:format=floating-point -depth 16 -compress Zip "$out/half.tif"
convert "$tmp/rgb.ppm" -scale 400% -depth 8 "$tmp/level0.ppm"
convert "$tmp/level0.ppm" \( +clone -resize 50% \) \( +clone -resize 50% \) -compress Zip \
  -define tiff:tile-geometry=16x16 "TIFF:$out/mip.tx"

# EXR
g++ -std=c++17 -O1 -o "$tmp/make-exr" scripts/make-exr-fixtures.cpp $(pkg-config --cflags --libs OpenEXR)
"$tmp/make-exr" "$out"

# the formats stb keeps
# ImageMagick writes a TGA's rows top first and, unless told the orientation, flags them bottom first
rgba -depth 8 -compress RLE -orient TopLeft "$out/rle.tga"
im "$tmp/rgb.ppm" -depth 8 BMP3:"$out/rgb.bmp"
convert "$tmp/rgb.ppm" -depth 8 "$out/rgb.psd"
# with alpha, its colours not blended over white as Photoshop's are
rgba -depth 8 "$out/rgba.psd"
im "$tmp/rgb.ppm" -depth 8 "$out/palette.gif"
ls -l "$out"
