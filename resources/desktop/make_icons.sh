#!/usr/bin/env bash
# Renders the desktop icons from the scalable art; the 16 x 16 one is the window icon itself.
# The PNG files it writes are committed beside it, the .ico in ../windows/.
set -euo pipefail
cd "$(dirname "$0")"
convert=${CONVERT:-convert}
cp ../icon.png icon-16.png
for size in 32 48 128; do
    "$convert" -background none -density $((size * 72 / 16)) org.example.Quendra.svg \
        -resize "${size}x${size}" -strip "PNG32:icon-${size}.png"
done
# The Windows program's icon: the same pictures in one .ico.
"$convert" icon-16.png icon-32.png icon-48.png icon-128.png ../windows/quendra.ico
