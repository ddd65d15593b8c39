#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan --quiet-ms on a test LAN: a one-shot scan ends once no new device has answered
# for the quiet time, not at --timeout; without any answer it still gives the first second;
# --timeout stays the upper bound. In the program host of a test LAN:
#   testlan run --devices 1 --device-addrs 3 -- scan_quiet_test.sh SCANNER SIMULATOR
# The bounds below are generous: they tell ending early from waiting the timeout, nothing about
# speed (the benchmark scan_watch.sh measures that).
set -euo pipefail

scanner=$1
simulator=$2
[ -n "${TESTLAN_NAME:-}" ] || { echo "run me with testlan run" >&2; exit 1; }
read -r -a dev <<<"$TESTLAN_DEVICE_ADDRS_1"
[ ${#dev[@]} -eq 3 ] || { echo "needs --device-addrs 3" >&2; exit 1; }

work=$(mktemp -d /tmp/lumisca-scan-quiet-XXXXXX)
simulator_pid=""
stop() { [ -n "$simulator_pid" ] && kill "$simulator_pid" 2>/dev/null && wait "$simulator_pid" || true; simulator_pid=""; }
cleanup() { stop; rm -rf "$work"; }
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"

for i in 0 1 2; do echo "address=${dev[$i]} id=q-$i host=quiet-$i vendor=KAVEM"; done >"$work/devices"
start() { # SIMULATOR OPTIONS...
    rm -f "$work/ready"
    "$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" dev1 -- "$simulator" --devices "$work/devices" \
        --duration 60 --ready "$work/ready" "$@" >/dev/null 2>&1 &
    simulator_pid=$!
    for _ in $(seq 100); do [ -e "$work/ready" ] && break; sleep 0.05; done
    [ -e "$work/ready" ] || { echo "simulator did not start" >&2; exit 1; }
}
# Milliseconds that SCANNER ARGUMENTS... took; its output in $work/out.json.
scan_ms() {
    local begin end
    begin=$(date +%s%N)
    "$scanner" "$@" --json >"$work/out.json" 2>/dev/null || true
    end=$(date +%s%N)
    echo $(((end - begin) / 1000000))
}
found() { grep -c '"ip"' "$work/out.json" || true; }

start
ms=$(scan_ms --quiet-ms 200 --timeout 20)
check "answers at once: ended early (${ms} ms, timeout 20 s)" [ "$ms" -lt 5000 ]
check "answers at once: all three listed" [ "$(found)" -eq 3 ]
stop

start --delay 700
ms=$(scan_ms --quiet-ms 200 --timeout 20)
check "answers after 0.7 s: ended early (${ms} ms)" [ "$ms" -lt 5000 ]
check "answers after 0.7 s: all three listed" [ "$(found)" -eq 3 ]
stop

start --answer none
ms=$(scan_ms --quiet-ms 200 --timeout 20)
check "no answer: the first second is given (${ms} ms)" [ "$ms" -ge 1000 ]
check "no answer: then it ends (${ms} ms)" [ "$ms" -lt 5000 ]
check "no answer: none listed" [ "$(found)" -eq 0 ]
ms=$(scan_ms --quiet-ms 60000 --timeout 0.5)
check "the timeout bounds the quiet time (${ms} ms)" [ "$ms" -lt 5000 ]
stop

[ "$failures" -eq 0 ]
