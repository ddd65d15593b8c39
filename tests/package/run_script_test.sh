#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_script_test.sh SOURCE_DIR: scripts/run in a copy of the checkout that belongs to nobody,
# with stand-ins for the package installer, cmake, sudo, the test LAN and the program that
# record how they were called and as whom. Runs the script as nobody and as root (needs root).
set -euo pipefail
source_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
make_work_dir run-script
chmod 0755 "$work"
nobody=65534

# A fresh checkout copy with its stand-ins; the calls log is $work/calls.
fresh_tree() {
    rm -rf "$work/tree" "$work/bin" "$work/sudo-ok" "$work/sudo-refuses"
    mkdir -p "$work/tree/scripts" "$work/tree/tests/net" "$work/bin" "$work/sudo-ok" \
        "$work/sudo-refuses" "$work/home"
    cp "$source_dir/scripts/run" "$work/tree/scripts/run"
    printf '#!/bin/sh\necho "deps $*" >>"$CALLS"\n' >"$work/tree/scripts/deps"
    printf '#!/bin/sh\necho "testlan $1" >>"$CALLS"\n' >"$work/tree/tests/net/testlan"
    cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
echo "cmake $1 as $(id -u)" >>"$CALLS"
stand_in() { # PATH NAME
    mkdir -p "$(dirname "$1")"
    [ -f "$1" ] || printf '#!/bin/sh\necho "%s as $(id -u)" >>"$CALLS"\n' "$2" >"$1"
    chmod 0755 "$1"
}
case "$1" in
    --preset) mkdir -p build/release && : >build/release/build.ninja ;;
    --build)
        stand_in build/release/app/lumisca lumisca
        stand_in build/release/tools/simulator/lumisca-devsim lumisca-devsim ;;
esac
STUB
    printf '#!/bin/sh\necho "sudo $*" >>"$CALLS"\n' >"$work/sudo-ok/sudo"
    printf '#!/bin/sh\necho "sudo $*" >>"$CALLS"\nexit 1\n' >"$work/sudo-refuses/sudo"
    chmod 0755 "$work"/tree/scripts/* "$work/tree/tests/net/testlan" "$work"/bin/* \
        "$work"/sudo-*/sudo
    : >"$work/calls"
    chmod 0666 "$work/calls"
    chown -R "$nobody:$nobody" "$work/tree" "$work/home"
}

# as USER(root|nobody) EXTRA_PATH DISPLAY ARGS...: runs scripts/run, output in $work/out.
as() {
    local user=$1 extra=$2 display=$3
    shift 3
    local run=(env -i PATH="$extra$work/bin:/usr/bin:/bin" DISPLAY="$display"
               CALLS="$work/calls" HOME="$work/home" "$work/tree/scripts/run" "$@")
    [ "$user" = nobody ] && run=(setpriv --reuid=$nobody --regid=$nobody --clear-groups "${run[@]}")
    status=0
    "${run[@]}" >"$work/out" 2>&1 </dev/null || status=$?
}

expect() { # CASE STATUS CALLS OUTPUT-PATTERN (empty: no output)
    local calls
    calls=$(paste -sd '|' "$work/calls")
    [ "$status" = "$2" ] || fail "$1: status $status, expected $2; said: $(cat "$work/out")"
    [ "$calls" = "$3" ] || fail "$1: calls '$calls', expected '$3'"
    if [ -z "$4" ]; then
        [ ! -s "$work/out" ] || fail "$1: said $(cat "$work/out")"
    else
        grep -qE "$4" "$work/out" || fail "$1: output does not match '$4': $(cat "$work/out")"
    fi
}

program() { readlink -f "$work/tree/build/release/app/lumisca"; }
built="deps run|cmake --preset as $nobody|cmake --build as $nobody"

# Refusals come before anything is installed or built.
fresh_tree; as root "" :99;             expect "root" 1 "" "does not run as root"
fresh_tree; as nobody "" "";            expect "no display" 1 "" "no X display"
fresh_tree; as nobody "" :99 --demo;    expect "demo as user" 1 "" "needs root"
fresh_tree; as root "" "" --demo;       expect "demo without display" 1 "" "no X display"
fresh_tree; mkdir "$work/tree/build"; as nobody "" :99
expect "root-owned build tree" 1 "" "does not belong"

# As a user: the capability once, through sudo, with one line saying what and why.
fresh_tree; as nobody "$work/sudo-ok:" :99
expect "grant" 0 "$built|sudo /usr/sbin/setcap cap_net_bind_service+ep $(program)|lumisca as $nobody" \
    "granting .*cap_net_bind_service.*port 67"
[ "$(grep -c . "$work/out")" = 1 ] || fail "grant: more than one line: $(cat "$work/out")"

# Already granted: nothing asked, nothing said.
setcap cap_net_bind_service+ep "$(program)"
: >"$work/calls"; as nobody "$work/sudo-ok:" :99
expect "granted before" 0 "deps run|cmake --build as $nobody|lumisca as $nobody" ""

# Without sudo, or refused by it: said, and Lumisca starts all the same.
fresh_tree; as nobody "" :99
expect "no sudo" 0 "$built|lumisca as $nobody" "not granted .*without its broadcast search"
fresh_tree; as nobody "$work/sudo-refuses:" :99
expect "sudo refuses" 0 \
    "$built|sudo /usr/sbin/setcap cap_net_bind_service+ep $(program)|lumisca as $nobody" \
    "not granted"

# The demo as root builds as the owner of the checkout and leaves nothing of root's there.
# (The simulators start in the background: their calls come in any order.)
fresh_tree; as root "" :99 --demo
sort -o "$work/calls" "$work/calls"
expect "demo" 0 "cmake --build as $nobody|cmake --preset as $nobody|deps run|testlan down|testlan exec|testlan exec|testlan exec|testlan up" \
    "Simulated LAN"
owned=$(find "$work/tree" -uid 0 | head -n 3)
[ -z "$owned" ] || fail "demo: root owns $owned"
fresh_tree; as root "" :99 --demo; : >"$work/calls"; as nobody "$work/sudo-ok:" :99
[ "$status" = 0 ] || fail "user run after the demo: status $status: $(cat "$work/out")"

[ $failures -eq 0 ] && echo "scripts/run: all cases passed"
exit $((failures > 0))
