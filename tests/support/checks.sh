# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the shell tests and benchmarks.
# `check DESCRIPTION COMMAND...` runs the command, prints ok or FAILED and counts the failures;
# `fail MESSAGE` counts one that a test found its own way; a test ends with [ "$failures" -eq 0 ].
failures=0
fail() { # MESSAGE...
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
check() { # DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else fail "$1"; fi
}

# need_test_lan: ends the test unless it runs in the program host of a test LAN (testlan run).
need_test_lan() {
    [ -n "${TESTLAN_NAME:-}" ] || { echo "run me with testlan run" >&2; exit 1; }
}
# need_device_addrs K: need_test_lan, and device host 1 must have K addresses, which are then
# in $dev.
need_device_addrs() {
    need_test_lan
    read -r -a dev <<<"$TESTLAN_DEVICE_ADDRS_1"
    [ ${#dev[@]} -eq "$1" ] || { echo "needs --device-addrs $1" >&2; exit 1; }
}

# make_work_dir NAME [COMMAND...]: a fresh folder $work (/tmp/lumisca-NAME-XXXXXX). On every
# way out the processes in $pids are ended first (a simulator left running keeps its host's
# namespace busy), then COMMAND undoes what else the test set up (its own test LAN, say),
# errors aside, and $work goes.
pids=()
make_work_dir() {
    work=$(mktemp -d "/tmp/lumisca-$1-XXXXXX")
    undo=("${@:2}")
    trap clean_up EXIT
}
clean_up() {
    stop_processes
    if [ ${#undo[@]} -gt 0 ]; then "${undo[@]}" 2>/dev/null || true; fi
    rm -rf "$work"
}

# stop_processes: ends the processes in $pids and waits for them; only for them, as a watch
# still running in the background would never end on its own.
stop_processes() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ ${#pids[@]} -gt 0 ]; then wait "${pids[@]}" 2>/dev/null || true; fi
    pids=()
}

# start_display: an Xvfb display of this test's own (its number comes back on a descriptor once
# it accepts clients), exported as DISPLAY, its server's pid in $pids; needs $work.
start_display() {
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}

# start_simulator HOST READY ARGUMENTS...: $simulator (lumisca-devsim) with ARGUMENTS in host
# HOST (devI) of the test LAN $TESTLAN_NAME, in the background with its pid in $pids. It
# writes READY once its sockets are bound, its output into READY.out.
start_simulator() {
    local host=$1 ready=$2
    rm -f "$ready"
    # shellcheck disable=SC2154 # $simulator is the caller's, as said above
    "$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" "$host" -- "$simulator" "${@:3}" --ready "$ready" \
        >"$ready.out" 2>&1 &
    pids+=($!)
}

# simulator_up HOST READY ARGUMENTS...: start_simulator, and wait_ready for it; its pid also in
# $simulator_pid, for the signals that make the devices say good-bye or come back.
simulator_up() {
    start_simulator "$@"
    wait_ready "$2"
    # shellcheck disable=SC2034 # for the caller
    simulator_pid=${pids[-1]}
}

# wait_ready READY [SECONDS]: waits until a simulator has written READY, at most SECONDS (5);
# a test cannot go on without its devices, so otherwise it ends with the simulator's output.
wait_ready() {
    local tries=$((${2:-5} * 20))
    until [ -e "$1" ]; do
        if [ $((tries -= 1)) -lt 0 ]; then
            echo "the simulator did not write $1; its output:" >&2
            cat "$1.out" >&2 || true
            exit 1
        fi
        sleep 0.05
    done
}
