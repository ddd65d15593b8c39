#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# installed_files_test.sh BUILD_DIR APP_ID VERSION: `cmake --install` into a staging folder and
# in place (the capability for port 67), then what a desktop and a user meet there: both programs with their version, the manual
# pages (clean for man, every option, exit status and setting of --help in them), the bash
# completion, the desktop entry and the metainfo (validated), the icons, one application id.
set -euo pipefail
build=$1 id=$2 version=$3
PATH="$PATH:/usr/sbin:/sbin"
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
make_work_dir installed-files

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log"
root="$work/stage/usr"
helper=libexec/lumisca/lumisca-port67
grep -q "Staged install" "$work/install.log" || fail "a staged install did not leave the capability to the package"
[ -z "$(getcap -r "$work/stage")" ] || fail "a staged install set a capability: $(getcap -r "$work/stage")"
[ -x "$root/$helper" ] || fail "no helper at $helper"

# Installed in place, the helper and nothing else gets the right to bind port 67 (root), or it
# says why not. What holds a privilege carries no run path and links no Qt: the user could
# otherwise choose code that runs with it.
cmake --install "$build" --prefix "$work/direct" >"$work/direct.log" 2>&1 || fail "install in place failed"
if [ "$(id -u)" -eq 0 ]; then
    granted=$(getcap -r "$work/direct")
    [ "$granted" = "$work/direct/$helper cap_net_bind_service=ep" ] ||
        fail "install in place: granted '$granted', not the helper alone: $(grep -i cap_net "$work/direct.log")"
else
    grep -q "did not get cap_net_bind_service" "$work/direct.log" ||
        fail "install in place without root: no word about the capability"
fi
dynamic=$(readelf -d "$work/direct/$helper")
grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" && fail "the helper carries a run path: $dynamic"
grep -qE '\(NEEDED\).*\[libQt' <<<"$dynamic" && fail "the helper links Qt: $dynamic"

# The README's command that removes what the install in place put there.
uninstall=$(sed -n 's/^    sudo \(xargs .*\) < build\/release\/install_manifest.txt$/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../README.md")
if [ -z "$uninstall" ]; then
    fail "README: no command that removes the files of install_manifest.txt"
else
    bash -c "$uninstall"' < "$1"' _ "$build/install_manifest.txt"
    left=$(find "$work/direct" -not -type d | head -n 3)
    [ -z "$left" ] || fail "after the README's uninstall command, still there: $left"
fi

# Both programs, one version.
[ "$("$root/bin/lumisca" --version)" = "lumisca $version" ] || fail "lumisca --version"
[ "$("$root/bin/lumisca-scan" --version)" = "lumisca-scan $version" ] || fail "lumisca-scan --version"

# The options of a --help text: long options at the start of their lines (and -x short ones).
help_options() { # PROGRAM
    "$1" --help | grep -oE '^ +(-[a-zA-Z], ?|-[a-zA-Z],)?--[a-z][a-z0-9-]*' | grep -oE -- '--?[a-z][a-z0-9-]*'
}
# Exit codes named in the exit status paragraph of --help.
help_exit_codes() { # PROGRAM
    "$1" --help | sed -n '/^Exit status/,/^$/p' | grep -oE '\b[0-9]+\b' | sort -u
}
check_man() { # PROGRAM PAGE
    local program=$1 page=$2 text section
    local file="$root/share/man/man1/$page.1.gz"
    [ -f "$file" ] || { fail "$page: no manual page"; return; }
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: man warns: $warnings"
    text=$(zcat "$file")
    grep -q "^\.TH .*\"Lumisca $version\"" <<<"$text" || fail "$page: .TH does not carry $version"
    for option in $(help_options "$program"); do
        grep -qE "^\.(B|BI|BR) .*${option//-/\\\\-}( |\"|$)" <<<"$text" ||
            fail "$page: option $option of --help is not in the manual page"
    done
    section=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' <<<"$text")
    for code in $(help_exit_codes "$program"); do
        grep -qx "\.B $code" <<<"$section" || fail "$page: exit status $code of --help is not in EXIT STATUS"
    done
    section=$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' <<<"$text")
    for name in $("$program" --help | grep -oE 'LUMISCA_[A-Z_]+' | sort -u); do
        grep -q "^\.BI\? $name" <<<"$section" || fail "$page: $name of --help is not in ENVIRONMENT"
    done
}
check_man "$root/bin/lumisca" lumisca
check_man "$root/bin/lumisca-scan" lumisca-scan

# The completion offers every option, and completes a started one.
completion="$root/share/bash-completion/completions/lumisca-scan"
offered=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    PATH="$2:$PATH"
    complete_words() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"
                       COMP_POINT=${#COMP_LINE}; COMPREPLY=()
                       _lumisca_scan lumisca-scan "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
                       echo "${COMPREPLY[*]}"; }
    complete_words lumisca-scan --
    complete_words lumisca-scan --js
    complete_words lumisca-scan --timeout ""
    complete_words lumisca-scan -t ""
    complete_words lumisca-scan --interface ""
    complete_words lumisca-scan -i ""' _ "$completion" "$root/bin")
all=$(sed -n 1p <<<"$offered")
for option in $(help_options "$root/bin/lumisca-scan" | grep -- '^--'); do
    grep -qw -- "$option" <<<"$all" || fail "completion: $option not offered (offered: $all)"
done
[ "$(sed -n 2p <<<"$offered")" = "--json" ] || fail "completion: --js gave '$(sed -n 2p <<<"$offered")'"
[ -z "$(sed -n 3p <<<"$offered")" ] || fail "completion: a value of --timeout gave options"
[ -z "$(sed -n 4p <<<"$offered")" ] || fail "completion: a value of -t gave options"
# After --interface (-i): the interfaces that can be searched, as ip lists them.
searchable=$(ip -o -4 address show up | awk '$2 != "lo" { sub(/@.*/, "", $2); print $2 }' | sort -u | tr '\n' ' ')
for line in 5 6; do
    [ "$(sed -n ${line}p <<<"$offered" | tr ' ' '\n' | sort -u | tr '\n' ' ')" = "$searchable" ] ||
        fail "completion: the interfaces after --interface/-i: '$(sed -n ${line}p <<<"$offered")', not '$searchable'"
done

# Desktop entry and metainfo: valid without a single warning, one application id throughout.
desktop="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"
said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$said" ] || fail "desktop-file-validate: $said"
said=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate failed: $said"
grep -qE '^[EW]:' <<<"$said" && fail "appstreamcli: $said"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry: Icon is not $id"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo: id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo: launchable is not $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo: no release $version"
homepage=$(sed -n 's/^Homepage: //p' "$(dirname "${BASH_SOURCE[0]}")/../../debian/control")
grep -q "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "metainfo: no homepage $homepage"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo: no screenshot"
grep -c '^Categories=[A-Za-z]*;$' "$desktop" >/dev/null || fail "desktop entry: not one main category"
for language in zh_CN zh_TW ja; do
    for key in Name GenericName Comment; do
        grep -q "^${key}\[$language\]=." "$desktop" || fail "desktop entry: no ${key}[$language]"
    done
done

# The icons at every size, each its own size, and the scalable one.
for size in 16 32 48 64 128; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] ||
        fail "icon $size: $(identify "$icon" 2>&1)"
done
svg="$root/share/icons/hicolor/scalable/apps/$id.svg"
{ xmllint --noout "$svg" && grep -q '<svg .*viewBox="0 0 128 128"' <(tr '\n' ' ' <"$svg"); } ||
    fail "scalable icon: not an SVG image with its view box"

[ -s "$root/share/doc/lumisca/copyright" ] || fail "no copyright file"
# The Debian-only files (the Debian changelog, the lintian overrides) are the package's, not a
# plain install's.
for debian_only in share/doc/lumisca/changelog.Debian.gz share/lintian; do
    [ ! -e "$root/$debian_only" ] || fail "a plain cmake --install put $debian_only in place"
done

[ $failures -eq 0 ] && echo "installed files: all checks passed"
exit $((failures > 0))
