#!/bin/sh
# A test on two monitors: in a Wine session of its own on an Xvfb with two screens joined by
# Xinerama (the primary 800x600, a second 1280x1024, both at the origin), which Wine shows as
# two monitors once its own use of XRandR is off. Wine's desktop reads the monitors as the
# server's session starts: the value is set, then the session starts afresh.
#   two_monitors.sh SOURCE_DIR TEST_EXE STATE_DIR
set -e
root=$1
exe=$2
export PINBALL_WINE_STATE=$3
export PINBALL_XVFB_SIZE=800x600 PINBALL_XVFB_SECOND_SCREEN=1280x1024
trap '"$root/scripts/wine-stop"' EXIT INT TERM
"$root/scripts/wine-run" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null
"$root/scripts/wine-stop"
"$root/scripts/wine-run" "$exe"
