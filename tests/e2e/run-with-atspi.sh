#!/usr/bin/env bash
# Runs a window test script in a real X server (Xvfb) with its own D-Bus session and the
# accessibility bus, so the script sees the window through AT-SPI as a screen reader does.
#   run-with-atspi.sh SCRIPT.py ARGS...
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- /usr/bin/python3 "$@"
