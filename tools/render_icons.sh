#!/usr/bin/env bash
# Renders the icon's PNG sizes from its drawing; run after changing the SVG and
# commit the PNGs. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail

icons=$(cd "$(dirname "${BASH_SOURCE[0]}")/../data/share/icons/hicolor" && pwd)
id=org.quorvelbot.QuorvelBot
for size in 16 32 48 64 128 256; do
  mkdir -p "$icons/${size}x$size/apps"
  rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$id.svg" \
    -o "$icons/${size}x$size/apps/$id.png"
done
echo "render_icons: wrote the PNGs under $icons"
