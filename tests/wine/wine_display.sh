#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The display of the tests that show windows, shared by them one at a time (WINE, WINESERVER
# and WINEPREFIX from the environment; SESSION is a folder for its number and its pid):
#   wine_display.sh up SESSION                  an Xvfb display (-displayfd) and the prefix's
#                                               wineserver, started once for all of them
#   wine_display.sh run SESSION PROGRAM.exe ... the program on that display, with that server
#   wine_display.sh down SESSION                both ended again
# Started for each test, Wine's server and its desktop took three times as long as the tests.
set -euo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
mode=$1
work=$2
end_session() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    if [ -s "$work/xvfb.pid" ]; then kill "$(cat "$work/xvfb.pid")" 2>/dev/null || true; fi
    rm -rf "$work"
}
case "$mode" in
    up)
        end_session
        mkdir -p "$work"
        start_display
        echo "${pids[0]}" >"$work/xvfb.pid"
        "$WINESERVER" -p </dev/null >/dev/null 2>&1
        # The prefix's services and its desktop start here, where they hold none of a test's
        # output open (the test runner waits for a test's output to end).
        "$WINE" explorer /desktop=Default,800x600 cmd /c exit </dev/null >/dev/null 2>&1
        ;;
    run)
        DISPLAY=":$(head -n 1 "$work/display")"
        export DISPLAY
        exec "$WINE" "${@:3}"
        ;;
    down) end_session ;;
    *) echo "usage: wine_display.sh up|run|down SESSION [PROGRAM...]" >&2; exit 2 ;;
esac
