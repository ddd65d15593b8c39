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
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_device_addrs 3
make_work_dir scan-quiet

for i in 0 1 2; do echo "address=${dev[$i]} id=q-$i host=quiet-$i vendor=KAVEM"; done >"$work/devices"
start() { # SIMULATOR OPTIONS...
    simulator_up dev1 "$work/ready" --devices "$work/devices" --duration 60 "$@"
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
stop_processes

start --delay 700
ms=$(scan_ms --quiet-ms 200 --timeout 20)
check "answers after 0.7 s: ended early (${ms} ms)" [ "$ms" -lt 5000 ]
check "answers after 0.7 s: all three listed" [ "$(found)" -eq 3 ]
stop_processes

start --answer none
ms=$(scan_ms --quiet-ms 200 --timeout 20)
check "no answer: the first second is given (${ms} ms)" [ "$ms" -ge 1000 ]
check "no answer: then it ends (${ms} ms)" [ "$ms" -lt 5000 ]
check "no answer: none listed" [ "$(found)" -eq 0 ]
ms=$(scan_ms --quiet-ms 60000 --timeout 0.5)
check "the timeout bounds the quiet time (${ms} ms)" [ "$ms" -lt 5000 ]
stop_processes

[ "$failures" -eq 0 ]
