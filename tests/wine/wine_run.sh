#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wine_run.sh PROGRAM.exe [ARGUMENTS...]: a Windows program under Wine in this network
# namespace (WINE, WINESERVER and WINEPREFIX from the environment). Wine opens its sockets
# inside wineserver, so the prefix's server is started here, and ended again afterwards.
set -euo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# A server of this prefix left in another namespace would open the sockets there.
"$WINESERVER" -k >/dev/null 2>&1 || true
"$WINESERVER" -p
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
"$WINE" "$@"
