#!/bin/sh
# Renders the PNG sizes of every icon from its SVG, next to it, as
# NAME-SIZE.png. Run after changing an SVG and commit the PNGs: the build
# and the install take them as they are. Needs rsvg-convert (librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for svg in tavro-*.svg; do
  name=${svg%.svg}
  for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --format png --output "$name-$size.png" "$svg"
  done
done
