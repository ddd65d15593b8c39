#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lumisca-scan gets its port-67 socket from the installed helper, and holds no capability
# itself. In the program host of a test LAN:
#   testlan run --device-addrs 2 -- port67_helper_test.sh SCANNER SIMULATOR HELPER INSTALLED
# HELPER is the built helper, INSTALLED the path the programs ask. The scanner runs as nobody,
# copied out of the build tree (so it asks the installed helper only), in a mount namespace of
# its own where the helper's folders are empty but for the case's helper: none, one without
# the capability, one with it. Without the helper's privilege the line says why and the SSDP
# searches find every device; with it the broadcast search hears them too.
set -euo pipefail

scanner=$1 simulator=$2 helper=$3 installed=$4
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
need_device_addrs 2
unset LUMISCA_LOG

make_work_dir port67-helper
chmod 0755 "$work"
simulator_up dev1 "$work/ready" --duration 60 \
    --device "address=${dev[0]} id=h-0 host=nas0 vendor=KAVEM product=P1" \
    --device "address=${dev[1]} id=h-1 host=nas1 vendor=KAVEM product=P1"
cp "$scanner" "$work/lumisca-scan"
chmod 0755 "$work/lumisca-scan"
install -d -o 65534 -g 65534 -m 0700 "$work/home"

# scan_as_nobody CASE (missing, plain, granted): the scanner's JSON and standard error in
# $work/CASE.json and .err, its log in $work/home/CASE.log.
scan_as_nobody() {
    local status=0
    # shellcheck disable=SC2016 # the inner shell's own arguments
    unshare --mount --propagation private -- bash -c '
        set -e
        mount -t tmpfs -o mode=0755 lumisca-test /usr/local
        mount -t tmpfs -o mode=0755 lumisca-test /usr/libexec
        if [ "$1" != missing ]; then install -D -m 0755 "$2" "$3"; fi
        if [ "$1" = granted ]; then setcap cap_net_bind_service+ep "$3"; fi
        exec setpriv --reuid 65534 --regid 65534 --clear-groups --inh-caps=-all -- \
            env -i HOME="$4/home" LUMISCA_LOG="$4/home/$1.log" PATH=/usr/bin:/bin \
            "$4/lumisca-scan" --json --timeout 2' _ "$1" "$helper" "$installed" "$work" \
        >"$work/$1.json" 2>"$work/$1.err" || status=$?
    check "$1: exit 0" [ "$status" -eq 0 ]
}

# listed CASE: a line per listed device: its address, the kinds of search that heard it, and
# whether it carries a firmware version (only SSDP replies do).
listed() { # CASE
    python3 - "$work/$1.json" "${dev[@]}" <<'PY'
import json, sys
devices = json.load(open(sys.argv[1]))
for d in devices:
    kinds = sorted({s["search"] for s in d["sources"]})
    print(d["ip"], ",".join(kinds), "version" if d["os_version"] else "no-version")
PY
}

for case in missing plain granted; do
    scan_as_nobody "$case"
done

for case in missing plain; do
    for address in "${dev[@]}"; do
        # Heard by the SSDP searches only, which carry the firmware version.
        check "$case: $address by SSDP alone" grep -qx "$address group,interface version" \
            <(listed "$case")
    done
    check "$case: one line" [ "$(grep -c '^lumisca-scan: ' "$work/$case.err")" -eq 1 ]
    check "$case: no hand-over from port 67" \
        bash -c "! grep -q 'Handle 67 : Search 67 Thread Find Device ID' '$work/home/$case.log'"
done
check "missing: the line names the helper" grep -qF \
    "lumisca-scan: the broadcast search (UDP port 67) is off: the helper that binds it, '$installed', is not installed" \
    "$work/missing.err"
check "missing: the log says why" grep -qF \
    "SendThread 67 : Create Search Device Work Thread Error : the helper that binds port 67 is not installed" \
    "$work/home/missing.log"
check "plain: the line grants the helper, not the scanner" grep -qF \
    "lumisca-scan: the broadcast search (UDP port 67) is off: binding port 67 needs a privilege that its helper does not have; grant it once with: sudo setcap cap_net_bind_service=ep '$installed'" \
    "$work/plain.err"
check "plain: the log says why" grep -qF \
    "SendThread 67 : Create Search Device Work Thread Error : Permission denied" "$work/home/plain.log"

for address in "${dev[@]}"; do
    check "granted: $address by the broadcast search too" grep -qx \
        "$address broadcast,group,interface version" <(listed granted)
done
check "granted: nothing said" bash -c "! grep -q '^lumisca-scan: ' '$work/granted.err'"
check "granted: port 67 handed over" grep -q 'Handle 67 : Search 67 Thread Find Device ID' \
    "$work/home/granted.log"
check "granted: the scanner holds no capability" [ -z "$(getcap "$work/lumisca-scan")" ]

# The helper does one thing only: no argument, and descriptor 3 must be a local socket pair.
status=0; "$helper" --help 3<>/dev/null || status=$?
check "helper: an argument is refused" [ "$status" -eq 2 ]
status=0; "$helper" 3</dev/null || status=$?
check "helper: no channel, no socket" [ "$status" -eq 2 ]

grep -h '^lumisca-scan: ' "$work"/*.err
[ "$failures" -eq 0 ]
