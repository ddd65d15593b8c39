#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan --interface on a program host with two networks, inside a test LAN:
#   testlan run --networks 2 --devices 2 -- scan_interface_test.sh SCANNER SIMULATOR
# Device host 1 is on lan0's network (the default route's), device host 2 on lan1's. Naming
# one interface searches through it alone: the other network's device is neither asked nor
# listed; naming both lists both; a name that is no usable interface gives 2.
set -euo pipefail

scanner=$1
simulator=$2
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_test_lan
near=${TESTLAN_DEVICE_ADDRS_1%% *}
far=${TESTLAN_DEVICE_ADDRS_2%% *}
make_work_dir scan-interface

# Simulators on both device hosts, counting what reaches them; stopped after each scan.
start() {
    for i in 1 2; do
        local address
        address=$([ $i -eq 1 ] && echo "$near" || echo "$far")
        rm -f "$work/counters$i"
        start_simulator "dev$i" "$work/ready$i" --duration 30 \
            --device "address=$address id=if-$i host=host-$i vendor=KAVEM" \
            --counters "$work/counters$i"
    done
    for i in 1 2; do wait_ready "$work/ready$i"; done
}
asked() { # HOST: whether any query or search reached device host HOST
    local ns
    ns=$(sed -n 's/^first_query_ns=//p' "$work/counters$1")
    [ -n "$ns" ] && [ "$ns" -gt 0 ]
}
not_asked() { ! asked "$1"; }
listed() { # FILE: the listed addresses with their interface, sorted, on one line
    python3 -c 'import json, sys
print(" ".join(sorted(d["ip"] + "@" + d["interface"] for d in json.load(open(sys.argv[1])))))' "$1"
}

for case in "lan0:$near@lan0:1" "lan1:$far@lan1:2" "lan0 lan1:$near@lan0 $far@lan1:"; do
    IFS=: read -r names expected only <<<"$case"
    arguments=()
    for name in $names; do arguments+=(--interface "$name"); done
    start
    status=0
    LUMISCA_LOG="$work/log" "$scanner" "${arguments[@]}" --json --timeout 1 \
        >"$work/scan.json" 2>"$work/scan.err" || status=$?
    stop_processes
    check "$names: exit 0" [ "$status" -eq 0 ]
    check "$names: lists $expected" [ "$(listed "$work/scan.json")" = "$expected" ]
    if [ -n "$only" ]; then
        other=$((3 - only))
        check "$names: device host $only was asked" asked "$only"
        check "$names: device host $other was not asked" not_asked "$other"
    fi
done

# lan1 is not the default route's: the limited broadcast stays home; its own network's
# broadcast address, the group search through lan1 alone and its address's search go out.
start
LUMISCA_LOG="$work/lan1.log" "$scanner" --interface lan1 --timeout 0.5 >/dev/null 2>&1 || true
stop_processes
check "lan1: no limited broadcast" bash -c "! grep -q 'Send Broadcast Search Command  ' '$work/lan1.log'"
check "lan1: its network's broadcast address" grep -q \
    "Send Broadcast Search Command To 198.19.31.255" "$work/lan1.log"
check "lan1: the group search through lan1" grep -q \
    "Send Search Device Command Through lan1 198.19.0.1  " "$work/lan1.log"
check "lan1: the group search not through lan0" bash -c \
    "! grep -q 'Send Search Device Command Through lan0' '$work/lan1.log'"
check "lan1: no per-address search from lan0's address" bash -c \
    "! grep -q 'Get Current Local IP, IP = 198.18.0.1' '$work/lan1.log'"

status=0
"$scanner" --interface nosuch0 >/dev/null 2>"$work/bad.err" || status=$?
check "an unknown interface gives 2" [ "$status" -eq 2 ]
check "and says which are there" grep -q "nosuch0 is not an interface.*lan0, lan1" "$work/bad.err"
status=0
"$scanner" --interface lo >/dev/null 2>"$work/lo.err" || status=$?
check "loopback gives 2" [ "$status" -eq 2 ]
check "and says that it is never searched" grep -qF \
    "lumisca-scan: invalid --interface: lo is the loopback interface, which is never searched (no device answers there); the interfaces that can be searched: lan0, lan1" \
    "$work/lo.err"

[ "$failures" -eq 0 ]
