#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Windows scanner under Wine beside the Linux scanner on one test LAN of 100 devices.

    tests/net/testlan run --devices 2 --device-addrs 50 -- \\
        tests/wine/wine_scan_bench.py WINDOWS_SCANNER LINUX_SCANNER SIMULATOR [RUNS]

with WINE, WINESERVER and WINEPREFIX (a prefix used in no other namespace) in the environment,
as root. For each scanner and run: the time from its start to the first and to the last of the
devices in `--watch`, and the devices one `--json` search lists (all of them, none lost).
Prints every run and the medians; fails when a device is missing. A benchmark, not a test of
speed: nothing here fails on a time.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

WATCH_LIMIT_S = 20.0


def start_simulators(simulator, work):
    processes = []
    for host in range(1, int(os.environ["TESTLAN_DEVICES"]) + 1):
        addresses = os.environ[f"TESTLAN_DEVICE_ADDRS_{host}"].split()
        devices = os.path.join(work, f"dev{host}")
        with open(devices, "w") as out:
            for n, address in enumerate(addresses):
                out.write(f"address={address} id=d{host}-{n} host=nas{host}-{n} vendor=KAVEM "
                          f"product=P{n}\n")
        ready = devices + ".ready"
        processes.append(subprocess.Popen(
            [os.environ["TESTLAN_SCRIPT"], "exec", os.environ["TESTLAN_NAME"], f"dev{host}", "--",
             simulator, "--devices", devices, "--duration", "600", "--ready", ready],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + 5
        while not os.path.exists(ready):
            if time.monotonic() > deadline:
                sys.exit(f"simulator in dev{host} did not start")
            time.sleep(0.05)
    return processes


def watch_times(command, expected):
    """Seconds from the start to the first and to the expected-th added device."""
    start = time.monotonic()
    process = subprocess.Popen(command + ["--watch"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, text=True,
                               encoding="utf-8")
    added = []
    try:
        for line in process.stdout:
            if line.startswith("added "):
                added.append(time.monotonic() - start)
                if len(added) == expected:
                    break
            if time.monotonic() - start > WATCH_LIMIT_S:
                break
    finally:
        process.terminate()
        process.wait()
    if len(added) < expected:
        sys.exit(f"{command[0]}: only {len(added)} of {expected} devices in --watch")
    return added[0], added[-1]


# Into files, not pipes: processes that Wine starts on the side keep a pipe open after the
# program itself has ended.
def json_count(command, work):
    path = os.path.join(work, "scan.json")
    with open(path, "wb") as out:
        subprocess.run(command + ["--json", "--timeout", "2"], stdout=out,
                       stderr=subprocess.DEVNULL, check=True, timeout=60)
    with open(path, encoding="utf-8") as result:
        return len({d["ip"] for d in json.load(result)})


def main():
    windows, linux, simulator = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    expected = sum(len(os.environ[f"TESTLAN_DEVICE_ADDRS_{h}"].split())
                   for h in range(1, int(os.environ["TESTLAN_DEVICES"]) + 1))
    wine = os.environ["WINE"]
    wineserver = os.environ["WINESERVER"]
    os.environ.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
    subprocess.run([wineserver, "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([wineserver, "-p"], check=True)
    scanners = {"windows": [wine, windows], "linux": [linux]}
    with tempfile.TemporaryDirectory(prefix="lumisca-wine-bench-") as work:
        simulators = start_simulators(simulator, work)
        try:
            figures = {name: [] for name in scanners}
            for run in range(runs):
                for name, command in scanners.items():
                    # Remembered devices would be asked directly: every run starts without.
                    subprocess.run(command + ["--forget"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, timeout=60)
                    first, last = watch_times(command, expected)
                    found = json_count(command, work)
                    figures[name].append((first, last, found))
                    print(f"run {run + 1} {name:8} first {first:6.3f} s  last {last:6.3f} s  "
                          f"json {found}/{expected}", flush=True)
            for name, rows in figures.items():
                print(f"median {name:8} first {statistics.median(r[0] for r in rows):6.3f} s  "
                      f"last {statistics.median(r[1] for r in rows):6.3f} s  "
                      f"search (last - first) "
                      f"{statistics.median(r[1] - r[0] for r in rows):6.3f} s  "
                      f"lost {sum(expected - r[2] for r in rows)}")
            lost = sum(expected - r[2] for rows in figures.values() for r in rows)
        finally:
            for process in simulators:
                process.terminate()
            subprocess.run([wineserver, "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
