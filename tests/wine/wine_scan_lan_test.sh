#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows scanner under Wine beside the Linux scanner, in the program host of a test LAN:
#   testlan run --program-addrs 2 --devices 2 --device-addrs 3 -- \
#       wine_scan_lan_test.sh WINDOWS_SCANNER LINUX_SCANNER SIMULATOR
# with WINE, WINESERVER and WINEPREFIX in the environment. The simulator runs natively in the
# device hosts. Wine opens its sockets inside wineserver, so the server of this prefix runs
# here, in the program host's namespace, and nowhere else while the test runs.
set -euo pipefail

windows_scanner=$1
linux_scanner=$2
simulator=$3
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
need_test_lan
for tool in "$linux_scanner" "$simulator"; do
    [ -x "$tool" ] || { echo "$tool is missing: build the release preset first" >&2; exit 1; }
done
read -r -a program <<<"$TESTLAN_PROGRAM_ADDRS"
read -r -a dev1 <<<"$TESTLAN_DEVICE_ADDRS_1"
read -r -a dev2 <<<"$TESTLAN_DEVICE_ADDRS_2"
((${#program[@]} == 2 && ${#dev1[@]} == 3 && ${#dev2[@]} == 3)) ||
    { echo "needs --program-addrs 2 --devices 2 --device-addrs 3" >&2; exit 1; }

export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# Wine takes its code page from the language: 1252 here, whatever this machine's locale is.
export LC_ALL=C.UTF-8
end_wineserver() { "$WINESERVER" -k >/dev/null 2>&1 || true; }
make_work_dir wine-scan end_wineserver

devices_up() { # HOST DEVICES_FILE
    simulator_up "$1" "$2.ready" --devices "$2" --duration 60
}

# A wineserver of this prefix left in another namespace would open the sockets there.
end_wineserver
"$WINESERVER" -p
run_windows_scanner() {
    "$WINE" "$windows_scanner" "$@"
}
# Devices remembered by earlier runs (in the prefix's %LOCALAPPDATA%) would be asked directly.
run_windows_scanner --forget >/dev/null 2>&1

cat >"$work/dev1" <<DEVICES
address=${dev1[0]} id=dev-a host=upper vendor=KAVEM product=P1
address=${dev1[1]} id=dev-b host=lower vendor=kavem product=P2 extra=E2
address=${dev1[2]} id=dev-c host=refused vendor=ACME product=P3
DEVICES
cat >"$work/dev2" <<DEVICES
address=${dev2[0]} id=dev-d host=mixed vendor=QuEnDa product=P4
address=${dev2[1]} id=dev-e host=other vendor=orven product=P5 firmware=9.1
address=${dev2[2]} id=dev-f host=longer vendor=KAVEMX product=P6
DEVICES
devices_up dev1 "$work/dev1"
devices_up dev2 "$work/dev2"

status=0
LUMISCA_LOG="$work/windows.log" run_windows_scanner --json --timeout 1.5 \
    >"$work/windows.json" 2>"$work/windows.err" || status=$?
check "Windows scanner exits 0" [ "$status" -eq 0 ]
status=0
LUMISCA_LOG="$work/linux.log" "$linux_scanner" --json --timeout 1.5 \
    >"$work/linux.json" 2>"$work/linux.err" || status=$?
check "Linux scanner exits 0" [ "$status" -eq 0 ]

accepted=("${dev1[0]}" "${dev1[1]}" "${dev2[0]}" "${dev2[1]}")
check "the Windows scanner lists the four accepted devices" python3 - "$work/windows.json" \
    "${accepted[@]}" <<'PY'
import json, sys
devices = json.load(open(sys.argv[1], encoding="utf-8"))
assert sorted(d["ip"] for d in devices) == sorted(sys.argv[2:]), devices
PY
# The order is the order the answers arrived in, which differs from run to run; the times
# differ too, and the interface carries each system's own name for it.
check "the same JSON as the Linux scanner (by device, times and interface names aside)" \
    python3 - "$work/windows.json" "$work/linux.json" <<'PY'
import json, sys
def devices(path):
    listed = json.load(open(path, encoding="utf-8"))
    assert all(d["first_seen"] and d["last_seen"] and d["interface"] for d in listed), listed
    ignored = {"first_seen", "last_seen", "interface"}
    return sorted(({k: v for k, v in d.items() if k not in ignored} for d in listed),
                  key=lambda d: d["ip"])
windows, linux = devices(sys.argv[1]), devices(sys.argv[2])
assert windows == linux, (windows, linux)
PY

# Each search's own worker heard every accepted device: the broadcast worker (port 67), the
# SSDP worker's search socket (the free port it names) and the per-address workers (1530 and
# 1550, one per program address).
search_port=$(sed -n 's/^SendThread 1900 : Group Search Socket Port : \([0-9]*\) .*/\1/p' "$work/windows.log" | head -1)
check "the group search has a port of its own" [ -n "$search_port" ]
for port in 67 "${search_port:-none}" 1530 1550; do
    for address in "${accepted[@]}"; do
        check "Windows worker $port heard $address" \
            grep -q "SendThread $port : Recive Socket Protocol IP : $address," "$work/windows.log"
    done
done
check "the per-address workers bound the program's addresses" grep -q \
    "strIP : ${program[1]}, nPort : 1550" "$work/windows.log"

# 8-bit device texts are read in the system code page (1252 under this Wine): byte E4 is ä.
stop_processes
printf 'address=%s id=dev-g host=speicher-\xe4 vendor=KAVEM product=P7\n' "${dev1[0]}" \
    >"$work/codepage"
devices_up dev1 "$work/codepage"
status=0
run_windows_scanner --json --timeout 1 >"$work/codepage.json" 2>/dev/null || status=$?
check "code page run exits 0" [ "$status" -eq 0 ]
check "host text converted from code page 1252" python3 - "$work/codepage.json" <<'PY'
import json, sys
devices = json.load(open(sys.argv[1], encoding="utf-8"))
assert [d["host"] for d in devices] == ["speicher-\u00e4"], devices
PY

# Bad arguments: the usage and exit code 2, as on Linux.
status=0
run_windows_scanner --timeout -1 >/dev/null 2>"$work/usage.txt" || status=$?
check "bad timeout exits 2" [ "$status" -eq 2 ]
check "bad timeout prints the usage" grep -q "^Usage: lumisca-scan" "$work/usage.txt"

cat "$work/windows.json"
# A miss that shows only now and then under load is read from what the scanner wrote.
if [ "$failures" -gt 0 ]; then
    echo "--- the Windows scanner's standard error and log:"
    cat "$work/windows.err" "$work/windows.log"
fi
[ "$failures" -eq 0 ]
