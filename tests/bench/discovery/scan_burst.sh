#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scan_burst.sh: N simulated devices (each with its own address) answer one broadcast query
# at once, and only that one: a search sent again finds them silent. Each run measures, one
# after the other against simulators started afresh:
#   bare       the peer: a bare receiver (recvmmsg and nothing else, the unprivileged buffer)
#   program    discovery as the window runs it, log off, then log on (LUMISCA_LOG)
#   watch      lumisca-scan --watch, log off, then log on
# and reports for each the time from the query to the last reply taken, how many devices were
# lost, and how many datagrams the system dropped for want of room in the program host's
# receive buffers (RcvbufErrors of its /proc/net/snmp: a loss there is the receiver's, one
# elsewhere the LAN's); then, per N and mode, the median and the worst run against the goal of
# 0 lost in every run (the peer's figures beside, no goal of its own).
#   scan_burst.sh [--build DIR] [--runs R] [--stock-buffer] [--device-cpus LIST]
#                 [--program-cpus LIST] [SIZES...]
#     (default: 1 run, sizes 10 100 1000; needs root)
#   --stock-buffer  socket buffers capped as a stock kernel caps them (rmem_max and wmem_max
#                   212992, no SO_RCVBUFFORCE), by a preloaded shim: this machine raises them
#   --device-cpus, --program-cpus  the processors (taskset lists) of the simulated devices and
#                   of the receivers measured: apart, so that the devices, which stand for
#                   other machines, do not take the receiver's processor (the LAN's own work,
#                   the switch's included, runs on the processor that sends)
# Exits 1 when a run produces no figure, 3 when the goal is missed. Runs inside a test LAN of
# its own (tests/net/testlan), removed on every exit path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$here/../../support/checks.sh"
build=$here/../../../build/release
runs=1
stock=0
device_cpus=""
program_cpus=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --stock-buffer) stock=1; shift ;;
        --device-cpus) device_cpus=$2; shift 2 ;;
        --program-cpus) program_cpus=$2; shift 2 ;;
        *) break ;;
    esac
done
build=$(cd "$build" && pwd)
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "bad run count $runs" >&2; exit 2; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100 1000)
driver=$build/tests/bench/discovery/discovery_scan_burst
bare=$build/tests/bench/discovery/discovery_bare_receiver
scanner=$build/tools/scan/lumisca-scan
simulator=$build/tools/simulator/lumisca-devsim
shim=$build/tests/bench/discovery/libstock_buffers.so
for f in "$driver" "$bare" "$scanner" "$simulator" "$shim"; do
    [ -f "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }
done

per_host=50
modes=(bare program-log-off program-log-on watch-log-off watch-log-on)
# This script's own test LAN, in the variables that testlan run sets for a test inside one
# (start_simulator uses them).
TESTLAN_SCRIPT=$here/../../net/testlan
TESTLAN_NAME=burst$$
make_work_dir burst "$TESTLAN_SCRIPT" down "$TESTLAN_NAME"
trap 'exit 130' INT TERM

# The simulators of hosts 1..H, answering one broadcast query each, started afresh.
start_devices() { # H
    local i
    for ((i = 1; i <= $1; i++)); do
        start_simulator "dev$i" "$work/ready$i" --devices "$work/devices$i" --answer broadcast \
            --answer-queries 1 --duration 60
    done
    for ((i = 1; i <= $1; i++)); do wait_ready "$work/ready$i" 20; done
    # Each simulator runs under its starter's process id (testlan exec ends in exec).
    if [ -n "$device_cpus" ]; then
        for pid in "${pids[@]}"; do taskset -a -p -c "$device_cpus" "$pid" >/dev/null; done
    fi
}

# The program host's count of datagrams dropped for want of room in a receive buffer.
receive_buffer_errors() {
    # shellcheck disable=SC2016 # awk's own fields
    "$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" program -- \
        awk '$1 == "Udp:" && $2 ~ /^[0-9]+$/ { print $6 }' /proc/net/snmp
}

# One measurement: prints "found last_reply_ms dropped".
measure() { # MODE N
    local mode=$1 n=$2 env=(LUMISCA_DEVSIM="$simulator") result found dropped pin=()
    [ -n "$program_cpus" ] && pin=(taskset -c "$program_cpus")
    # Nothing remembered from a run before: remembered devices are asked directly, which would
    # bring back what the burst lost.
    rm -rf "$work/cache"
    env+=(XDG_CACHE_HOME="$work/cache")
    [ $stock -eq 1 ] && env+=(LD_PRELOAD="$shim")
    rm -f "$work/log"
    [[ $mode == *-log-on ]] && env+=(LUMISCA_LOG="$work/log")
    dropped=$(receive_buffer_errors)
    # The log echoes to standard output; the figures come on standard error.
    case "$mode" in
        bare)
            result=$("$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" program -- "${pin[@]}" \
                         env "${env[@]}" "$bare" "$n" 10000 2>&1 >/dev/null) ;;
        program-*)
            result=$("$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" program -- "${pin[@]}" \
                         env "${env[@]}" "$driver" "$n" 10000 2>&1 >/dev/null) ;;
        watch-*)
            "$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" program -- "${pin[@]}" env "${env[@]}" \
                timeout -s INT 3 "$scanner" --watch >"$work/watch" 2>/dev/null || true
            found=$(grep -a '^added' "$work/watch" | sort -u | wc -l)
            result="found=$found last_reply_ms=-" ;;
    esac
    found=$(sed -n 's/.*found=\([0-9]*\).*/\1/p' <<<"$result")
    [ -n "$found" ] || { echo "$mode with $n devices produced no figure" >&2; exit 1; }
    dropped=$(($(receive_buffer_errors) - dropped))
    echo "$found $(sed -n 's/.*last_reply_ms=\([-0-9.]*\).*/\1/p' <<<"$result") $dropped"
}

missed=0
run_size() { # N
    local n=$1 hosts k i j left list addresses run mode found last dropped
    k=$((n < per_host ? n : per_host))
    hosts=$(((n + k - 1) / k))
    "$TESTLAN_SCRIPT" up "$TESTLAN_NAME" --program-addrs 1 --devices "$hosts" --device-addrs "$k"
    left=$n
    for ((i = 1; i <= hosts; i++)); do
        list=$("$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" "dev$i" -- printenv "TESTLAN_DEVICE_ADDRS_$i")
        read -r -a addresses <<<"$list"
        : >"$work/devices$i"
        j=0
        for a in "${addresses[@]}"; do
            [ "$left" -gt 0 ] || break
            echo "address=$a id=burst-$i-$j host=nas-$i-$j vendor=KAVEM" >>"$work/devices$i"
            j=$((j + 1)) left=$((left - 1))
        done
    done
    : >"$work/lost"
    for ((run = 1; run <= runs; run++)); do
        for mode in "${modes[@]}"; do
            start_devices "$hosts"
            read -r found last dropped < <(measure "$mode" "$n")
            stop_processes
            printf '%5d devices, run %d, %-15s found=%d lost=%d last_reply_ms=%s dropped=%d\n' \
                "$n" "$run" "$mode" "$found" $((n - found)) "$last" "$dropped"
            echo "$mode $((n - found)) $last $dropped" >>"$work/lost"
        done
    done
    "$TESTLAN_SCRIPT" down "$TESTLAN_NAME"
    local sorted worst median verdict drops
    for mode in "${modes[@]}"; do
        sorted=$(awk -v m="$mode" '$1 == m { print $2 }' "$work/lost" | sort -n)
        worst=$(tail -1 <<<"$sorted")
        median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
        last=$(awk -v m="$mode" '$1 == m { print $3 }' "$work/lost" | sort -n |
               sed -n "$(((runs + 1) / 2))p")
        drops=$(awk -v m="$mode" '$1 == m { print $4 }' "$work/lost" | sort -n |
                sed -n "$(((runs + 1) / 2))p")
        if [ "$mode" = bare ]; then
            verdict="the peer"
        elif [ "$worst" -eq 0 ]; then
            verdict="goal 0 lost in every run: met"
        else
            verdict="goal 0 lost in every run: MISSED"
            missed=1
        fi
        printf '%5d devices, %-15s %d runs (stock buffer %s): lost median %d max %d, dropped by the system median %d, last reply %s ms; %s\n' \
            "$n" "$mode" "$runs" "$([ $stock -eq 1 ] && echo on || echo off)" \
            "$median" "$worst" "$drops" "$last" "$verdict"
    done
}

for n in "${sizes[@]}"; do
    [[ $n =~ ^[1-9][0-9]*$ && $n -le 4950 ]] || { echo "bad size $n" >&2; exit 2; }
    run_size "$n"
done
[ $missed -eq 0 ] || exit 3
