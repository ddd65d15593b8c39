#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# deb_test.sh BUILD_DIR VERSION: builds the Debian package with CPack, as the README says, into
# a folder of its own, and checks it as Debian would: lintian reports no error and no warning
# (its notes, info level, are shown), the libraries come from the binaries, postinst grants the
# capability for port 67 to the helper alone, and every file lies below /usr.
set -euo pipefail
build=$1 version=$2
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
make_work_dir deb

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log") ||
    { cat "$work/cpack.log"; exit 1; }
deb="$work/lumisca_${version}-1_$(dpkg --print-architecture).deb"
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
dpkg-deb -x "$deb" "$work/files"
# postinst grants the helper, and only the helper, which carries no run path and links no Qt
# (a user could otherwise choose code that runs with the privilege); both programs ask it.
helper=/usr/libexec/lumisca/lumisca-port67
# shellcheck disable=SC2016 # postinst's own text, "$helper" and all
{ [ "$(grep -v '^#' "$work/control/postinst" | grep -c 'setcap')" = 1 ] &&
    grep -q '^helper='"$helper"'$' "$work/control/postinst" &&
    grep -q 'setcap cap_net_bind_service+ep "$helper"' "$work/control/postinst"; } ||
    fail "postinst does not grant the helper alone"
[ -x "$work/files$helper" ] || fail "no helper at $helper"
dynamic=$(readelf -d "$work/files$helper")
grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" && fail "the helper carries a run path: $dynamic"
grep -qE '\(NEEDED\).*\[libQt' <<<"$dynamic" && fail "the helper links Qt: $dynamic"
for program in lumisca lumisca-scan; do
    grep -qxF "$helper" <(strings "$work/files/usr/bin/$program") ||
        fail "$program does not ask $helper"
done
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -vE '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -qx './usr/bin/lumisca-scan' || fail "no lumisca-scan"

[ $failures -eq 0 ] && echo "Debian package: all checks passed"
exit $((failures > 0))
