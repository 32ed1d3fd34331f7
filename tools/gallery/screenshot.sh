#!/bin/sh
# Takes a screenshot of the widget kit under a virtual X server.
# Usage: tools/gallery/screenshot.sh [build folder] [picture]
# Needs xvfb (xvfb-run) and fonts-wqy-microhei for the Chinese glyphs.
set -eu
build=${1:-build}
picture=${2:-gallery.png}
program="$build/bin/nuvela-gallery"
if [ ! -x "$program" ]; then
    echo "build nuvela-gallery first: cmake --build $build --target nuvela-gallery" >&2
    exit 1
fi
xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
    env QT_QPA_PLATFORM=xcb NUVELA_RESOURCES="$build/bin/resources" "$program" --screenshot "$picture"
