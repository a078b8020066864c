#!/usr/bin/env bash
# Makes the pictures and sounds the game type tests read, with tools that share no code with the
# game: ImageMagick, cjpeg/djpeg (libjpeg-turbo-progs) and sox. The results are committed, so the
# tests need none of these tools; run this again only to change the data.
#
# Every picture is drawn without anti-aliasing in pure colours (each channel 0 or 255), so that
# every bit depth, 16-bit 5-5-5 and 5-6-5 included, holds it exactly and the PNG beside it is
# the expected result pixel for pixel.
set -euo pipefail
cd "$(dirname "$0")"
magick=/usr/bin/convert # ImageMagick itself, whatever else is first on PATH
for tool in "$magick" cjpeg djpeg sox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install imagemagick libjpeg-turbo-progs sox)" >&2; exit 1; }
done
# No time stamps in the PNGs, so that running this again changes nothing.
im() { "$magick" -define png:exclude-chunk=date,time "$@"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Tiles, 25 x 25 on the transparent magenta: two colours, four colours, and nineteen (for 8 bits).
im -size 25x25 xc:magenta +antialias -fill blue -draw "circle 12,12 12,3" PNG24:ref2.png
im -size 25x25 xc:magenta +antialias -fill red -draw "circle 12,12 12,3" \
  -fill yellow -draw "rectangle 10,10 14,14" -fill lime -draw "point 12,5" PNG24:ref4.png
draw8=()
for i in $(seq 0 14); do
  draw8+=(-fill "$(printf '#%02X%02X%02X' $((i * 17)) $((255 - i * 17)) $((i * 5)))" -draw "point $i,0")
done
im ref4.png +antialias "${draw8[@]}" PNG24:ref8.png

im ref2.png -type palette -colors 2 -compress none BMP3:tile1.bmp
im ref2.png -type palette -colors 2 BMP2:tile1core.bmp
im ref4.png -type palette -compress none BMP3:tile4.bmp
im ref4.png -type palette BMP2:tile4core.bmp
im ref8.png -type palette -compress none BMP3:tile8.bmp
im ref8.png -type palette BMP2:tile8core.bmp
im ref4.png -type truecolor -define bmp:subtype=RGB565 BMP:tile16rgb565.bmp
im ref4.png -type truecolor -define bmp:subtype=RGB555 BMP:tile16rgb555.bmp
im ref8.png -type truecolor BMP3:tile24.bmp
im ref8.png -type truecolor BMP2:tile24core.bmp
im ref8.png -alpha set -define bmp3:alpha=true BMP3:tile32.bmp
im ref8.png -type truecolormatte BMP:tile32bitfields.bmp

# A strip of three tiles side by side, and a tile of another size.
im ref2.png ref4.png ref8.png +append PNG24:refstrip.png
im refstrip.png -type truecolor BMP3:strip3.bmp
im -size 30x30 xc:magenta +antialias -fill green -draw "rectangle 5,5 24,24" PNG24:ref30.png
im ref30.png -type truecolor BMP3:tile30.bmp

# Four animation frames of a shrinking disc, one strip, 1 bit.
im -size 25x25 xc:magenta +antialias -fill white -draw "circle 12,12 12,2" \
      \( -size 25x25 xc:magenta -fill white -draw "circle 12,12 12,5" \) \
      \( -size 25x25 xc:magenta -fill white -draw "circle 12,12 12,8" \) \
      \( -size 25x25 xc:magenta -fill white -draw "circle 12,12 12,11" \) +append PNG24:refanim.png
im refanim.png -type palette -compress none BMP3:anim4.bmp

# Backgrounds: a bitmap, and JPEGs (baseline, progressive, grey) whose expected pixels come from djpeg.
im -size 64x48 gradient:yellow-blue +antialias -fill red -draw "rectangle 8,8 20,20" PNG24:refbg.png
im refbg.png -type truecolor BMP3:bg.bmp
im refbg.png -type truecolor PPM:"$tmp/bg.ppm"
cjpeg -quality 85 "$tmp/bg.ppm" >bg.jpg
cjpeg -quality 85 -progressive "$tmp/bg.ppm" >bgprogressive.jpg
cjpeg -quality 85 -grayscale "$tmp/bg.ppm" >bggrey.jpg
# CMYK as Adobe's programs write it (inverted); djpeg cannot turn that into RGB.
im refbg.png -colorspace CMYK -quality 90 -sampling-factor 1x1 bgcmyk.jpg
djpeg -ppm bg.jpg >bg_djpeg.ppm
djpeg -ppm bgprogressive.jpg >bgprogressive_djpeg.ppm
djpeg -pnm bggrey.jpg >bggrey_djpeg.pgm
# The player's own picture of the worked example: 400 x 300.
im -size 400x300 gradient:white-navy PPM:"$tmp/pic.ppm"
cjpeg -quality 60 "$tmp/pic.ppm" >pic400x300.jpg

# Seven short sounds in different formats, one per sound slot; -R makes the dither repeatable.
sox -R -n -r 8000 -c 1 -b 16 sound0.wav synth 0.03 sine 440
sox -R -n -r 11025 -c 1 -b 8 sound1.wav synth 0.03 sine 550
sox -R -n -r 22050 -c 2 -b 16 sound2.wav synth 0.03 square 660
sox -R -n -r 44100 -c 2 -b 16 sound3.wav synth 0.02 sawtooth 770
sox -R -n -r 48000 -c 1 -b 24 sound4.wav synth 0.02 sine 880
sox -R -n -r 16000 -c 1 -e floating-point -b 32 sound5.wav synth 0.02 sine 990
sox -R -n -r 8000 -c 1 -e u-law sound6.wav synth 0.03 sine 1100
