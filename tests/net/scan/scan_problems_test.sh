#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan says on standard error, without the log, why a search is off and how to fix
# it, and exits 1 only when no search at all went out. In the program host of a test LAN:
#   testlan run --devices 1 -- scan_problems_test.sh SCANNER SIMULATOR
# Cases: port 1900 held by a program that does not share it, and a host without any network (a
# namespace of its own inside the program host, so that nothing can leave it). Port 67 without
# its helper's privilege: tests/net/fault/port67_helper_test.sh.
set -euo pipefail

scanner=$1
simulator=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_test_lan
device=${TESTLAN_DEVICE_ADDRS_1%% *}
unset LUMISCA_LOG

make_work_dir scan-problems

# The scanner's lines on standard error, and their count.
lines() { grep -c '^lumisca-scan: ' "$1" || true; }

simulator_up dev1 "$work/ready" --duration 60 --device "address=$device id=p-1 vendor=KAVEM"

# Port 1900 held by a program that does not share it.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 1900))
open(sys.argv[1], "w").close()
time.sleep(60)' "$work/held" &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/held" ] && break; sleep 0.05; done
status=0
"$scanner" --timeout 1 >"$work/held.txt" 2>"$work/held.err" || status=$?
check "1900 held: exit 0" [ "$status" -eq 0 ]
check "1900 held: one line" [ "$(lines "$work/held.err")" -eq 1 ]
check "1900 held: the port, its holder and how to see it" grep -qF \
    "is off: port 1900 is held by python3 (process ${pids[-1]}), which does not share it; see: ss -ulpn 'sport = :1900'" \
    "$work/held.err"
check "1900 held: the device is listed" grep -q " $device " "$work/held.txt"
kill "${pids[-1]}"

# No network at all: nothing can be sent, each reason is named, the exit is 1 and standard
# output holds no result.
status=0
unshare -n -- "$scanner" --json --timeout 1 >"$work/none.json" 2>"$work/none.err" || status=$?
check "no network: exit 1" [ "$status" -eq 1 ]
check "no network: the broadcast search is unreachable" grep -q \
    "^lumisca-scan: the broadcast search (UDP port 67) sent nothing: the network is unreachable" \
    "$work/none.err"
check "no network: no local address" grep -q \
    "^lumisca-scan: the SSDP searches from the local addresses are off: this machine has no IPv4 address" \
    "$work/none.err"
check "no network: the verdict" grep -q "^lumisca-scan: no search could be sent" "$work/none.err"
check "no network: no result" [ ! -s "$work/none.json" ]

cat "$work/held.err" "$work/none.err"
[ "$failures" -eq 0 ]
