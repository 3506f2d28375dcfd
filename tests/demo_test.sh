#!/bin/sh
# scripts/demo without a display, as a newcomer first runs it: it ends with 0, and its screenshot
# shows what it says, Comet Run selected with its frame flashing and the other frames black.
#   demo_test.sh SOURCE_DIR BUILD_DIR
set -e
root=$1
build=$2
unset DISPLAY
shot=$build/demo-screenshot.png
rm -f "$shot"
"$root/scripts/demo" > "$build/demo-test.log" 2>&1 || { cat "$build/demo-test.log"; exit 1; }
grep -q 'the selection moved on to Comet Run' "$build/demo-test.log" || { cat "$build/demo-test.log"; exit 1; }
# A pixel in the middle of each table's frame ring, in the window at scale 1: the dialog frame
# (3), the background's margin (1) and the ring's middle (1) from the frame's place on the
# background (110 or 343 across, 46 or 215 down). Lit (1) or black (0), and the table's name.
status=0
for frame in "115 51 0 Harbour Lights" "348 51 1 Comet Run" "115 220 0 Midnight Carnival" \
             "348 220 0 Deep Space Rescue"; do
    set -- $frame
    x=$1 y=$2 lit=$3
    shift 3
    shown=$(convert "$shot" -format "%[fx:p{$x,$y}.r+p{$x,$y}.g+p{$x,$y}.b>0]" info:)
    if [ "$shown" != "$lit" ]; then
        echo "demo_test: in $shot the frame of $* is $([ "$shown" = 1 ] && echo lit || echo black)"
        status=1
    fi
done
exit $status
