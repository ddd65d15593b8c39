#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# deb_test.sh BUILD_DIR VERSION: builds the Debian package with CPack, as the README says, into
# a folder of its own, and checks it as Debian would: lintian reports no error and no warning
# (its notes, info level, are shown), the libraries come from the binaries, postinst grants the
# capability for port 67, and every file lies below /usr.
set -euo pipefail
build=$1 version=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
make_work_dir deb

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log") ||
    { cat "$work/cpack.log"; exit 1; }
deb="$work/lumisca_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work"; fail "no $deb"; exit 1; }

# lintian as an ordinary user where it can (it warns about running as root).
lintian_run=(lintian --display-info --pedantic)
if [ "$(id -u)" -eq 0 ]; then
    chmod 0755 "$work" && chmod 0644 "$deb"
    lintian_run=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work" "${lintian_run[@]}")
fi
"${lintian_run[@]}" "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -qE '^[EW]: ' "$work/lintian.txt"; then
    fail "lintian reports errors or warnings"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libcap2-bin libqt6widgets6 libc6; do
    grep -qw "$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
dpkg-deb -e "$deb" "$work/control"
grep -q 'setcap cap_net_bind_service+ep /usr/bin/lumisca' "$work/control/postinst" ||
    fail "postinst does not grant the capability"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -vE '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -qx './usr/bin/lumisca-scan' || fail "no lumisca-scan"

[ $failures -eq 0 ] && echo "Debian package: all checks passed"
exit $((failures > 0))
