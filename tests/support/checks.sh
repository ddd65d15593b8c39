# SPDX-License-Identifier: MIT
# Sourced by the shell tests: `check DESCRIPTION COMMAND...` runs the command, prints ok or
# FAILED and counts the failures; a test ends with [ "$failures" -eq 0 ].
failures=0
check() { # DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1" >&2; failures=$((failures + 1)); fi
}
