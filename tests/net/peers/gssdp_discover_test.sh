#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The simulated devices as an SSDP peer tool sees them, inside a test LAN:
#   testlan run --devices 2 -- gssdp_discover_test.sh SIMULATOR
# gssdp-discover (GUPnP's tools) searches the standard group for every root device, for
# everything, and for the devices' type: each simulated device is listed with the USN of each
# target it was asked for, so that the test LAN holds peers as a real one does.
set -euo pipefail

simulator=$1
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_test_lan
command -v gssdp-discover >/dev/null || { echo "gssdp-discover (gupnp-tools) is missing" >&2; exit 1; }
make_work_dir gssdp-discover

device_address() { # HOST: the first address of device host HOST
    local addresses=TESTLAN_DEVICE_ADDRS_$1
    echo "${!addresses%% *}"
}
ids=()
for i in 1 2; do
    ids+=("peer-$i")
    start_simulator "dev$i" "$work/ready$i" --duration 60 --group 239.255.255.250 \
        --device "address=$(device_address $i) id=peer-$i host=nas$i vendor=KAVEM product=P$i"
done
for i in 1 2; do wait_ready "$work/ready$i"; done

discover() { # TARGET: the USNs that gssdp-discover lists, sorted, one per line
    timeout 20 gssdp-discover --interface lan0 --timeout 2 ${1:+--target "$1"} |
        sed -n 's/^ *USN: *//p' | sort -u
}
expected() { # SUFFIX...: uuid:ID::SUFFIX of every device, sorted
    local id suffix
    for id in "${ids[@]}"; do
        for suffix in "$@"; do echo "uuid:$id::$suffix"; done
    done | sort
}

type=urn:schemas-upnp-org:device:HomeNasDevice:1
for case in "upnp:rootdevice|upnp:rootdevice" "|upnp:rootdevice $type" "$type|$type"; do
    IFS='|' read -r target suffixes <<<"$case"
    # shellcheck disable=SC2086  # the suffixes are words
    want=$(expected $suffixes)
    got=$(discover "$target")
    check "${target:-ssdp:all}: every device with the USN of each target" [ "$got" = "$want" ]
    [ "$got" = "$want" ] || printf 'listed:\n%s\nexpected:\n%s\n' "$got" "$want" >&2
done
[ "$failures" -eq 0 ]
