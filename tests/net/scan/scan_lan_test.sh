#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan against a LAN of mixed vendors, inside the program host of a test LAN:
#   testlan run --devices 1 --device-addrs 6 -- scan_lan_test.sh SCANNER SIMULATOR
# Only the accepted vendors are listed, whatever their letter case; --json reads back with a
# JSON parser, with the versions of the SSDP replies whichever reply came last; --watch reports
# additions and good-byes until interrupted, also as NDJSON; --by-device lists one identity's
# addresses together; bad arguments give 2.
set -euo pipefail

scanner=$1
simulator=$2
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_device_addrs 6
make_work_dir scan-net

cat >"$work/devices" <<DEVICES
address=${dev[0]} id=dev-a host=upper vendor=KAVEM product=P1
address=${dev[1]} id=dev-b host=lower vendor=kavem product=P2
address=${dev[2]} id=dev-c host=speicher-ä vendor=QuEnDa product=P3
address=${dev[3]} id=dev-d host=mixed vendor=orven product=P4
address=${dev[4]} id=dev-e host=other vendor=ACME product=P5
address=${dev[5]} id=dev-f host=longer vendor=KAVEMX product=P6
DEVICES
simulator_up dev1 "$work/ready" --devices "$work/devices" --duration 60

# JSON, with the diagnostic log on: its echo must stay off standard output.
status=0
LUMISCA_LOG="$work/scan.log" "$scanner" --json --timeout 1.5 >"$work/scan.json" \
    2>"$work/scan.err" || status=$?
check "--json exits 0" [ "$status" -eq 0 ]
check "json.tool reads the output" python3 -m json.tool "$work/scan.json" /dev/null
check "the log was written" grep -q "SendMessage : pdhcp is NULL" "$work/scan.log"
check "accepted vendors only, in any letter case" python3 - "$work/scan.json" "${dev[@]}" <<'PY'
import json, sys
devices = json.load(open(sys.argv[1], encoding="utf-8"))
addresses = sys.argv[2:]
keys = {"id", "ip", "addresses", "host", "product", "extra", "os_version", "vendor", "type",
        "sources", "interface", "first_seen", "last_seen"}
assert all(set(d) == keys for d in devices), devices
found = {d["ip"]: d for d in devices}
assert sorted(found) == sorted(addresses[:4]), sorted(found)
assert found[addresses[1]]["vendor"] == "kavem"
assert found[addresses[2]]["host"] == "speicher-ä"
assert found[addresses[3]]["vendor"] == "orven" and found[addresses[3]]["id"] == "dev-d"
assert all(d["type"] == 1 for d in devices)
assert all(d["addresses"] == [d["ip"]] and d["interface"] == "lan0" for d in devices), devices
# Each device answers the broadcast query (no versions) and the SSDP searches (versions): the
# broadcast reply must not blank what the SSDP reply gave, whichever came last.
assert all(d["os_version"] != "" for d in devices), devices
# Heard by all three searches; the per-address one on the program's address.
import os
program = os.environ["TESTLAN_PROGRAM_ADDRS"].split()[0]
expected = [{"search": "broadcast", "local_address": ""}, {"search": "group", "local_address": ""},
            {"search": "interface", "local_address": program}]
assert all(d["sources"] == expected for d in devices), devices

from datetime import datetime
for d in devices:
    first, last = (datetime.fromisoformat(d[k]) for k in ("first_seen", "last_seen"))
    assert first.tzinfo is not None and first <= last, d
PY

# The table: header and one row per accepted device.
status=0
"$scanner" --timeout 1 >"$work/scan.txt" 2>/dev/null || status=$?
check "table exits 0" [ "$status" -eq 0 ]
check "table header" grep -qE '^Host Name +IP Address +Device Type +Vendor +Id$' "$work/scan.txt"
check "table rows" [ "$(grep -cE "^(upper|lower|speicher-ä|mixed) +198\.18\." "$work/scan.txt")" -eq 4 ]
check "no refused vendor in the table" bash -c "! grep -qE 'ACME|KAVEMX' '$work/scan.txt'"

# --watch: the answers are added; the devices' good-byes remove them; SIGINT ends the watch.
"$scanner" --watch >"$work/watch.txt" 2>/dev/null &
watch_pid=$!
for _ in $(seq 100); do [ "$(grep -c '^added ' "$work/watch.txt")" -ge 4 ] && break; sleep 0.05; done
# The devices that the earlier runs remembered are asked directly too: let those answers come
# in before the good-byes, or one of them would list its device again.
sleep 0.3
kill -HUP "$simulator_pid"
for _ in $(seq 100); do [ "$(grep -c '^removed ' "$work/watch.txt")" -ge 4 ] && break; sleep 0.05; done
kill -INT "$watch_pid"
status=0
wait "$watch_pid" || status=$?
check "--watch exits 0 after SIGINT" [ "$status" -eq 0 ]
check "four additions" [ "$(grep -c '^added ' "$work/watch.txt")" -eq 4 ]
check "four removals" [ "$(grep -c '^removed ' "$work/watch.txt")" -eq 4 ]
check "final table is empty" [ "$(sed -n '/^Host Name/,$p' "$work/watch.txt" | wc -l)" -eq 1 ]

# Two addresses of one identity: --by-device lists them as one device; --watch --json gives one
# JSON object per line for each change and no closing document.
stop_processes
cat >"$work/devices" <<DEVICES
address=${dev[0]} id=dev-two host=twice vendor=KAVEM product=P1
address=${dev[1]} id=dev-two host=twice vendor=KAVEM product=P1
DEVICES
simulator_up dev1 "$work/ready" --devices "$work/devices" --duration 60
"$scanner" --by-device --json --timeout 1 >"$work/by-device.json" 2>/dev/null
check "--by-device: one device with both addresses" python3 - "$work/by-device.json" "${dev[0]}" "${dev[1]}" <<'PY'
import json, sys
devices = json.load(open(sys.argv[1], encoding="utf-8"))
assert len(devices) == 1 and devices[0]["id"] == "dev-two", devices
assert sorted(devices[0]["addresses"]) == sorted(sys.argv[2:]), devices
PY
"$scanner" --by-device --timeout 1 >"$work/by-device.txt" 2>/dev/null
check "--by-device table: one row" [ "$(grep -c '^twice ' "$work/by-device.txt")" -eq 1 ]
"$scanner" --watch --json >"$work/watch.ndjson" 2>/dev/null &
watch_pid=$!
for _ in $(seq 100); do [ "$(grep -c '"event":"added"' "$work/watch.ndjson")" -ge 2 ] && break; sleep 0.05; done
# Late answers to the search (the remembered devices are asked after it) must not follow the
# good-byes.
sleep 0.5
kill -HUP "$simulator_pid"
for _ in $(seq 100); do [ "$(grep -c '"event":"removed"' "$work/watch.ndjson")" -ge 2 ] && break; sleep 0.05; done
kill -INT "$watch_pid"
status=0
wait "$watch_pid" || status=$?
check "--watch --json exits 0 after SIGINT" [ "$status" -eq 0 ]
check "--watch --json: one change per line" python3 - "$work/watch.ndjson" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert all(set(e) == {"event", "time", "device"} for e in events), events
# An update may come between (the versions of a later SSDP reply), never after the removals.
changes = [e["event"] for e in events if e["event"] != "updated"]
assert changes == ["added"] * 2 + ["removed"] * 2, events
assert "updated" not in [e["event"] for e in events][-2:], events
assert all(e["device"]["host"] == "twice" for e in events), events
PY

# Bad arguments.
for arguments in "--bogus" "--timeout -1" "--timeout abc" "--timeout 3601" "stray" "--timeout"; do
    status=0
    # shellcheck disable=SC2086
    "$scanner" $arguments >/dev/null 2>"$work/usage.txt" || status=$?
    check "'$arguments' exits 2" [ "$status" -eq 2 ]
    check "'$arguments' prints the usage" grep -q "^Usage: lumisca-scan" "$work/usage.txt"
done

cat "$work/scan.txt" "$work/watch.txt" "$work/by-device.txt" "$work/watch.ndjson"
[ "$failures" -eq 0 ]
