#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program under Wine in the program host of a test LAN, on an Xvfb display:
#   testlan run --devices 1 --device-addrs 3 -- \
#       wine_window_lan_test.sh LUMISCA_EXE SIMULATOR SCREENSHOT_DIR
# with WINE, WINESERVER and WINEPREFIX in the environment. The window is read through its UI
# trace (LUMISCA_UI_TRACE) and driven with xdotool: it lists the LAN's devices (the same texts
# as on Linux, UTF-8 and code page alike), Refresh counts down, Log In and My Storage hand
# http://ADDRESS and \\ADDRESS to the shell (stand-ins behind Wine's hand-offs record them), a
# second start brings the first window forward and ends, and the failure box speaks the
# layout's language. The window of each language goes to SCREENSHOT_DIR/window-windows-*.png.
set -euo pipefail

program=$1
simulator=$2
screenshots=$3
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
need_device_addrs 3
[ -x "$simulator" ] || { echo "$simulator is missing: build the release preset first" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo import identify; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps test)" >&2; exit 1; }
done

export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
end_wineserver() { "$WINESERVER" -k >/dev/null 2>&1 || true; }
make_work_dir wine-window end_wineserver
mkdir -p "$screenshots"

start_display

# The stand-ins. Log In: Wine hands an http address to winebrowser, which starts xdg-open
# from PATH. My Storage: the share's folder is there (Wine's UNC paths are the prefix's
# dosdevices/unc/HOST), and the prefix opens folders with a command that records the path.
mkdir -p "$work/bin" "$work/share"
cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >>"$work/pages"
STANDIN
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

read -r -a dev <<<"$TESTLAN_DEVICE_ADDRS_1"
# Wine's code page for an English system is 1252: byte E4 is ä there.
printf '%s\n' \
    "address=${dev[0]} id=win-a host=office-nas vendor=KAVEM product=KN-220" \
    "address=${dev[1]} id=win-b host=存储服务器 vendor=KAVEM product=HN200" \
    "address=${dev[2]} id=win-c host=speicher-$(printf '\xe4') vendor=KAVEM product=P3" \
    >"$work/devices"
simulator_up dev1 "$work/ready" --devices "$work/devices" --duration 300

# A wineserver of this prefix left in another namespace would open the sockets there; each
# language gets a server started with it, so that Wine takes its system language from LANG.
start_wineserver() { # LANG
    end_wineserver
    LANG=$1 LC_ALL=$1 "$WINESERVER" -p
}
start_wineserver en_US.UTF-8
mkdir -p "$WINEPREFIX/dosdevices/unc"
ln -sfn "$work/share" "$WINEPREFIX/dosdevices/unc/${dev[0]}"
folders_file=$("$WINE" winepath -w "$work/folders")
"$WINE" reg add 'HKCR\Folder\shell\open\command' /ve /t REG_SZ /f \
    /d "C:\\windows\\system32\\cmd.exe /c echo %1>>$folders_file" >/dev/null 2>&1

# start_program LANG TRACE [ENV...]: the program in the background, its pid in $program_pid.
start_program() {
    local lang=$1 trace=$2
    start_wineserver "$lang"
    rm -f "$trace"
    env LANG="$lang" LC_ALL="$lang" LUMISCA_UI_TRACE="$trace" "${@:3}" \
        "$WINE" "$program" >"$trace.out" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}
stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    end_wineserver
}

# trace_has TRACE SECONDS PYTHON: waits until some line of the trace makes the expression
# (over the line's JSON as d) true.
trace_has() {
    python3 - "$@" <<'PY'
import json, sys, time
path, seconds, expression = sys.argv[1], float(sys.argv[2]), sys.argv[3]
deadline = time.time() + seconds
while time.time() < deadline:
    try:
        for line in open(path, encoding="utf-8"):
            d = json.loads(line)
            if eval(expression):
                sys.exit(0)
    except (OSError, ValueError):
        pass
    time.sleep(0.2)
sys.exit(1)
PY
}

window_id() {
    xdotool search --onlyvisible --name '^Lumisca$' 2>/dev/null | head -1
}

# The window alone, as the user sees it.
shoot_window() { # FILE
    local id
    id=$(window_id)
    [ -n "$id" ] || { fail "no window to take $1 of"; return 0; }
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

# The first two texts are UTF-8, shown as such whatever the code page; the third is 8-bit, ä in
# the English system's code page 1252 only, so elsewhere only its address is checked.
utf8_rows="[['office-nas', '${dev[0]}', 'KN-220'], ['存储服务器', '${dev[1]}', 'HN200']]"
rows_are() { # TRACE THIRD_HOST (None: any)
    trace_has "$1" 40 "len(d['rows']) == 3 and all(r in map(list, d['rows']) for r in $utf8_rows) \
and any(r[1] == '${dev[2]}' and r[2] == 'P3' and $2 in (None, r[0]) for r in d['rows'])"
}
# English last: that copy stays running for the steps below (each start ends the servers and
# programs of the one before).
for lang in zh_CN zh_TW ja_JP en_US; do
    trace="$work/trace-$lang.jsonl"
    start_program "$lang.UTF-8" "$trace"
    third=None
    [ "$lang" = en_US ] && third="'speicher-ä'"
    check "$lang: the window lists the LAN's three devices" rows_are "$trace" "$third"
    check "$lang: the countdown has ended and Refresh is enabled again" \
        trace_has "$trace" 20 "d['event'] == 'state' and d['controls']['2108']['enabled'] \
and len(d['rows']) == 3"
    check "$lang: the window is shown on the display" [ -n "$(window_id)" ]
    sleep 0.5
    shoot_window "$screenshots/window-windows-$lang.png"
    # Painted: the skin's picture, texts and rows, not one flat colour.
    check "$lang: the window is painted" \
        [ "$(identify -format %k "$screenshots/window-windows-$lang.png" 2>/dev/null || echo 0)" -gt 200 ]
done

# The English copy is still running: drive it.
trace="$work/trace-en_US.jsonl"
check "Refresh counted down from 10 to 1, a second a step" python3 - "$trace" <<'PY'
import json, re, sys
shown = [json.loads(l)["waitText"] for l in open(sys.argv[1], encoding="utf-8")
         if json.loads(l)["event"] == "wait"]
counts = [int(m.group(1)) for m in (re.search(r"wait (\d+)s\.\.\.$", t) for t in shown) if m]
assert counts[:10] == list(range(10, 0, -1)), shown
PY
id=$(window_id)
[ -n "$id" ] || { fail "the English window is gone"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$id")"
press() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.5; }
press 60 80  # the top row: office-nas
check "a click on the top row selects it and enables Log In" \
    trace_has "$trace" 10 "d['selected'] == 0 and d['controls']['2107']['enabled']"
top=$(python3 - "$trace" <<'PY'
import json, sys
last = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")][-1]
print(last["rows"][0][1])
PY
)
press 56 221  # Log In
for _ in $(seq 50); do grep -q "^http://$top/\?$" "$work/pages" 2>/dev/null && break; sleep 0.2; done
check "Log In opened http://$top" grep -qx "http://$top/\?" "$work/pages"
if [ "$top" = "${dev[0]}" ]; then
    press 266 221  # My Storage
    for _ in $(seq 50); do [ -s "$work/folders" ] && break; sleep 0.2; done
    check "My Storage opened \\\\$top" python3 -c '
import sys
opened = open(sys.argv[1], encoding="latin-1").read().split()
assert opened == ["\\\\" + sys.argv[2]], opened' "$work/folders" "$top"
else
    fail "the top row is $top, not ${dev[0]}: the order of the rows changed"
fi

# A second start: the first window gets the activation, the second copy ends by itself.
status=0
LANG=en_US.UTF-8 LUMISCA_UI_TRACE="$work/second.jsonl" timeout 30 "$WINE" "$program" \
    >"$work/second.out" 2>&1 || status=$?
check "a second start ends with 0" [ "$status" -eq 0 ]
check "the second start shows nothing" [ ! -s "$work/second.jsonl" ]
check "the first window is brought to the front" \
    trace_has "$trace" 10 "d['event'] == 'activate'"
stop_program

# The failure box, in the layout's language: German for an Austrian system.
start_program de_AT.UTF-8 "$work/failure.jsonl" LUMISCA_BASE_DIR='Z:\does\not\exist'
for _ in $(seq 100); do [ -n "$(window_id)" ] && break; sleep 0.2; done
check "the failure box is shown" [ -n "$(window_id)" ]
sleep 0.5
shoot_window "$screenshots/failure-windows-de.png"
check "the failure message is the German one" \
    grep -q "Fehler beim Erstellen der Konfigurationsdatei!" "$work/failure.jsonl.out"
check "no window of the main dialog was traced" [ ! -s "$work/failure.jsonl" ]
stop_program

[ "$failures" -eq 0 ]
