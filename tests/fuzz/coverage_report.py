#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The fuzz-coverage report.

Every target runs its committed corpus and then fuzzes a few seconds more (all at once, one
process each; with 0 seconds, the committed corpus alone). For each file a target covers, the report gives the line and branch coverage of
the functions the target calls, the lines and branch outcomes it never reached, and the
functions of that file it never calls (code beside the reader: file access, other callers).

usage: coverage_report.py LLVM_PROFDATA LLVM_COV SOURCE_DIR BUILD_DIR SECONDS NAME=FILE,... ...
"""
import json
import os
import subprocess
import sys
import tempfile


def line_counts(segments):
    """Line -> execution count of the mapped lines, as llvm-cov counts them."""
    counts = {}
    wrapped = None
    i = 0
    last_line = max((s[0] for s in segments), default=0)
    for line in range(1, last_line + 1):
        starts = []
        while i < len(segments) and segments[i][0] == line:
            starts.append(segments[i])
            i += 1
        entries = [s for s in starts if s[3] and s[4] and not s[5]]  # count, entry, no gap
        skipped = bool(starts) and not starts[0][3] and starts[0][4]
        if not skipped and ((wrapped is not None and wrapped[3]) or entries):
            count = wrapped[2] if wrapped is not None else 0
            for s in entries:
                count = max(count, s[2])
            counts[line] = count
        if starts:
            wrapped = starts[-1]
    return counts


def demangled(names):
    result = subprocess.run(["c++filt", "-p"], input="\n".join(names), capture_output=True, text=True)
    return result.stdout.splitlines() if result.returncode == 0 else names


def run_targets(source, build, seconds, names, work):
    processes = {}
    for name in names:
        folder = os.path.join(work, name)
        os.makedirs(os.path.join(folder, "corpus"))
        env = dict(os.environ, LLVM_PROFILE_FILE=os.path.join(folder, "%p.profraw"))
        log = open(os.path.join(folder, "log"), "w")
        processes[name] = subprocess.Popen(
            # No seconds: the committed corpus alone.
            [os.path.join(build, name),
             f"-max_total_time={seconds}" if int(seconds) > 0 else "-runs=0", "-timeout=10",
             os.path.join(folder, "corpus"), os.path.join(source, "tests/fuzz/corpus", name)],
            env=env, stdout=log, stderr=subprocess.STDOUT)
    failed = []
    for name, process in processes.items():
        if process.wait() != 0:
            failed.append(name)
    return failed


def export(profdata, cov, build, name, work):
    folder = os.path.join(work, name)
    raws = [os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".profraw")]
    merged = os.path.join(work, name + ".profdata")
    subprocess.run([profdata, "merge", "-sparse", *raws, "-o", merged], check=True)
    out = subprocess.run([cov, "export", "-format=text", os.path.join(build, name),
                          f"-instr-profile={merged}"], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)["data"][0]


def same_file(path, wanted):
    return os.path.normpath(path).endswith(os.sep + wanted)


def file_report(data, wanted, source):
    """(reached lines, lines, reached outcomes, outcomes, missed texts, uncalled names)."""
    files = [f for f in data["files"] if same_file(f["filename"], wanted)]
    if not files:
        return None
    spans = []  # (first, last, called, name)
    for function in data["functions"]:
        if not same_file(function["filenames"][0], wanted):
            continue
        own = [r for r in function["regions"] if r[5] == 0]
        spans.append((min(r[0] for r in own), max(r[2] for r in own), function["count"] > 0,
                      function["name"]))
    called = lambda line: any(a <= line <= b and c for a, b, c, _ in spans)
    counts = {line: n for line, n in line_counts(files[0]["segments"]).items() if called(line)}
    with open(os.path.join(source, wanted), encoding="utf-8", errors="replace") as text:
        lines = text.read().splitlines()
    missed = [f"{wanted}:{line}: {lines[line - 1].strip()}"
              for line, n in sorted(counts.items()) if n == 0]
    outcomes = reached = 0
    for b in files[0]["branches"]:
        if b[6] != 0 or not called(b[0]):
            continue
        outcomes += 2
        reached += (b[4] > 0) + (b[5] > 0)
        for taken, what in ((b[4], "true"), (b[5], "false")):
            if taken == 0:
                missed.append(f"{wanted}:{b[0]}:{b[1]}: branch never {what}: "
                              f"{lines[b[0] - 1][b[1] - 1:].strip()}")
    uncalled = sorted({(a, n) for a, b, c, n in spans if not called(a)})
    uncalled = [f"{wanted}:{a}: {n}" for (a, _), n in
                zip(uncalled, demangled([n.split(":")[-1] for _, n in uncalled]))]
    return (sum(1 for n in counts.values() if n > 0), len(counts), reached, outcomes,
            missed, uncalled)


def percent(part, whole):
    return f"{100.0 * part / whole:6.2f}%" if whole else "     -"


def main():
    profdata, cov, source, build, seconds, *specs = sys.argv[1:]
    targets = [(s.split("=")[0], s.split("=")[1].split(",")) for s in specs]
    with tempfile.TemporaryDirectory() as work:
        failed = run_targets(source, build, seconds, [n for n, _ in targets], work)
        for name in failed:
            with open(os.path.join(work, name, "log")) as log:
                sys.stderr.write(f"{name} failed:\n" + "".join(log.readlines()[-20:]))
        print(f"{'target':24} {'file':34} {'lines':>20} {'branches':>20}")
        notes = []
        for name, wanted_files in targets:
            if name in failed:
                continue
            data = export(profdata, cov, build, name, work)
            for wanted in wanted_files:
                report = file_report(data, wanted, source)
                if report is None:
                    print(f"{name:24} {wanted:34} not in the program")
                    failed.append(name)
                    continue
                lines_hit, lines, outcomes_hit, outcomes, missed, uncalled = report
                print(f"{name:24} {wanted:34} {lines_hit:5}/{lines:<5} {percent(lines_hit, lines)}"
                      f" {outcomes_hit:5}/{outcomes:<5} {percent(outcomes_hit, outcomes)}")
                notes += [("Not reached", m) for m in missed]
                notes += [("Not called by the target", u) for u in uncalled]
        for heading in ("Not reached", "Not called by the target"):
            items = [text for kind, text in notes if kind == heading]
            if items:
                print(f"\n{heading}:")
                print("\n".join("  " + item for item in items))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
