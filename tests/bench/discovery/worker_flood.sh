#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# worker_flood.sh: one search worker in a test LAN receives floods of distinct replies from
# lumisca-devsim; reports, per rate, the replies sent and handed over per second and the loss.
#   worker_flood.sh [--build DIR] [--kind broadcast|ssdp] [--count N] [--senders H] [RATES...]
#   (defaults: build/release, broadcast, 100000, 4 sender hosts, rates 10000 50000 100000
#    200000 1000000; needs root). A rate is shared by as many sender hosts as it needs; a flood
#   that falls short of its rate fails the run. With LUMISCA_LOG set the worker logs as the
#   program does, into that file.
# Runs inside a test LAN of its own (tests/net/testlan), removed on every exit path; the
# flood is bounded by its count.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../../../build/release
kind=broadcast
count=100000
senders=4
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --kind) kind=$2; shift 2 ;;
        --count) count=$2; shift 2 ;;
        --senders) senders=$2; shift 2 ;;
        *) break ;;
    esac
done
rates=("$@")
[ ${#rates[@]} -gt 0 ] || rates=(10000 50000 100000 200000 1000000)
driver=$build/tests/bench/discovery/discovery_worker_flood
simulator=$build/tools/simulator/lumisca-devsim
for f in "$driver" "$simulator"; do [ -x "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }; done
LUMISCA_DEVSIM=$simulator exec "$here/../../net/testlan" run --devices "$senders" -- \
    "$driver" "$kind" "$count" "${rates[@]}"
