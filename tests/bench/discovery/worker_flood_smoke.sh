#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# worker_flood_smoke.sh BUILD: a short run of worker_flood.sh for CTest. The benchmark gives no
# figure it cannot stand behind: it fails, saying why, when the worker lost nothing even at the
# highest rate given (so its lossless rate is not known) and when its senders fall short of the
# rate of a flood. Needs root.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$here/../../support/checks.sh"

refuses() { # WHY ARGS...: worker_flood.sh ARGS ends with a failure that says WHY
    local out
    if out=$("$here/worker_flood.sh" --build "$build" --runs 1 --senders 2 "${@:2}" 2>&1); then
        printf '%s\n' "$out" >&2
        return 1
    fi
    grep -qF -- "$1" <<<"$out" || { printf '%s\n' "$out" >&2; return 1; }
}

check "no loss at the highest rate: the lossless rate is not known" \
    refuses "log off lost nothing even at 20000 a second, the highest rate given" \
    --count 2000 10000 20000
check "senders short of the rate: the loss would describe them" \
    refuses "the senders reached" --count 200000 20000000
[ "$failures" -eq 0 ]
