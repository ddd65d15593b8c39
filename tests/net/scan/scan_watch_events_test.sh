#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan --watch prints each change as it happens: two devices that say good-bye and are
# back 20 ms later show as removed and added again, every time (a watch that looked at the
# list every 100 ms saw no change at all most times). Two, because a worker drops a message
# that repeats the one before it, and a lone device's good-bye repeats its own announcement.
# In the program host of a test LAN:
#   testlan run --devices 1 --device-addrs 2 -- scan_watch_events_test.sh SCANNER SIMULATOR
set -euo pipefail

scanner=$1
simulator=$2
[ -n "${TESTLAN_NAME:-}" ] || { echo "run me with testlan run" >&2; exit 1; }
read -r -a dev <<<"$TESTLAN_DEVICE_ADDRS_1"
[ ${#dev[@]} -eq 2 ] || { echo "needs --device-addrs 2" >&2; exit 1; }
cycles=5

work=$(mktemp -d /tmp/lumisca-scan-events-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"

"$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" dev1 -- "$simulator" --duration 60 \
    --device "address=${dev[0]} id=e-1 host=events-1 vendor=KAVEM" \
    --device "address=${dev[1]} id=e-2 host=events-2 vendor=KAVEM" --ready "$work/ready" \
    >/dev/null 2>&1 &
simulator=$!
pids+=($simulator)
for _ in $(seq 100); do [ -e "$work/ready" ] && break; sleep 0.05; done
[ -e "$work/ready" ] || { echo "simulator did not start" >&2; exit 1; }

"$scanner" --watch >"$work/watch.txt" 2>/dev/null &
watch=$!
pids+=($watch)
for _ in $(seq 100); do [ "$(grep -c '^added ' "$work/watch.txt")" -ge 2 ] && break; sleep 0.05; done
sleep 0.5  # the search's other answers are in
for _ in $(seq $cycles); do
    kill -HUP "$simulator"   # good-bye
    sleep 0.02
    kill -USR2 "$simulator"  # alive again
    sleep 0.3
done
kill -INT "$watch"
status=0
wait "$watch" || status=$?
check "--watch exits 0" [ "$status" -eq 0 ]
changes=$(sed -n 's/^\(added\|removed\) .*/\1/p' "$work/watch.txt" | tr '\n' ' ')
expected="added added $(for _ in $(seq $cycles); do printf 'removed removed added added '; done)"
check "every good-bye and return shown, in order" [ "$changes" = "$expected" ]

cat "$work/watch.txt"
[ "$failures" -eq 0 ]
