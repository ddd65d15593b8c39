#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Finding beyond the plain search, measured on test LANs (needs root; nothing leaves the test
# namespaces):
#   reach_bench.sh SCANNER SIMULATOR STOCK_BUFFERS [--smoke]
# 1. Asking a /16 directly: 1000 devices spread over 198.18.0.0/16 that answer only what is
#    sent to their own address; lumisca-scan --address 198.18.0.0/16 at the default pace and
#    at --rate 50000: wall time, the scanner's CPU time, devices lost. The scanner's socket
#    buffers are those of a stock kernel (STOCK_BUFFERS, the preloaded libstock_buffers.so:
#    this machine raises the limits). Goal at the default pace: the wall time within 1.2 times
#    the time its datagrams take at that pace (two an address), plus the wait for answers.
# 2. The query to every network: a program host on 8 networks with 100 devices on each that
#    answer only the broadcast query; one search: devices found of 800.
# Exits 1 when a run produces no figure, 3 when the goal is missed at the full size.
# --smoke: 100 devices on a /20 and 2 networks of 10.
set -euo pipefail

scanner=$(readlink -f "$1")
simulator=$(readlink -f "$2")
shim=$(readlink -f "$3")
smoke=${4:-}
[ -f "$shim" ] || { echo "missing $3 (build first)" >&2; exit 1; }
here=$(dirname "$(readlink -f "$0")")
testlan=$here/../../net/testlan

if [ -z "${TESTLAN_NAME:-}" ]; then
    hosts=10
    [ "$smoke" = --smoke ] && hosts=2
    "$testlan" run --devices "$hosts" -- "$0" "$@" --sweep || exit
    networks=8
    [ "$smoke" = --smoke ] && networks=2
    exec "$testlan" run --networks "$networks" --devices $((2 * networks)) --device-addrs 50 -- \
        "$0" "$@" --networks
fi

# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$here/../../support/checks.sh"
make_work_dir reach-bench

# Simulators with the devices of $work/devicesI on hosts 1..H, once all of them answer.
start_simulators() { # H OPTIONS...
    local i
    for ((i = 1; i <= $1; i++)); do
        start_simulator "dev$i" "$work/ready$i" --devices "$work/devices$i" --duration 600 "${@:2}"
    done
    for ((i = 1; i <= $1; i++)); do wait_ready "$work/ready$i" 10; done
}

# "wall user sys found" of one scanner run.
measure() { # OUTPUT ARGUMENTS...
    local out=$1
    shift
    LD_PRELOAD=$shim /usr/bin/time -f '%e %U %S' -o "$work/time" "$scanner" "$@" >"$out" \
        2>/dev/null
    echo "$(cat "$work/time") $(grep -cE '^\S+ +198\.(18|19)\.' "$out" || true)"
}

sweep() {
    local hosts=$TESTLAN_DEVICES devices=1000 prefix=16 range=198.18.0.0/16
    [ "$smoke" = --smoke ] && devices=100 prefix=20 range=198.18.0.0/20
    local per=$((devices / hosts)) k=0 i j
    for ((i = 1; i <= hosts; i++)); do
        : >"$work/devices$i"
        for ((j = 0; j < per; j++, k++)); do
            # Spread over the range: every 65th address (every 4th in the smoke's /20).
            local step=65
            [ "$smoke" = --smoke ] && step=37
            local n=$((300 + k * step)) third fourth
            third=$((n / 256)) fourth=$((n % 256))
            [ "$fourth" -eq 0 ] && fourth=1
            [ "$fourth" -eq 255 ] && fourth=254
            # x.x.I.10 are the device hosts' own addresses.
            [ "$fourth" -eq 10 ] && fourth=11
            local address=198.18.$third.$fourth
            echo "addr add $address/16 dev lan0" >>"$work/ip$i"
            echo "address=$address id=dev-$k host=nas-$k vendor=KAVEM product=P1" >>"$work/devices$i"
        done
        ip -n "$TESTLAN_NAME-dev$i" -batch "$work/ip$i"
    done
    start_simulators "$hosts" --unicast-only
    echo "Asking $range ($(( (1 << (32 - prefix)) - 2 )) addresses) with $devices devices spread over it:"
    local result wall user sys found addresses=$(((1 << (32 - prefix)) - 2)) goal missed=0
    # The default pace, 2000 datagrams a second, two an address; 2 s of waiting for answers.
    goal=$(awk -v a="$addresses" 'BEGIN { printf "%.1f", 1.2 * 2 * a / 2000 + 2 }')
    for rate in default 50000; do
        local args=(--address "$range" --timeout 2)
        [ "$rate" != default ] && args+=(--rate "$rate")
        result=$(XDG_CACHE_HOME=$work/cache-$rate measure "$work/sweep-$rate.txt" "${args[@]}")
        read -r wall user sys found <<<"$result"
        [ -n "$found" ] || { echo "no figure for rate $rate" >&2; exit 1; }
        printf '  rate %-7s wall %6.1f s (2 s of it the wait for answers), scanner CPU %.2f s (user %.2f, system %.2f), found %d of %d, lost %d\n' \
            "$rate" "$wall" "$(echo "$user + $sys" | bc)" "$user" "$sys" "$found" "$devices" $((devices - found))
        if [ "$rate" = default ]; then
            if awk -v w="$wall" -v g="$goal" 'BEGIN { exit !(w <= g) }'; then
                echo "  goal at the default pace: within $goal s: met"
            else
                echo "  goal at the default pace: within $goal s: MISSED"
                missed=1
            fi
        fi
    done
    # The goal holds at the full size; the smoke's /20 only shows it.
    [ "$smoke" = --smoke ] || [ $missed -eq 0 ] || exit 3
}

networks() {
    local hosts=$TESTLAN_DEVICES per=50 i k
    [ "$smoke" = --smoke ] && per=5
    for ((i = 1; i <= hosts; i++)); do
        read -r -a addresses <<<"$(eval echo "\$TESTLAN_DEVICE_ADDRS_$i")"
        : >"$work/devices$i"
        for ((k = 0; k < per; k++)); do
            echo "address=${addresses[$k]} id=h$i-$k host=nas-$i-$k vendor=KAVEM product=P1" >>"$work/devices$i"
        done
    done
    start_simulators "$hosts" --answer broadcast
    local total=$((hosts * per)) nets
    nets=$(ip -br -4 addr | grep -c '^lan')
    local wall user sys found
    read -r wall user sys found <<<"$(XDG_CACHE_HOME=$work/cache measure "$work/networks.txt" --timeout 2)"
    [ -n "$found" ] || { echo "no figure" >&2; exit 1; }
    echo "One search on a host with $nets networks, $((total / nets)) devices on each (broadcast answers only):"
    printf '  found %d of %d, lost %d; wall %.1f s (2 s wait), scanner CPU %.2f s\n' "$found" "$total" \
        $((total - found)) "$wall" "$(echo "$user + $sys" | bc)"
}

case "${!#}" in
    --sweep) sweep ;;
    --networks) networks ;;
esac
