#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scan_burst.sh: N simulated devices (each with its own address) answer one search at once;
# reports, for each N and run, the time from the search to the registry holding all N devices,
# the time of the last reply handed over, and how many devices were lost; then, per N, the
# median and whether every run found every device.
#   scan_burst.sh [--build DIR] [--runs R] [--stock-buffer] [--log] [SIZES...]
#     (default: 1 run, sizes 10 100 1000; needs root)
#   --stock-buffer  receive buffers capped as a stock kernel caps them (rmem_max 212992, no
#                   SO_RCVBUFFORCE), by a preloaded shim: this machine raises rmem_max
#   --log           the diagnostic log on (LUMISCA_LOG), as support would ask a user
# Fails when a run produces no figure. Runs inside a test LAN of its own (tests/net/testlan),
# removed on every exit path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/checks.sh"
build=$here/../../../build/release
runs=1
stock=0
log=0
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --stock-buffer) stock=1; shift ;;
        --log) log=1; shift ;;
        *) break ;;
    esac
done
build=$(cd "$build" && pwd)
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "bad run count $runs" >&2; exit 2; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100 1000)
driver=$build/tests/bench/discovery/discovery_scan_burst
simulator=$build/tools/simulator/lumisca-devsim
shim=$build/tests/bench/discovery/libstock_rcvbuf.so
for f in "$driver" "$simulator" "$shim"; do [ -f "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }; done

per_host=50
# This script's own test LAN, in the variables that testlan run sets for a test inside one
# (start_simulator uses them).
TESTLAN_SCRIPT=$here/../../net/testlan
TESTLAN_NAME=burst$$
make_work_dir burst "$TESTLAN_SCRIPT" down "$TESTLAN_NAME"
trap 'exit 130' INT TERM

run_size() { # N
    local n=$1 hosts k i j left addresses
    k=$((n < per_host ? n : per_host))
    hosts=$(((n + k - 1) / k))
    "$TESTLAN_SCRIPT" up "$TESTLAN_NAME" --program-addrs 1 --devices "$hosts" --device-addrs "$k"
    left=$n
    for ((i = 1; i <= hosts; i++)); do
        addresses=$("$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" "dev$i" -- \
                    printenv "TESTLAN_DEVICE_ADDRS_$i")
        : >"$work/devices$i"
        j=0
        for a in $addresses; do
            [ $left -gt 0 ] || break
            echo "address=$a id=burst-$i-$j host=nas-$i-$j vendor=KAVEM" >>"$work/devices$i"
            j=$((j + 1)) left=$((left - 1))
        done
        start_simulator "dev$i" "$work/ready$i" --devices "$work/devices$i" \
            --duration $((30 + 5 * runs)) --counters "$work/counters$i"
    done
    for ((i = 1; i <= hosts; i++)); do wait_ready "$work/ready$i" 10; done
    local env=(LUMISCA_DEVSIM="$simulator")
    [ $stock -eq 1 ] && env+=(LD_PRELOAD="$shim")
    [ $log -eq 1 ] && env+=(LUMISCA_LOG="$work/log")
    local run result found lost=() total_answers=0
    for ((run = 1; run <= runs; run++)); do
        rm -f "$work/log" "$work/log.1"
        # The log echoes to standard output; the figures come on standard error.
        result=$("$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" program -- \
                     env "${env[@]}" "$driver" "$n" 10000 2>&1 >/dev/null |
                 grep '^complete_ms=' || true)
        found=$(sed -n 's/.*found=\([0-9]*\).*/\1/p' <<<"$result")
        [ -n "$found" ] || { echo "run $run of $n devices produced no figure" >&2; exit 1; }
        lost+=($((n - found)))
        printf '%5d devices, run %d: %s lost=%d\n' "$n" "$run" "$result" $((n - found))
    done
    stop_processes
    for ((i = 1; i <= hosts; i++)); do
        total_answers=$((total_answers + $(sed -n 's/^answers=//p' "$work/counters$i")))
    done
    "$TESTLAN_SCRIPT" down "$TESTLAN_NAME"
    local sorted worst
    sorted=$(printf '%s\n' "${lost[@]}" | sort -n)
    worst=$(tail -1 <<<"$sorted")
    printf '%5d devices: %d runs (stock buffer %s, log %s), answers sent %d, lost median %d max %d; goal 0 lost in every run: %s\n' \
        "$n" "$runs" "$([ $stock -eq 1 ] && echo on || echo off)" \
        "$([ $log -eq 1 ] && echo on || echo off)" "$total_answers" \
        "$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")" "$worst" \
        "$([ "$worst" -eq 0 ] && echo met || echo MISSED)"
}

for n in "${sizes[@]}"; do
    [[ $n =~ ^[1-9][0-9]*$ && $n -le 4950 ]] || { echo "bad size $n" >&2; exit 2; }
    run_size "$n"
done
