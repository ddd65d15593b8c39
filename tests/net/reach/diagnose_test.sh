#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan --diagnose inside the program host of a test LAN:
#   testlan run --devices 1 -- diagnose_test.sh SCANNER SIMULATOR
# With nothing in the way it says so; beside another program on port 1900 it names it; with
# nftables rules (in this host only) that drop the answers (the rulesets of rulesets/ among
# them: jumps, sets, negations, verdict maps, a rule it cannot judge), with an interface
# without an address, and with port 67 taken, it names each and its fix, and its verdict gives
# the cause. Names and comments with terminal controls are shown escaped.
set -euo pipefail

scanner=$1
simulator=$2
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_test_lan
command -v nft >/dev/null || { echo "nftables (nft) is missing" >&2; exit 1; }
device=${TESTLAN_DEVICE_ADDRS_1%% *}

# The rules and the interface below, should the test end before it removes them.
undo_host_changes() {
    nft delete table inet lumiscatest || true
    nft delete table ip lumiscatest || true
    ip link del ghost0 || true
    ip link del 'z;id>x' || true
    ip link del "$(printf 'e\033[2J')" || true
}
make_work_dir diagnose-net undo_host_changes

diagnose() { # NAME: the report in $work/NAME.txt
    "$scanner" --diagnose --timeout 1 >"$work/$1.txt" 2>/dev/null
    echo "--- $1"
    cat "$work/$1.txt"
}

simulator_up dev1 "$work/ready" --device "address=$device id=d1 host=nas vendor=KAVEM product=P1" \
    --duration 60

diagnose clean
check "clean: every search set up and sent" [ "$(grep -c 'socket set up, sent' "$work/clean.txt")" -eq 3 ]
check "clean: the broadcast answer counted on lan0" \
    grep -q '^    broadcast, port 67: sent 1, received 1, accepted 1, rejected 0$' "$work/clean.txt"
check "clean: no problem" bash -c "! grep -q PROBLEM '$work/clean.txt'"
check "clean: verdict" grep -qx 'Verdict: 1 device answered and nothing on this host stands in the way of the searches.' "$work/clean.txt"

# Beside gssdp-discover, which holds port 1900 on this host's address: it is named with its
# address, and the group search still hears the device's answer on a port of its own.
command -v gssdp-discover >/dev/null || { echo "gssdp-discover (gupnp-tools) is missing" >&2; exit 1; }
gssdp-discover --interface lan0 --timeout 30 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -n "$(ss -Hunl "src ${TESTLAN_PROGRAM_ADDRS%% *}:1900")" ] && break; sleep 0.05; done
diagnose beside
check "beside: the peer and its address named" grep -qE \
    "^  ok      Other programs hold UDP port 1900 \(gssdp-discover \(process [0-9]+\) on ${TESTLAN_PROGRAM_ADDRS%% *}\): they take the answers to searches sent from that port, none of Lumisca's" \
    "$work/beside.txt"
check "beside: the group search heard the device" \
    grep -qE '^    group, port 1900 \(searching from port [0-9]+\): sent 1, received [0-9]+, accepted 1,' "$work/beside.txt"
check "beside: verdict" grep -qx 'Verdict: 1 device answered and nothing on this host stands in the way of the searches.' "$work/beside.txt"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true
check "clean: no other program on port 1900" \
    grep -qx '  ok      No other program holds UDP port 1900 of this host.' "$work/clean.txt"

# The answers dropped by the packet filter (the remembered device's direct answers too), also
# on the free ports that the group search sends from.
read -r first_free last_free </proc/sys/net/ipv4/ip_local_port_range
nft add table inet lumiscatest
nft add chain inet lumiscatest input '{ type filter hook input priority 0; policy accept; }'
nft add rule inet lumiscatest input udp dport "{ 67, 1900, 1530-1600, $first_free-$last_free }" drop
diagnose filtered
check "filtered: nothing received" bash -c "! grep -qE 'received [1-9]' '$work/filtered.txt'"
check "filtered: the rule is named" \
    grep -q 'PROBLEM The packet filter drops UDP to port 67, 1530, 1900 (nftables inet lumiscatest input: udp dport' "$work/filtered.txt"
check "filtered: with its fix" grep -q 'fix: let the answers in, e.g. sudo nft insert rule inet lumiscatest input udp dport { 67, 1530, 1900 } accept' "$work/filtered.txt"
check "filtered: the group search's free port, by its range" grep -q \
    "PROBLEM The packet filter drops the answers to the group search, which come to a free port ($first_free-$last_free) (nftables inet lumiscatest input: udp dport" "$work/filtered.txt"
check "filtered: with the range's fix" grep -q \
    "fix: let the answers in, e.g. sudo nft insert rule inet lumiscatest input udp dport $first_free-$last_free accept" "$work/filtered.txt"
check "filtered: verdict" grep -q '^Verdict: no device answered, most likely because the packet filter drops UDP to port 67, 1530, 1900' "$work/filtered.txt"
nft delete table inet lumiscatest

# Each ruleset of rulesets/ in turn: the report holds every line of its .expected file.
for ruleset in "$(dirname "${BASH_SOURCE[0]}")"/rulesets/*.nft; do
    name=$(basename "$ruleset" .nft)
    nft -f "$ruleset"
    diagnose "ruleset-$name"
    while IFS= read -r line; do
        check "$name: $line" grep -qxF -- "$line" "$work/ruleset-$name.txt"
    done <"${ruleset%.nft}.expected"
    nft delete table "$(awk 'NR == 1 { print $2, $3 }' "$ruleset")"
done

# A rule's comment with terminal controls: shown escaped, never raw.
printf 'table inet lumiscatest {\n chain input {\n  type filter hook input priority 0;\n  udp dport 67 drop comment "\033]0;x\a\033[31m"\n }\n}\n' | nft -f -
diagnose comment
check "comment: no control byte reaches the terminal" bash -c "! LC_ALL=C grep -qP '[\\x00-\\x09\\x0b-\\x1f\\x7f]' '$work/comment.txt'"
check "comment: escaped" grep -qF 'udp dport 67 drop comment "\x1b]0;x\x07\x1b[31m")' "$work/comment.txt"
nft delete table inet lumiscatest

# An interface that is up without an IPv4 address.
ip link add ghost0 type veth peer name ghost1
ip link set ghost1 up
ip link set ghost0 up
diagnose addressless
check "addressless: listed" grep -q '^  ghost0: up, without an IPv4 address$' "$work/addressless.txt"
check "addressless: named with its fix" grep -q 'PROBLEM ghost0 is up but has no IPv4 address' "$work/addressless.txt"
check "addressless: verdict names it" grep -q '^Verdict: 1 device answered; others may be kept silent because ghost' "$work/addressless.txt"
ip link del ghost0

# Interface names with a shell's and a terminal's special characters: escaped where shown,
# quoted in the commands suggested.
ip link add 'z;id>x' type veth peer name ghost1
ip link add "$(printf 'e\033[2J')" type veth peer name ghost2
for link in 'z;id>x' "$(printf 'e\033[2J')" ghost1 ghost2; do ip link set "$link" up; done
diagnose names
check "names: no control byte reaches the terminal" bash -c "! LC_ALL=C grep -qP '[\\x00-\\x09\\x0b-\\x1f\\x7f]' '$work/names.txt'"
check "names: the name escaped" grep -qxF '  e\x1b[2J: up, without an IPv4 address' "$work/names.txt"
check "names: quoted in the fix" grep -qF "sudo ip addr add ADDRESS/PREFIX dev 'z;id>x')" "$work/names.txt"
check "names: a control in the fix as a shell escape" grep -qF "sudo ip addr add ADDRESS/PREFIX dev \$'e\x1b[2J')" "$work/names.txt"
ip link del 'z;id>x'
ip link del "$(printf 'e\033[2J')"

# Port 67 held by another program.
python3 -c 'import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("0.0.0.0", 67)); time.sleep(60)' &
pids+=($!)
for _ in $(seq 100); do [ -n "$(ss -Hunl 'sport = :67')" ] && break; sleep 0.05; done
diagnose taken
check "taken: the broadcast search has no socket" \
    grep -q '^  broadcast, port 67: socket not set up (Address already in use)$' "$work/taken.txt"
check "taken: with its holder, the cause and the fix" \
    grep -q "^  off: .*port 67 is held by python3 (process ${pids[-1]}), which does not share it.*ss -ulpn" \
    "$work/taken.txt"
check "taken: verdict names it" \
    grep -q '^Verdict: 1 device answered; others may be kept silent because the search broadcast, port 67 has no socket (Address already in use).$' "$work/taken.txt"

[ "$failures" -eq 0 ]
