#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, silently, for the current user and for all users:
#   wine_installer_test.sh LUMISCA_SETUP_EXE LUMISCA_EXE
# with WINE, WINESERVER and WINEPREFIX (a prefix of its own) in the environment. /S installs
# the programs, the Start-menu entry and the uninstaller's entry in Add/Remove Programs; the
# installed program starts (--version: nothing of the network); /S uninstalls it all again.
set -euo pipefail

setup=$1
program=$2
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
end_wineserver() { "$WINESERVER" -k >/dev/null 2>&1 || true; }
make_work_dir wine-setup end_wineserver
# Not a persistent server: waiting for it to end (-w) waits for the setup's processes.
end_wineserver

# A Windows path with its %VARIABLES% filled in, and as a Linux path of the prefix.
windows_path() { # PATH
    "$WINE" cmd /c echo "$1" | tr -d '\r"'
}
unix_path() { # WINDOWS_PATH
    "$WINE" winepath -u "$1" | tr -d '\r'
}
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumisca'

check_mode() { # MODE ROOT_KEY INSTALL_DIR START_MENU
    local mode=$1 root=$2 windows_dir dir start_menu status
    windows_dir=$(windows_path "$3")
    dir=$(unix_path "$windows_dir")
    start_menu=$(unix_path "$(windows_path "$4")")
    status=0
    "$WINE" "$setup" /S "/$mode" || status=$?
    "$WINESERVER" -w
    check "$mode: the setup exits 0" [ "$status" -eq 0 ]
    check "$mode: lumisca.exe is installed as built" cmp -s "$program" "$dir/lumisca.exe"
    for file in lumisca-scan.exe lumisca.ico LICENSE.txt uninstall.exe; do
        check "$mode: $file is installed" [ -s "$dir/$file" ]
    done
    check "$mode: the Start-menu entry is there" [ -s "$start_menu/Lumisca.lnk" ]
    # The shell link names its target and its icon, the icon's path as UTF-16.
    check "$mode: the entry starts lumisca.exe with its icon" python3 -c '
import sys
link = open(sys.argv[1], "rb").read()
assert sys.argv[2].encode() + b"\\lumisca.exe" in link, link
assert (sys.argv[2] + "\\lumisca.ico").encode("utf-16-le") in link, link' \
        "$start_menu/Lumisca.lnk" "$windows_dir"
    "$WINE" reg query "$root\\$key" >"$work/$mode.reg" 2>&1 || true
    check "$mode: Add/Remove Programs lists Lumisca" grep -q "DisplayName.*Lumisca" "$work/$mode.reg"
    check "$mode: with its uninstaller" grep -q "UninstallString.*uninstall.exe" "$work/$mode.reg"
    status=0
    "$WINE" "$dir/lumisca.exe" --version >"$work/$mode.version" 2>&1 || status=$?
    check "$mode: the installed program starts from its folder" \
        sh -c "[ $status -eq 0 ] && grep -q '^lumisca ' '$work/$mode.version'"

    status=0
    "$WINE" "$dir/uninstall.exe" /S "/$mode" || status=$?
    # The uninstaller runs on from a copy of itself; the server ends once it has.
    "$WINESERVER" -w
    check "$mode: the uninstaller exits 0" [ "$status" -eq 0 ]
    check "$mode: the program's folder is gone" [ ! -e "$dir" ]
    check "$mode: the Start-menu entry is gone" [ ! -e "$start_menu/Lumisca.lnk" ]
    check "$mode: the Add/Remove Programs entry is gone" \
        sh -c "! \"\$0\" reg query '$root\\$key' >/dev/null 2>&1" "$WINE"
}

check_mode CurrentUser HKCU '%LOCALAPPDATA%\Programs\Lumisca' \
    '%APPDATA%\Microsoft\Windows\Start Menu\Programs'
check_mode AllUsers HKLM 'C:\Program Files\Lumisca' \
    '%ProgramData%\Microsoft\Windows\Start Menu\Programs'
[ "$failures" -eq 0 ]
