#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan asking addresses directly, inside the program host of a test LAN:
#   testlan run --devices 1 --device-addrs 3 -- scan_reach_test.sh SCANNER SIMULATOR
# The devices answer only what is sent to their own address (as devices on another subnet):
# --address finds the ones named, the next run finds them again through the remembered
# devices, --forget ends that, and a bad --address gives a message and exit 2.
set -euo pipefail

scanner=$1
simulator=$2
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_device_addrs 3
make_work_dir reach-net

listed() { # FILE: the listed addresses, sorted, on one line
    grep -oE '198\.18\.[0-9]+\.[0-9]+' "$1" | sort | tr '\n' ' ' || true
}

for i in 0 1 2; do
    echo "address=${dev[$i]} id=far-$i host=far-$i vendor=KAVEM product=P1"
done >"$work/devices"
simulator_up dev1 "$work/ready" --devices "$work/devices" --unicast-only --duration 60

"$scanner" --timeout 1 >"$work/plain.txt" 2>/dev/null
check "the plain search finds none of them" [ "$(listed "$work/plain.txt")" = "" ]

"$scanner" --address "${dev[0]}" --timeout 1 >"$work/one.txt" 2>/dev/null
check "--address ADDRESS finds that device alone" [ "$(listed "$work/one.txt")" = "${dev[0]} " ]

"$scanner" --address "${dev[1]%.*}.0/24" --rate 50000 --timeout 1 >"$work/range.txt" 2>/dev/null
check "--address with a /24 finds all three" \
    [ "$(listed "$work/range.txt")" = "${dev[0]} ${dev[1]} ${dev[2]} " ]

"$scanner" --timeout 1 >"$work/remembered.txt" 2>/dev/null
check "the next plain search asks the remembered devices" \
    [ "$(listed "$work/remembered.txt")" = "${dev[0]} ${dev[1]} ${dev[2]} " ]
check "the file is private" [ "$(stat -c %a "$XDG_CACHE_HOME/lumisca/remembered-devices")" = 600 ]

status=0
"$scanner" --forget 2>"$work/forget.err" || status=$?
check "--forget exits 0" [ "$status" -eq 0 ]
"$scanner" --timeout 1 >"$work/forgotten.txt" 2>/dev/null
check "after --forget nothing is asked" [ "$(listed "$work/forgotten.txt")" = "" ]

for target in "no-such-host.invalid" "198.18.0.0/15" "198.18.1.300" "bad name"; do
    status=0
    "$scanner" --address "$target" --timeout 0 >/dev/null 2>"$work/bad.txt" || status=$?
    check "--address '$target' exits 2" [ "$status" -eq 2 ]
    check "--address '$target' says why" grep -q "invalid --address: '$target'" "$work/bad.txt"
done

cat "$work/range.txt"
[ "$failures" -eq 0 ]
