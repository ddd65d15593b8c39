#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan against a LAN of mixed vendors, inside the program host of a test LAN:
#   testlan run --devices 1 --device-addrs 6 -- scan_lan_test.sh SCANNER SIMULATOR
# Only the accepted vendors are listed, whatever their letter case; --json reads back with a
# JSON parser; --watch reports additions and good-byes until interrupted; bad arguments give 2.
set -euo pipefail

scanner=$1
simulator=$2
[ -n "${TESTLAN_NAME:-}" ] || { echo "run me with testlan run" >&2; exit 1; }
read -r -a dev <<<"$TESTLAN_DEVICE_ADDRS_1"
[ ${#dev[@]} -eq 6 ] || { echo "needs --device-addrs 6" >&2; exit 1; }

work=$(mktemp -d /tmp/lumisca-scan-net-XXXXXX)
simulator_pid=""
cleanup() {
    [ -n "$simulator_pid" ] && kill "$simulator_pid" 2>/dev/null && wait "$simulator_pid" || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() { # DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1" >&2; failures=$((failures + 1)); fi
}

cat >"$work/devices" <<DEVICES
address=${dev[0]} id=dev-a host=upper vendor=KAVEM product=P1
address=${dev[1]} id=dev-b host=lower vendor=kavem product=P2
address=${dev[2]} id=dev-c host=speicher-ä vendor=QuEnDa product=P3
address=${dev[3]} id=dev-d host=mixed vendor=orven product=P4
address=${dev[4]} id=dev-e host=other vendor=ACME product=P5
address=${dev[5]} id=dev-f host=longer vendor=KAVEMX product=P6
DEVICES
"$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" dev1 -- "$simulator" --devices "$work/devices" \
    --duration 60 --ready "$work/ready" >"$work/simulator.out" 2>&1 &
simulator_pid=$!
for _ in $(seq 100); do [ -e "$work/ready" ] && break; sleep 0.05; done
[ -e "$work/ready" ] || { echo "simulator did not start" >&2; exit 1; }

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
keys = {"id", "ip", "host", "product", "extra", "os_version", "vendor", "type"}
assert all(set(d) == keys for d in devices), devices
found = {d["ip"]: d for d in devices}
assert sorted(found) == sorted(addresses[:4]), sorted(found)
assert found[addresses[1]]["vendor"] == "kavem"
assert found[addresses[2]]["host"] == "speicher-ä"
assert found[addresses[3]]["vendor"] == "orven" and found[addresses[3]]["id"] == "dev-d"
assert all(d["type"] == 1 for d in devices)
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

# Bad arguments.
for arguments in "--bogus" "--timeout -1" "--timeout abc" "--timeout 3601" "stray" "--timeout"; do
    status=0
    # shellcheck disable=SC2086
    "$scanner" $arguments >/dev/null 2>"$work/usage.txt" || status=$?
    check "'$arguments' exits 2" [ "$status" -eq 2 ]
    check "'$arguments' prints the usage" grep -q "^Usage: lumisca-scan" "$work/usage.txt"
done

cat "$work/scan.txt" "$work/watch.txt"
[ "$failures" -eq 0 ]
