#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan says on standard error, without the log, why a search is off and how to fix
# it, and exits 1 only when no search at all went out. In the program host of a test LAN:
#   testlan run --devices 1 -- scan_problems_test.sh SCANNER SIMULATOR
# Cases: port 1900 held by a program that does not share it, a host without any network (a
# namespace of its own inside the program host, so that nothing can leave it), one where only
# the direct asking goes out, a result written to a full device, a scan ended by Ctrl+C, and
# --verbose. Port 67 without its helper's privilege: tests/net/fault/port67_helper_test.sh.
set -euo pipefail

scanner=$1
simulator=$2
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_test_lan
device=${TESTLAN_DEVICE_ADDRS_1%% *}
unset LUMISCA_LOG

make_work_dir scan-problems

# The scanner's lines on standard error, and their count.
lines() { grep -c '^lumisca-scan: ' "$1" || true; }

simulator_up dev1 "$work/ready" --duration 60 --device "address=$device id=p-1 vendor=KAVEM"

# Port 1900 held by a program that does not share it: no announcement is heard, but the group
# search goes from a port of its own.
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
    "lumisca-scan: the announcements on the group 239.143.255.250 (UDP port 1900) are not heard: port 1900 is held by python3 (process ${pids[-1]}), which does not share it; see: ss -ulpn 'sport = :1900'; its search still goes out and finds the devices that answer" \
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

# Only the direct asking goes out (a namespace with loopback alone, the device on 127.0.0.1):
# that is a search, and its answer is listed.
status=0
# shellcheck disable=SC2016 # the inner shell's own arguments
unshare -n -- bash -c 'ip link set lo up
"$1" --duration 10 --ready "$3/lo-ready" --device "address=127.0.0.1 id=lo-1 host=lo-nas vendor=KAVEM" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -e "$3/lo-ready" ] && break; sleep 0.05; done
simulated=$!
status=0
"$2" --address 127.0.0.1 --timeout 1 || status=$?
kill "$simulated"
exit "$status"' - "$simulator" "$scanner" "$work" \
    >"$work/asked.txt" 2>"$work/asked.err" || status=$?
check "asking alone: exit 0" [ "$status" -eq 0 ]
check "asking alone: the device is listed" grep -q "^lo-nas  *127.0.0.1 " "$work/asked.txt"
check "asking alone: no verdict of nothing sent" bash -c "! grep -q 'no search could be sent' '$work/asked.err'"

# A result that cannot be written fails the run, with the reason.
for form in table json help; do
    status=0
    case $form in
        table) "$scanner" --timeout 0.5 ;;
        json) "$scanner" --json --timeout 0.5 ;;
        help) "$scanner" --help ;;
    esac >/dev/full 2>"$work/full-$form.err" || status=$?
    check "full device ($form): exit 1" [ "$status" -eq 1 ]
    check "full device ($form): the reason" grep -qx \
        "lumisca-scan: the result could not be written: No space left on device" "$work/full-$form.err"
done

# Ctrl+C ends a one-shot scan: what was found is printed, and the exit is 130.
"$scanner" --timeout 60 >"$work/interrupted.txt" 2>/dev/null &
scan=$!
for _ in $(seq 100); do
    [ -n "$(ss -Hunl 'sport = :1900' 2>/dev/null)" ] && break
    sleep 0.05
done
sleep 1
kill -INT "$scan"
status=0
wait "$scan" || status=$?
check "interrupted: exit 130" [ "$status" -eq 130 ]
check "interrupted: what was found is printed" grep -q " $device " "$work/interrupted.txt"

# --verbose (-v): the diagnostic log on standard error, the result alone on standard output.
"$scanner" -v -t 0.5 >"$work/verbose.txt" 2>"$work/verbose.err"
check "verbose: the log on standard error" grep -q "Create Search Device Work Thread" "$work/verbose.err"
check "verbose: the result alone on standard output" bash -c \
    "head -n 1 '$work/verbose.txt' | grep -q '^Host Name' && ! grep -q 'Thread' '$work/verbose.txt'"

cat "$work/held.err" "$work/none.err"
[ "$failures" -eq 0 ]
