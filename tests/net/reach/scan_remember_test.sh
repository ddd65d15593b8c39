#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What lumisca-scan remembers, against a hostile host, inside the program host of a test LAN:
#   testlan run --devices 2 --device-addrs 2 -- scan_remember_test.sh SCANNER SIMULATOR
# A real device answers from device host 1, the hostile host announces made-up devices from
# device host 2. Only devices that answered for their own address are remembered, each with its
# network, and asked again only on that network; a running scanner (as a window would) and
# --forget or a second run do not undo each other.
set -euo pipefail

scanner=$1
simulator=$2
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_device_addrs 2
read -r -a hostile <<<"$TESTLAN_DEVICE_ADDRS_2"
read -r -a program <<<"$TESTLAN_PROGRAM_ADDRS"
make_work_dir remember-net
file="$XDG_CACHE_HOME/lumisca/remembered-devices"

remembered() { # the remembered addresses, sorted, on one line
    [ -e "$file" ] || return 0
    grep -oE '^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+' "$file" | sort | tr '\n' ' ' || true
}
listed() { # FILE: the listed addresses, sorted, on one line
    grep -oE '198\.1[89]\.[0-9]+\.[0-9]+' "$1" | sort -u | tr '\n' ' ' || true
}

# start_watch NAME ADDRESS: lumisca-scan --watch in the background ($watch, log NAME.log), as a
# window runs, until it lists ADDRESS.
start_watch() {
    LUMISCA_LOG="$work/$1.log" "$scanner" --watch >"$work/$1.txt" 2>/dev/null &
    watch=$!
    pids+=("$watch")
    for _ in $(seq 100); do
        grep -qE "^added +$2 " "$work/$1.txt" && return 0
        sleep 0.05
    done
    fail "--watch did not list $2"
}
end_watch() {
    kill -INT "$watch"
    wait "$watch" || fail "--watch did not exit 0"
}
# hostile_sends KIND DEVICE...: one announcement of KIND from the hostile host to the group,
# which this host hears on port 1900.
hostile_sends() {
    "$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" dev2 -- "$simulator" --device "address=${hostile[0]} $2" \
        --send "$1" --to 239.143.255.250:1900 --duration 0 >/dev/null
}

simulator_up dev1 "$work/ready" --device "address=${dev[0]} id=real-1 host=real vendor=KAVEM" \
    --duration 120

# Announcements naming this host, a network's own and broadcast address, an address off the
# networks, a neighbour, and 300 made-up devices in turn (alive, then good-bye).
start_watch hostile "${dev[0]}"
for named in "${program[0]}" 198.18.0.0 198.18.255.255 198.19.200.7 198.18.2.77; do
    hostile_sends alive "id=named-$named host=named vendor=KAVEM location=$named"
done
"$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" dev2 -- "$simulator" --duration 0 \
    --device "address=${hostile[0]} id=cycled host=cycled vendor=KAVEM location=198.18.3.1" \
    --cycle 300 --to 239.143.255.250:1900 >/dev/null
for _ in $(seq 100); do
    [ "$(grep -c 'Thread Find Device ID : cycled-' "$work/hostile.log")" -ge 600 ] && break
    sleep 0.05
done
end_watch
check "only the devices that answered for their own address are remembered" \
    [ "$(remembered)" = "${dev[0]} ${hostile[0]} " ]
check "each with its network" grep -qE "^${dev[0]}	198\.18\.0\.0/16	real-1	" "$file"
check "the file is private" [ "$(stat -c %a "$file")" = 600 ]

# --forget while a scanner runs: its end does not bring the forgotten devices back.
start_watch forgotten "${dev[0]}"
"$scanner" --forget 2>/dev/null
end_watch
check "a running scan does not undo --forget" [ "$(remembered)" = "" ]

# A second run while one runs: both runs' devices are kept.
start_simulator dev1 "$work/ready-far" --unicast-only --duration 120 \
    --device "address=${dev[1]} id=far-1 host=far vendor=KAVEM"
wait_ready "$work/ready-far"
start_watch merged "${dev[0]}"
"$scanner" --address "${dev[1]}" --timeout 1 >"$work/named.txt" 2>/dev/null
check "--address finds the device that answers only its own address" \
    grep -qE "${dev[1]//./\\.} " "$work/named.txt"
end_watch
check "the run that ended last kept what the other one wrote" \
    [ "$(remembered)" = "${dev[0]} ${dev[1]} " ]

# A remembered device is asked only on the network it was heard on.
"$scanner" --timeout 1 >"$work/again.txt" 2>/dev/null
check "on its network it is asked" [ "$(listed "$work/again.txt")" = "${dev[0]} ${dev[1]} " ]
sed -i "s|^${dev[1]}	198\.18\.0\.0/16	|${dev[1]}	192.168.1.0/24	|" "$file"
LUMISCA_LOG="$work/elsewhere.log" "$scanner" --timeout 1 >"$work/elsewhere.txt" 2>/dev/null
check "heard on another network it is not asked" \
    [ "$(listed "$work/elsewhere.txt")" = "${dev[0]} " ]
check "not a datagram for it" [ "$(grep -c "To ${dev[1]} " "$work/elsewhere.log" || true)" -eq 0 ]

# A file of the earlier form (no networks) is not read, and is written anew.
printf 'lumisca-remembered-devices 1\n%s\tfar-1\tfar\tP1\tKAVEM\t1\t2\n' "${dev[1]}" >"$file"
chmod 600 "$file"
"$scanner" --timeout 1 >"$work/old.txt" 2>/dev/null
check "the earlier form is not read" [ "$(listed "$work/old.txt")" = "${dev[0]} " ]
check "and is written anew" [ "$(head -n 1 "$file")" = "lumisca-remembered-devices 2" ]

[ "$failures" -eq 0 ]
