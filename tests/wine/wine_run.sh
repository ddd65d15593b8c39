#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wine_run.sh [--display] PROGRAM.exe [ARGUMENTS...]: a Windows program under Wine in this
# network namespace (WINE, WINESERVER and WINEPREFIX from the environment). Wine opens its
# sockets inside wineserver, so the prefix's server is started here, and ended again afterwards.
# With --display the program gets an Xvfb display of its own, for the windows it shows.
set -euo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
end_wineserver() { "$WINESERVER" -k >/dev/null 2>&1 || true; }
make_work_dir wine-run end_wineserver
if [ "${1:-}" = --display ]; then
    shift
    start_display
fi
# A server of this prefix left in another namespace would open the sockets there.
end_wineserver
"$WINESERVER" -p
"$WINE" "$@"
