#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_script_test.sh SOURCE_DIR HELPER TOOLKIT_PROGRAM: scripts/run in a copy of the checkout
# that belongs to nobody, with stand-ins for the package installer, cmake, sudo, the test LAN
# and the program that record how they were called and as whom; HELPER (the built port-67
# helper) and TOOLKIT_PROGRAM (the built lumisca, which links Qt) stand for the helper that
# the build makes. Runs the script as nobody and as root (needs root), each run in a mount
# namespace of its own whose /usr/local is empty but for what a case puts there, so that the
# helper root installs stays there.
set -euo pipefail
source_dir=$1 built_helper=$2 toolkit_program=$3
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
make_work_dir run-script
chmod 0755 "$work"
nobody=65534

# A fresh checkout copy with its stand-ins; the calls log is $work/calls.
# shellcheck disable=SC2016 # the stand-ins' own variables, written out as they are
fresh_tree() {
    rm -rf "${work:?}"/{tree,bin,sudo-ok,sudo-refuses}
    mkdir -p "$work/tree/scripts" "$work/tree/tests/net" "$work/tree/packaging" "$work/bin" \
        "$work/sudo-ok" "$work/sudo-refuses" "$work/home"
    cp "$source_dir/scripts/run" "$work/tree/scripts/run"
    cp "$source_dir/packaging/grant-port67" "$work/tree/packaging/grant-port67"
    helper_source=$built_helper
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
        stand_in build/release/tools/scan/lumisca-scan 'lumisca-scan $*'
        stand_in build/release/tools/simulator/lumisca-devsim lumisca-devsim
        mkdir -p build/release/tools/port67
        cp "$HELPER_SOURCE" build/release/tools/port67/lumisca-port67 ;;
esac
STUB
    # sudo: what it was asked, to be run as root once the script is done (see as).
    printf '#!/bin/sh\necho "sudo $1 $2 $5 $6" >>"$CALLS"\nprintf "%%s\\0" "$@" >"$SUDO_REQUEST"\n' \
        >"$work/sudo-ok/sudo"
    printf '#!/bin/sh\necho "sudo $1 $2 $5 $6" >>"$CALLS"\nexit 1\n' >"$work/sudo-refuses/sudo"
    # scripts/test with what it calls standing in: the builds and the tests leave files of
    # the user who runs it in build/.
    cp "$source_dir/scripts/test" "$work/tree/scripts/test"
    printf '#!/bin/sh\nmkdir -p build/%s && : >build/%s/Testing.log\necho "ctest as $(id -u)" >>"$CALLS"\n' \
        release release >"$work/bin/ctest"
    chmod 0755 "$work"/tree/scripts/* "$work/tree/tests/net/testlan" "$work"/bin/* \
        "$work"/sudo-*/sudo
    : >"$work/calls"
    chmod 0666 "$work/calls"
    chown -R "$nobody:$nobody" "$work/tree" "$work/home"
}

installed=/usr/local/libexec/lumisca/lumisca-port67

# as USER(root|nobody) EXTRA_PATH DISPLAY ARGS...: runs scripts/run, output in $work/out, in a
# mount namespace whose /usr/local is empty ($PREPARE, run there first as root, may fill it).
# What the sudo stand-in was asked is then run there as root, as sudo would have; what lies at
# the installed helper's place then (owner, mode, capability) is in $work/installed.
as() {
    local user=$1 extra=$2 display=$3
    shift 3
    local run=(env -i PATH="$extra$work/bin:/usr/bin:/bin" DISPLAY="$display"
               CALLS="$work/calls" HOME="$work/home" HELPER_SOURCE="$helper_source"
               SUDO_REQUEST="$work/sudo-request" "$work/tree/scripts/run" "$@")
    [ "$user" = nobody ] && run=(setpriv "--reuid=$nobody" "--regid=$nobody" --clear-groups "${run[@]}")
    status=0
    rm -f "$work/installed"
    : >"$work/sudo-request"
    chmod 0666 "$work/sudo-request"
    # shellcheck disable=SC2016 # the inner shell's own arguments
    unshare --mount --propagation private -- bash -c '
        mount -t tmpfs -o mode=0755 lumisca-test /usr/local
        eval "${PREPARE:-}"
        code=0; "${@:3}" || code=$?
        if [ -s "$1" ]; then
            mapfile -d "" request <"$1"
            "${request[@]}" >/dev/null 2>&1 || true
        fi
        if [ -e "$2" ]; then
            echo "$(stat -c "%U %a" "$2") $(getcap "$2" | grep -o "cap_net_bind_service=ep")"
        fi >"'"$work/installed"'"
        exit "$code"' _ "$work/sudo-request" "$installed" "${run[@]}" >"$work/out" 2>&1 </dev/null ||
        status=$?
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

helper() { readlink -f "$work/tree/build/release/tools/port67/lumisca-port67"; }
built="deps run|cmake --preset as $nobody|cmake --build as $nobody"
granted="root 755 cap_net_bind_service=ep"
installing="installing $installed, the helper that binds port 67 .*cap_net_bind_service"

expect_installed() { # CASE STATE (empty: nothing there)
    [ "$(cat "$work/installed")" = "$2" ] || fail "$1: installed helper '$(cat "$work/installed")', expected '$2'"
    [ -z "$(getcap "$(helper)" 2>/dev/null)" ] || fail "$1: the tree's own helper got a capability"
}

# Refusals come before anything is installed or built.
fresh_tree; as root "" :99;             expect "root" 1 "" "does not run as root"
fresh_tree; as nobody "" "";            expect "no display" 1 "" "no X display"
fresh_tree; as nobody "" :99 --demo;    expect "demo as user" 1 "" "needs root"
fresh_tree; as root "" "" --demo;       expect "demo without display" 1 "" "no X display"
fresh_tree; mkdir "$work/tree/build"; as nobody "" :99
expect "root-owned build tree" 1 "" "does not belong"

# As a user: root installs a copy of the helper with the capability, once, through sudo, with
# one line saying what and why; the tree's own file gets nothing.
fresh_tree; as nobody "$work/sudo-ok:" :99
expect "grant" 0 "$built|sudo sh -c $(helper) $installed|lumisca as $nobody" "$installing"
[ "$(grep -c . "$work/out")" = 1 ] || fail "grant: more than one line: $(cat "$work/out")"
expect_installed "grant" "$granted"

# Already installed and granted: nothing asked, nothing said.
: >"$work/calls"
PREPARE="install -D -m 0755 '$built_helper' $installed && setcap cap_net_bind_service+ep $installed" \
    as nobody "$work/sudo-ok:" :99
expect "granted before" 0 "deps run|cmake --build as $nobody|lumisca as $nobody" ""
# Installed, but another build's helper: installed again.
: >"$work/calls"
PREPARE="install -D -m 0755 '$toolkit_program' $installed && setcap cap_net_bind_service+ep $installed" \
    as nobody "$work/sudo-ok:" :99
expect "another helper before" 0 "deps run|cmake --build as $nobody|sudo sh -c $(helper) $installed|lumisca as $nobody" \
    "$installing"
expect_installed "another helper before" "$granted"
cmp -s "$built_helper" "$work/tree/build/release/tools/port67/lumisca-port67" ||
    fail "another helper before: the stand-in build changed the helper"

# Without sudo, or refused by it: said, and Lumisca starts all the same.
fresh_tree; as nobody "" :99
expect "no sudo" 0 "$built|lumisca as $nobody" "not granted .*without its broadcast search"
expect_installed "no sudo" ""
fresh_tree; as nobody "$work/sudo-refuses:" :99
expect "sudo refuses" 0 "$built|sudo sh -c $(helper) $installed|lumisca as $nobody" "not granted"
expect_installed "sudo refuses" ""

# A helper that links Qt and carries a run path (the program itself in its place) gets no
# capability: the demo's root step refuses it, says so, and the demo runs all the same.
fresh_tree; helper_source=$toolkit_program; as root "" :99 --demo
grep -q "links Qt\|carries a run path" "$work/out" || fail "toolkit helper: no refusal: $(cat "$work/out")"
grep -q "not granted" "$work/out" || fail "toolkit helper: not said: $(cat "$work/out")"
expect_installed "toolkit helper" ""

# The demo as root builds as the owner of the checkout and leaves nothing of root's there.
# (The simulators start in the background: their calls come in any order.)
fresh_tree; as root "" :99 --demo
expect_installed "demo" "$granted"
sort -o "$work/calls" "$work/calls"
expect "demo" 0 "cmake --build as $nobody|cmake --preset as $nobody|deps run|testlan down|testlan exec|testlan exec|testlan exec|testlan up" \
    "Simulated LAN"
owned=$(find "$work/tree" -uid 0 | head -n 3)
[ -z "$owned" ] || fail "demo: root owns $owned"
fresh_tree; as root "" :99 --demo; : >"$work/calls"; as nobody "$work/sudo-ok:" :99
[ "$status" = 0 ] || fail "user run after the demo: status $status: $(cat "$work/out")"

# scripts/run scan: the scanner with the arguments given, built as the owner, also as root
# (whose --diagnose reads the packet filter), with or without a display.
fresh_tree; as nobody "" "" scan --json -t 2
expect "scan" 0 "$built|lumisca-scan --json -t 2 as $nobody" ""
fresh_tree; as root "" "" scan --diagnose
expect "scan as root" 0 "$built|lumisca-scan --diagnose as 0" ""
owned=$(find "$work/tree" -uid 0 | head -n 3)
[ -z "$owned" ] || fail "scan as root: root owns $owned"

# sudo scripts/test: nothing in the build tree belongs to root afterwards.
fresh_tree
status=0
env -i PATH="$work/bin:/usr/bin:/bin" CALLS="$work/calls" HOME="$work/home" HELPER_SOURCE="$helper_source" \
    "$work/tree/scripts/test" --quick >"$work/out" 2>&1 </dev/null || status=$?
[ "$status" = 0 ] || fail "scripts/test: status $status: $(cat "$work/out")"
grep -q "ctest as 0" "$work/calls" || fail "scripts/test: the tests did not run as root"
owned=$(find "$work/tree" -uid 0 | head -n 3)
[ -z "$owned" ] || fail "scripts/test as root: root owns $owned"

[ $failures -eq 0 ] && echo "scripts/run: all cases passed"
exit $((failures > 0))
