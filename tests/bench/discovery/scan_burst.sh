#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scan_burst.sh: N simulated devices (each with its own address) answer one search at once;
# reports, for each N, the time from the search to the registry holding all N devices, the
# time of the last reply handed over, and how many devices were lost.
#   scan_burst.sh [--build DIR] [SIZES...]      (default sizes: 10 100 1000; needs root)
# Runs inside a test LAN of its own (tests/net/testlan), removed on every exit path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
testlan=$here/../../net/testlan
build=$here/../../../build/release
if [ "${1:-}" = "--build" ]; then build=$2; shift 2; fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100 1000)
driver=$build/tests/bench/discovery/discovery_scan_burst
simulator=$build/tools/simulator/lumisca-devsim
for f in "$driver" "$simulator"; do [ -x "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }; done

per_host=50
name=burst$$
work=$(mktemp -d /tmp/lumisca-burst-XXXXXX)
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    "$testlan" down "$name" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

run_size() { # N
    local n=$1 hosts k i j left addresses
    k=$((n < per_host ? n : per_host))
    hosts=$(((n + k - 1) / k))
    "$testlan" up "$name" --program-addrs 1 --devices "$hosts" --device-addrs "$k"
    pids=()
    left=$n
    for ((i = 1; i <= hosts; i++)); do
        addresses=$("$testlan" exec "$name" "dev$i" -- printenv "TESTLAN_DEVICE_ADDRS_$i")
        : >"$work/devices$i"
        j=0
        for a in $addresses; do
            [ $left -gt 0 ] || break
            echo "address=$a id=burst-$i-$j host=nas-$i-$j vendor=KAVEM" >>"$work/devices$i"
            j=$((j + 1)) left=$((left - 1))
        done
        "$testlan" exec "$name" "dev$i" -- "$simulator" --devices "$work/devices$i" \
            --duration 60 --ready "$work/ready$i" --counters "$work/counters$i" \
            >/dev/null 2>&1 &
        pids+=($!)
    done
    for ((i = 1; i <= hosts; i++)); do
        for _ in $(seq 200); do [ -e "$work/ready$i" ] && break; sleep 0.05; done
        [ -e "$work/ready$i" ] || { echo "simulator $i did not start" >&2; exit 1; }
    done
    local result answers=0
    result=$(LUMISCA_DEVSIM=$simulator "$testlan" exec "$name" program -- "$driver" "$n" 10000)
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait "${pids[@]}" 2>/dev/null || true
    for ((i = 1; i <= hosts; i++)); do
        answers=$((answers + $(sed -n 's/^answers=//p' "$work/counters$i")))
    done
    "$testlan" down "$name"
    local found
    found=$(sed -n 's/.*found=\([0-9]*\).*/\1/p' <<<"$result")
    printf '%5d devices: %s answers_sent=%d lost=%d\n' "$n" "$result" "$answers" $((n - found))
}

for n in "${sizes[@]}"; do
    [[ $n =~ ^[1-9][0-9]*$ && $n -le 4950 ]] || { echo "bad size $n" >&2; exit 2; }
    run_size "$n"
done
