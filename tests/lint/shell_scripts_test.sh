#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs shellcheck on every shell script of the tree: the tracked and new files of SOURCE_DIR
# that start with a sh or bash line, or that name their shell in a "# shellcheck shell=" line
# (the sourced helpers). Any finding fails. No rc file is read, so that nothing is switched off for all
# scripts at once; a script silences a false alarm with a directive of its own, beside it.
#   shell_scripts_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIPPED: $1 is not a git checkout, so its own files are not known" >&2
    exit 77
fi
mapfile -t scripts < <(git ls-files -z --cached --others --exclude-standard |
    xargs -0 awk 'FNR == 1 && /^#!(\/usr)?\/bin\/(env )?(ba|da)?sh( |$)/ { print FILENAME; nextfile }
                  FNR <= 5 && /^# shellcheck shell=/ { print FILENAME; nextfile }
                  FNR > 5 { nextfile }' | sort -u)
[ ${#scripts[@]} -gt 0 ] || { echo "no shell scripts found in $1" >&2; exit 1; }
echo "shellcheck on ${#scripts[@]} scripts"
shellcheck --norc --external-sources "${scripts[@]}"
