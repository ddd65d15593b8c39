#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan beside a DHCP server on port 67 of the same host, as on a laptop that shares its
# connection or runs virtual machines. In the program host of a test LAN:
#   testlan run -- dhcp_beside_test.sh SCANNER SIMULATOR
# Servers: ISC dhcpd and dnsmasq --bind-interfaces, which share the port, and dnsmasq on every
# address, which does not; each started before and after the scanner (its --watch holds the
# port). Then one device reply by unicast to this host and one to the network's broadcast
# address: which of them the scanner hears, whether the server still holds the port, and
# whether a DHCP client on the LAN still gets dhcpd's offer.
set -euo pipefail

scanner=$1 simulator=$2
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_test_lan
if ! command -v dnsmasq >/dev/null || ! command -v dhcpd >/dev/null; then
    echo "dnsmasq (dnsmasq-base) and dhcpd (isc-dhcp-server) are needed" >&2
    exit 1
fi
device=${TESTLAN_DEVICE_ADDRS_1%% *}
program=${TESTLAN_PROGRAM_ADDRS%% *}
unset LUMISCA_LOG

make_work_dir dhcp-beside
cat >"$work/dhcpd.conf" <<'CONF'
default-lease-time 3600;
subnet 198.18.0.0 netmask 255.255.0.0 { range 198.18.200.10 198.18.200.50; }
CONF

holds_67() { # PROGRAM: its socket is on port 67
    grep -q "\"$1\"" <(ss -Hulpn 'sport = :67')
}

# start_server KIND: in the background, its pid last in $pids; true once it holds port 67,
# false when it ended instead.
start_server() {
    local options
    read -r -a options <<<"${1#dnsmasq}"
    case $1 in
        dhcpd) : >"$work/dhcpd.leases"
               exec dhcpd -f -4 -q -cf "$work/dhcpd.conf" -lf "$work/dhcpd.leases" \
                   -pf "$work/dhcpd.pid" lan0 ;;
        dnsmasq*) exec dnsmasq --no-daemon --port=0 --conf-file=/dev/null --interface=lan0 \
                      "${options[@]}" --dhcp-range=198.18.200.10,198.18.200.50,255.255.0.0,1h \
                      --dhcp-leasefile="$work/dnsmasq.leases" --pid-file="$work/dnsmasq.pid" ;;
    esac >"$work/server.log" 2>&1 &
    pids+=($!)
    local name=${1%% *}
    for _ in $(seq 100); do
        holds_67 "$name" && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# start_scanner CASE: lumisca-scan --watch, its log in $work/CASE.log; true once its broadcast
# worker is set up or has said why not.
start_scanner() {
    LUMISCA_LOG="$work/$1.log" "$scanner" --watch >/dev/null 2>"$work/$1.err" &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q "SendThread 67 : Begin Search Device Work Thread\|^lumisca-scan: the broadcast" \
            "$work/$1.log" "$work/$1.err" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

reply() { # ID DESTINATION: a device's broadcast reply (148 bytes) to DESTINATION:67, from dev1
    "$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" dev1 -- python3 -c '
import socket, sys
reply = bytearray(148)
reply[0:2] = b"\x0c\x01"
text = b"id=" + sys.argv[1].encode() + b"&host=nas&vendor=KAVEM&product=P1"
reply[20:20 + len(text)] = text
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.bind((sys.argv[3], 68))
s.sendto(bytes(reply), (sys.argv[2], 67))' "$1" "$2" "$device"
}
# dhcp_offer: a DHCP client on device host 1 broadcasts a DISCOVER and gets an OFFER within 3 s.
dhcp_offer() {
    "$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" dev1 -- python3 -c '
import os, socket, struct, sys, time
xid = os.urandom(4)
discover = (bytes([1, 1, 6, 0]) + xid + struct.pack("!HH", 0, 0x8000) + bytes(16) +
            bytes.fromhex(open("/sys/class/net/lan0/address").read().strip().replace(":", "")) +
            bytes(10 + 64 + 128) +
            bytes.fromhex("63825363") + bytes([53, 1, 1, 255]))
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.bind(("0.0.0.0", 68))
s.sendto(discover, ("255.255.255.255", 67))
end = time.monotonic() + 3
while time.monotonic() < end:
    s.settimeout(max(0.01, end - time.monotonic()))
    try:
        reply = s.recv(1500)
    except socket.timeout:
        break
    # An OFFER (option 53 = 2) to this transaction.
    if len(reply) > 240 and reply[0] == 2 and reply[4:8] == xid and bytes([53, 1, 2]) in reply[240:]:
        sys.exit(0)
sys.exit(1)'
}
heard() { # CASE ID
    grep -q "Handle 67 : Search 67 Thread Find Device ID : $2, " "$work/$1.log"
}

# one_case NAME SERVER ORDER EXPECT: EXPECT is refused (the one started second does not get the
# port), or both hold it, and broadcast replies reach the scanner, and a unicast reply reaches
# the socket that the system prefers: the one bound to the interface, else the one bound last
# (EXPECT unicast: the scanner's, broadcast-only: the server's).
one_case() {
    local case="$1-$3" server=$2 order=$3 expect=$4 name
    name=${server%% *}
    # Whether the server got the port is checked below, case by case.
    local scanner_up=0
    if [ "$order" = server-first ]; then
        start_server "$server" || true
        start_scanner "$case" && scanner_up=1
    else
        start_scanner "$case" && scanner_up=1
        start_server "$server" || true
    fi
    check "$case: the scanner runs" [ "$scanner_up" -eq 1 ]
    cases=$((cases + 1))
    local unicast_id="$cases-unicast" broadcast_id="$cases-broadcast"
    reply "$unicast_id" "$program"
    reply "$broadcast_id" 198.18.255.255
    sleep 0.3
    if [ "$expect" != refused ]; then
        check "$case: the server holds port 67 too" holds_67 "$name"
        check "$case: the scanner holds port 67" holds_67 lumisca-scan
        check "$case: the scanner says nothing" bash -c "! grep -q '^lumisca-scan: ' '$work/$case.err'"
        # (dnsmasq's offer to a client that already has an address does not reach it on this
        # LAN even without the scanner, so only dhcpd's is checked.)
        if [ "$name" = dhcpd ]; then
            check "$case: a DHCP client still gets the server's offer" dhcp_offer
        fi
        check "$case: a broadcast reply reaches the scanner" heard "$case" "$broadcast_id"
        if [ "$expect" = unicast ]; then
            check "$case: a unicast reply reaches the scanner" heard "$case" "$unicast_id"
        else
            check "$case: a unicast reply goes to the server" \
                bash -c "! grep -q 'Find Device ID : $unicast_id, ' '$work/$case.log'"
        fi
    elif [ "$order" = server-first ]; then
        check "$case: the server holds port 67" holds_67 "$name"
        check "$case: the line names the server and that it does not share" grep -qE \
            "^lumisca-scan: the broadcast search \(UDP port 67\) is off: port 67 is held by $name \(process [0-9]+\), which does not share it" \
            "$work/$case.err"
    else
        check "$case: the scanner keeps port 67" heard "$case" "$unicast_id"
        check "$case: the server could not bind it" grep -q "Address already in use" "$work/server.log"
    fi
    stop_processes
}

cases=0
one_case dhcpd dhcpd server-first unicast
one_case dhcpd dhcpd lumisca-first broadcast-only
one_case dnsmasq-bound "dnsmasq --bind-interfaces" server-first broadcast-only
one_case dnsmasq-bound "dnsmasq --bind-interfaces" lumisca-first broadcast-only
one_case dnsmasq dnsmasq server-first refused
one_case dnsmasq dnsmasq lumisca-first refused

[ "$failures" -eq 0 ]
