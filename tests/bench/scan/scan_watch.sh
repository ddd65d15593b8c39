#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scan_watch.sh: lumisca-scan as scripts use it, on a test LAN of simulated devices, beside a
# GSSDP browser (the peer) in the same run.
#   watch  N devices answer at once: the first and the last device line of
#          `lumisca-scan --watch`, and of the peer, both timed by one observer
#          (lumisca-line-clock) from the kernel's stamp of the program's first query leaving the
#          program host to the kernel's stamp of the write that carried the line; beside each
#          figure the state of the program host's neighbour table before the run, and when
#          the first answer reached the program host
#   quiet  N devices answer spread over 100 ms: when `lumisca-scan --quiet-ms 200` has ended
#   crowd  C devices answer: CPU time and peak memory of one `lumisca-scan --json`, and loss
#   scan_watch.sh [--build DIR] [--runs R] [--devices N] [--crowd C]
#     (defaults: build/release, 5 runs, 100 devices, 4000; needs root)
#   quiet and crowd times count from the first query that reaches a device host (the
#   simulators' wall clock).
# Prints each run, then the medians against the goals. Exits 1 when a figure cannot be
# measured, 3 when a goal is missed at the full size (100 devices, a crowd of 4000 or more). Runs inside a test LAN of its own (tests/net/testlan), removed on every exit path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../../support/checks.sh
source "$here/../../support/checks.sh"
build=$here/../../../build/release
runs=5
devices=100
crowd=4000
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --devices) devices=$2; shift 2 ;;
        --crowd) crowd=$2; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
for n in "$runs" "$devices" "$crowd"; do
    [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "bad number $n" >&2; exit 2; }
done
build=$(cd "$build" && pwd)
scanner=$build/tools/scan/lumisca-scan
simulator=$build/tools/simulator/lumisca-devsim
peer=$build/tests/bench/scan/lumisca-gssdp-peer
clock=$build/tests/bench/scan/lumisca-line-clock
for f in "$scanner" "$simulator" "$peer" "$clock"; do [ -x "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }; done
[[ $("$scanner" --help) == *--quiet-ms* ]] || { echo "lumisca-scan has no --quiet-ms" >&2; exit 1; }

per_host=50          # addresses of a device host
spread_hosts=5       # the watch and quiet devices: spread over this many hosts
hosts=$(((crowd + per_host - 1) / per_host))
[ $hosts -ge $spread_hosts ] || hosts=$spread_hosts
((devices % spread_hosts == 0 && devices / spread_hosts <= per_host)) ||
    { echo "--devices must be a multiple of $spread_hosts, at most $((spread_hosts * per_host))" >&2; exit 2; }
# This script's own test LAN, in the variables that testlan run sets for a test inside one
# (start_simulator uses them).
TESTLAN_SCRIPT=$here/../../net/testlan
TESTLAN_NAME=watch$$
make_work_dir watch "$TESTLAN_SCRIPT" down "$TESTLAN_NAME"
trap 'exit 130' INT TERM

"$TESTLAN_SCRIPT" up "$TESTLAN_NAME" --program-addrs 1 --devices "$hosts" \
    --device-addrs "$per_host" >/dev/null
program() { "$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" program -- "$@"; }
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# Devices of host I, COUNT of its addresses, into a device file.
write_devices() { # HOST COUNT
    local i=$1 count=$2 j=0 a
    : >"$work/devices$i"
    for a in $("$TESTLAN_SCRIPT" exec "$TESTLAN_NAME" "dev$i" -- \
                   printenv "TESTLAN_DEVICE_ADDRS_$i"); do
        [ $j -lt "$count" ] || break
        echo "address=$a id=w-$i-$j host=nas-$i-$j vendor=KAVEM" >>"$work/devices$i"
        j=$((j + 1))
    done
}

# Simulators on hosts 1..H with COUNT devices each; DELAY_STEP ms more answer delay per host.
start_simulators() { # H COUNT DELAY_STEP
    local h=$1 count=$2 step=$3 i
    for ((i = 1; i <= h; i++)); do
        write_devices "$i" "$count"
        rm -f "$work/counters$i"
        start_simulator "dev$i" "$work/ready$i" --devices "$work/devices$i" \
            --group 239.255.255.250 --delay $(((i - 1) * step)) --duration 120 \
            --counters "$work/counters$i"
    done
    for ((i = 1; i <= h; i++)); do wait_ready "$work/ready$i" 20; done
}

# The first query's wall-clock time in microseconds, over hosts 1..H, once they have stopped.
first_query_us() { # H
    local h=$1 i ns first=0
    for ((i = 1; i <= h; i++)); do
        ns=$(sed -n 's/^first_query_ns=//p' "$work/counters$i")
        [[ -n $ns && $ns -gt 0 ]] || continue
        if [ $first -eq 0 ] || [ $((ns / 1000)) -lt $first ]; then first=$((ns / 1000)); fi
    done
    [ $first -gt 0 ] || { echo "no simulator saw a query" >&2; exit 1; }
    echo $first
}

# Milliseconds from the observed query to the first and to the Nth line matching PATTERN, and
# to the first answer that reached the host (the network's and the devices' share).
line_times() { # FILE PATTERN N
    local query reply first last
    query=$(sed -n 's/^query //p' "$1")
    reply=$(sed -n 's/^reply //p' "$1")
    [[ -n $query && $query -gt 0 ]] || { echo "no query seen in $1" >&2; exit 1; }
    [[ -n $reply && $reply -gt $query ]] || { echo "no answer seen in $1" >&2; exit 1; }
    first=$(grep -- "$2" "$1" | sed -n '1s/ .*//p')
    last=$(grep -- "$2" "$1" | sed -n "${3}s/ .*//p")
    [[ -n $first && -n $last ]] || { echo "fewer than $3 device lines in $1" >&2; exit 1; }
    echo "$(ms "$(((first - query) / 1000))") $(ms "$(((last - query) / 1000))")" \
        "$(ms "$(((reply - query) / 1000))")"
}

# The program host's neighbour table: entries, and how many in each state.
neighbours() {
    program ip neigh show dev lan0 | awk '{ n++; s[$NF]++ } END {
        printf "%d", n; for (k in s) printf " %s %d", k, s[k]; if (n == 0) printf " (empty)" }'
}
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

per_spread=$((devices / spread_hosts))
: >"$work/figures"
for ((run = 1; run <= runs; run++)); do
    # Every run from the same start: without this, the crowd of the run before is remembered
    # and asked directly (256 addresses, paced), which no other run has to wait for.
    program "$scanner" --forget >/dev/null 2>&1
    # watch: ours, then the peer, each against simulators of its own
    start_simulators $spread_hosts $per_spread 0
    ours_table=$(neighbours)
    program "$clock" lan0 3 "$scanner" --watch 2>/dev/null >"$work/ours" || true
    stop_processes
    read -r ours_first ours_all ours_reply < <(line_times "$work/ours" added "$devices")
    start_simulators $spread_hosts $per_spread 0
    peer_table=$(neighbours)
    program "$clock" lan0 4 "$peer" lan0 "$devices" 3000 2>/dev/null >"$work/peer" || true
    stop_processes
    read -r peer_first peer_all peer_reply < <(line_times "$work/peer" available "$devices")
    # quiet: answers spread over 100 ms
    start_simulators $spread_hosts $per_spread $((100 / (spread_hosts - 1)))
    # shellcheck disable=SC2016 # the inner shell's own variables
    ended=$(program bash -c '"$1" --quiet-ms 200 --timeout 10 >/dev/null 2>&1; t=$EPOCHREALTIME; echo "${t/./}"' _ "$scanner")
    stop_processes
    quiet_ms=$(ms $((ended - $(first_query_us $spread_hosts))))
    # crowd
    start_simulators "$hosts" $per_host 0
    program /usr/bin/time -f '%U %S %M' -o "$work/time" "$scanner" --json --timeout 2 \
        >"$work/crowd.json" 2>/dev/null || true
    stop_processes
    found=$(grep -o '"ip"' "$work/crowd.json" | wc -l)
    read -r user sys rss_kb <"$work/time"
    cpu_ms=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", (u + s) * 1000 }')
    rss_mb=$(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }')
    echo "run $run: watch ours first ${ours_first} ms all ${ours_all} ms (first answer in ${ours_reply} ms; neighbours $ours_table); peer first ${peer_first} ms all ${peer_all} ms (first answer in ${peer_reply} ms; neighbours $peer_table); quiet end ${quiet_ms} ms; crowd of $((hosts * per_host)) found $found cpu ${cpu_ms} ms rss ${rss_mb} MB"
    echo "$ours_first $ours_all $peer_first $peer_all $quiet_ms $cpu_ms $rss_mb $((hosts * per_host - found)) $ours_reply $peer_reply" >>"$work/figures"
done

column_median() { awk -v c="$1" '{ print $c }' "$work/figures" | median; }
verdict() { # VALUE GOAL: met when VALUE <= GOAL
    awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "MISSED" }'
}
ours_first=$(column_median 1) ours_all=$(column_median 2)
peer_first=$(column_median 3) peer_all=$(column_median 4)
quiet=$(column_median 5) cpu=$(column_median 6) rss=$(column_median 7) lost=$(column_median 8)
ours_reply=$(column_median 9) peer_reply=$(column_median 10)
third=$(awk -v p="$peer_all" 'BEGIN { printf "%.3f", p / 3 }')
first_verdict=$(verdict "$ours_first" "$peer_first")
all_verdict=$(verdict "$ours_all" "$third")
quiet_verdict=$(verdict "$quiet" 400)
cpu_verdict=$(verdict "$cpu" 150)
rss_verdict=$(verdict "$rss" 20)
echo "medians of $runs runs:"
echo "  $devices devices, --watch: first ${ours_first} ms, peer ${peer_first} ms (goal at or below the peer: $first_verdict; the first answer came in ${ours_reply} ms, to the peer in ${peer_reply} ms); all ${ours_all} ms, peer ${peer_all} ms (goal at or below a third of the peer's, ${third} ms: $all_verdict)"
echo "  --quiet-ms 200, answers within 100 ms: ended ${quiet} ms after the query (goal <= 400 ms: $quiet_verdict)"
echo "  $((hosts * per_host)) devices, --json: cpu ${cpu} ms (goal < 150 ms: $cpu_verdict), rss ${rss} MB (goal < 20 MB: $rss_verdict), lost $lost"
# The goals hold at the full size; a smaller run (CTest's smoke) only shows the figures.
if [ "$devices" -ge 100 ] && [ "$crowd" -ge 4000 ] &&
    [[ "$first_verdict $all_verdict $quiet_verdict $cpu_verdict $rss_verdict" == *MISSED* ]]; then
    exit 3
fi
