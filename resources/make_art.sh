#!/usr/bin/env bash
# Draws the program's pictures with ImageMagick; the PNG files it writes are committed beside it.
#   resources/make_art.sh        (CONVERT=/path/to/convert to choose the ImageMagick binary)
set -euo pipefail
cd "$(dirname "$0")"
convert=${CONVERT:-convert}
font=Liberation-Sans
bold=Liberation-Sans-Bold
green='rgb(0,192,0)'
dark='rgb(0,96,0)'

# The About picture, 157 x 68: a white plate on the card's green band, with a tiny card, the
# program's name and an "i" that says where a click leads.
"$convert" -size 157x68 xc:none \
    -fill white -stroke "$dark" -strokewidth 2 -draw "roundrectangle 1,1 155,66 10,10" \
    -stroke 'rgb(90,90,90)' -strokewidth 1 -fill white -draw "roundrectangle 8,14 48,50 4,4" \
    -stroke none -fill "$green" -draw "roundrectangle 9,15 47,26 3,3" -draw "rectangle 9,22 47,26" \
    -fill 'rgb(150,150,150)' -draw "rectangle 13,32 43,34" -draw "rectangle 13,38 37,40" \
    -draw "rectangle 13,44 40,46" \
    -fill "$dark" -font "$bold" -pointsize 22 -draw "text 56,33 'Quendra'" \
    -fill 'rgb(0,0,128)' -font "$font" -pointsize 12 -draw "text 57,50 'codice fiscale'" \
    -fill 'rgb(0,0,128)' -draw "circle 141,55 141,62" \
    -fill white -font "$bold" -pointsize 11 -draw "text 139,60 'i'" \
    -strip PNG32:picture.png

# The window icon, 16 x 16: a miniature card with a green band.
"$convert" -size 16x16 xc:none \
    -fill white -stroke 'rgb(96,96,96)' -strokewidth 1 -draw "roundrectangle 0,2 15,13 2,2" \
    -stroke none -fill "$green" -draw "rectangle 1,3 14,6" \
    -fill 'rgb(0,0,128)' -draw "rectangle 3,8 10,8" -draw "rectangle 3,10 8,10" \
    -strip PNG32:icon.png

# The hand pointer, 32 x 32: a white hand pointing up, outlined in black. Drawn twice, black and
# one pixel wider first, so that only the outer outline remains. Hot spot: the fingertip (11, 1).
hand=(-draw "roundrectangle 9,1 14,18 2,2"
      -draw "roundrectangle 14,10 18,19 2,2"
      -draw "roundrectangle 18,11 22,20 2,2"
      -draw "roundrectangle 22,13 26,21 2,2"
      -draw "roundrectangle 9,15 26,28 3,3"
      -draw "polygon 9,20 4,15 3,17 6,22 9,27")
"$convert" -size 32x32 xc:none \
    -fill black -stroke black -strokewidth 2 "${hand[@]}" \
    -fill white -stroke none "${hand[@]}" \
    -strip PNG32:hand.png
