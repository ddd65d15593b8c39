#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# debian_source_test.sh SOURCE_DIR BUILD_DIR VERSION: debian/ as a distribution uses it. Two
# clean clones of the checkout's commit, in different folders, built at different times with
# different umasks by dpkg-buildpackage -us -uc -b (the first with dh_auto_test, the second
# with the nocheck option and build profile, so without building the tests), give
# byte-identical packages; lintian --pedantic finds nothing; hardening-check passes on every
# program; the package holds the files of the CPack one.
set -euo pipefail
source_dir=$1 build=$2 version=$3
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
make_work_dir debian-source
chmod 0755 "$work"
arch=$(dpkg --print-architecture)
packages=("lumisca_${version}-1_$arch.deb" "lumisca-dbgsym_${version}-1_$arch.deb")

head -n 1 "$source_dir/debian/changelog" | grep -q "^lumisca ($version-1) " ||
    fail "debian/changelog does not begin with version $version-1"

# build_in FOLDER UMASK OPTIONS: a clean clone built there; its log in FOLDER/build.log.
build_in() {
    local folder=$1
    mkdir -p "$folder"
    git clone -q --no-hardlinks "$source_dir" "$folder/lumisca"
    # A cache of this test's own, folder-blind (dpkg-buildflags map the source folder out of
    # what the compiler writes), so that the second build compiles only what differs.
    local launcher=(CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR="$work/ccache"
                    CCACHE_BASEDIR="$folder/lumisca" CCACHE_NOHASHDIR=1)
    local started=$SECONDS
    if ! (cd "$folder/lumisca" && umask "$2" &&
          env "${launcher[@]}" DEB_BUILD_OPTIONS="parallel=$(nproc) $3" DEB_BUILD_PROFILES="$3" \
              dpkg-buildpackage -us -uc -b) >"$folder/build.log" 2>&1; then
        tail -n 60 "$folder/build.log"
        fail "dpkg-buildpackage in $folder failed"
        return 1
    fi
    echo "built in $folder in $((SECONDS - started)) s"
}
build_in "$work/first" 0022 "" || exit 1
sleep 2  # another second of the clock for everything the second build writes
build_in "$work/second/in/another/folder" 0002 nocheck || exit 1

{ grep -qE "^[0-9]+% tests passed" "$work/first/build.log" && grep -q "ctest .*-L 'unit|gui'" "$work/first/build.log"; } ||
    fail "the first build did not run the tests that need no root"
grep -qE "tests passed" "$work/second/in/another/folder/build.log" &&
    fail "the second build ran the tests despite nocheck"

for package in "${packages[@]}"; do
    cmp "$work/first/$package" "$work/second/in/another/folder/$package" ||
        fail "$package differs between the two builds"
done

# lintian as an ordinary user (it warns about running as root), pedantic tags included.
changes="$work/first/lumisca_${version}-1_$arch.changes"
chmod -R a+rX "$work/first"
lintian_run=(lintian --pedantic --display-info)
if [ "$(id -u)" -eq 0 ]; then
    lintian_run=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work" "${lintian_run[@]}")
fi
"${lintian_run[@]}" "$changes" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
grep -qE '^[EWPI]: ' "$work/lintian.txt" && fail "lintian --pedantic reports tags"

# The flags of dpkg-buildflags on every program: PIE, stack protector, fortified functions,
# relro and bind now (and stack clash protection where a frame needs it). Not control flow
# integrity: Debian 12 builds neither its C library's start files nor its own programs for it,
# so no program of it passes that check. The helper calls no function that fortifying could
# replace, which hardening-check cannot tell from one that lacks it.
dpkg-deb -x "$work/first/${packages[0]}" "$work/files"
for program in usr/bin/lumisca usr/bin/lumisca-scan usr/libexec/lumisca/lumisca-port67; do
    options=(--nocfprotection)
    [ "$program" = usr/libexec/lumisca/lumisca-port67 ] && options+=(--nofortify)
    hardening-check "${options[@]}" "$work/files/$program" || fail "hardening-check: $program"
done

# The same binary package as CPack's: the same files.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log") ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
names() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|/$||' | grep -vx '\.' | sort; }
listed=$(diff <(names "$work/first/${packages[0]}") <(names "$work/cpack/${packages[0]}")) ||
    fail "the files of the two packages differ: $listed"

[ $failures -eq 0 ] && echo "Debian source package: all checks passed"
exit $((failures > 0))
