#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# worker_flood.sh: the lossless receive rate of one search worker flooded with distinct replies
# by lumisca-devsim, log off and log on, and the ratio log on / log off against the goal
# (at least 0.5).
#   worker_flood.sh [--build DIR] [--kind broadcast|ssdp] [--count N] [--senders H] [--runs R]
#                   [RATES...]
#   (defaults: build/release, broadcast, 2000000 replies a flood, 4 sender hosts sharing each
#   rate, 5 runs, rates 50000 up to 2000000 in steps of 5 %; needs root).
# In every run each mode's lossless rate is found among RATES by halving their range, one flood
# a step; the table (standard error) has a row per flood, then each mode's rates and median and
# the ratio of the medians with met or MISSED. Every reply goes the program's whole way: the
# hand-over, the registry and the sightings. Exit 1 with the reason when the senders fall short
# of a rate or a mode's lossless rate lies outside RATES, since no figure can be given then;
# exit 3 when the goal is missed.
# With the log on it writes, as the program does, into a file of a temporary folder; its echo
# on standard output goes to /dev/null.
# Runs inside a test LAN of its own (tests/net/testlan), removed on every exit path; every
# flood is bounded by its count.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../../../build/release
kind=broadcast
count=2000000
senders=4
runs=5
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --kind) kind=$2; shift 2 ;;
        --count) count=$2; shift 2 ;;
        --senders) senders=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        *) break ;;
    esac
done
rates=("$@")
# 50 000 up to 2 000 000 in steps of 5 %, rounded to thousands.
[ ${#rates[@]} -gt 0 ] ||
    read -ra rates < <(awk 'BEGIN { for (r = 50; r <= 2000; r *= 1.05) printf "%d000 ", r + 0.5; print "" }')
driver=$build/tests/bench/discovery/discovery_worker_flood
simulator=$build/tools/simulator/lumisca-devsim
for f in "$driver" "$simulator"; do [ -x "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }; done
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
LUMISCA_DEVSIM=$simulator "$here/../../net/testlan" run --devices "$senders" -- \
    "$driver" "$kind" "$count" "$runs" "$logs/lumisca.log" "${rates[@]}" >/dev/null
