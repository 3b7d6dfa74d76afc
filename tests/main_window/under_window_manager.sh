#!/bin/sh
# Runs a test program on its own X display with a window manager (openbox): what a window manager
# does to frames and places happens only there. Skips (77) where Xvfb or openbox is missing.
command -v Xvfb >/dev/null && command -v openbox >/dev/null || exit 77
fifo=$(mktemp -u) && mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" "$xvfb" 2>/dev/null' EXIT
# The window manager is up once it has set its check window on the root.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$@"
