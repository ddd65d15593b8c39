#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca started where there is no display: one line that says so, and exit 1 (not Qt's
# abort with its advice to reinstall). As nobody (the program refuses root), in a network
# namespace of its own so that nothing could leave the machine.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
make_work_dir no-display
chmod 0755 "$work"

for display in "" ":77"; do
    status=0
    unshare -n -- setpriv --reuid 65534 --regid 65534 --clear-groups \
        env -i HOME="$work" PATH=/usr/bin:/bin ${display:+DISPLAY=$display} "$program" \
        >"$work/out" 2>"$work/err" || status=$?
    check "display '$display': exit 1" [ "$status" -eq 1 ]
    check "display '$display': says that no display was found" grep -q \
        "^lumisca: no display was found to show the window on (DISPLAY${display:+=$display}" "$work/err"
    check "display '$display': no advice to reinstall" bash -c "! grep -q Reinstalling '$work/err'"
    check "display '$display': one line" [ "$(wc -l <"$work/err")" -eq 1 ]
done
[ "$failures" -eq 0 ]
