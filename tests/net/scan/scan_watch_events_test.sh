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
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_device_addrs 2
cycles=5
make_work_dir scan-events

simulator_up dev1 "$work/ready" --duration 60 \
    --device "address=${dev[0]} id=e-1 host=events-1 vendor=KAVEM" \
    --device "address=${dev[1]} id=e-2 host=events-2 vendor=KAVEM"

"$scanner" --watch >"$work/watch.txt" 2>/dev/null &
watch=$!
pids+=("$watch")
for _ in $(seq 100); do [ "$(grep -c '^added ' "$work/watch.txt")" -ge 2 ] && break; sleep 0.05; done
sleep 0.5  # the search's other answers are in
for _ in $(seq $cycles); do
    kill -HUP "$simulator_pid"   # good-bye
    sleep 0.02
    kill -USR2 "$simulator_pid"  # alive again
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
