#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build, checks it as Debian's
# tools would (lintian, the desktop entry, AppStream, the hardening of both
# programs and of the command's Qt module), unpacks it into a scratch root
# and runs the installed command against the build's own: once for a report
# and once for a chart, which loads the installed module.
#
#   bash scripts/check-package.sh [BUILD_DIR]    (relative to the repository)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build=$(cd "${1:-build}" && pwd)
cd "$build"
fail() { echo "check-package: $*" >&2; exit 1; }
# Runs a tool and prints what it said; when it fails, shows that and stops
# with the complaint given first.
output_of() {
  local complaint=$1 out
  shift
  out=$("$@" 2>&1) || { printf '%s\n' "$out" >&2; fail "$complaint"; }
  printf '%s\n' "$out"
}
rm -f hipoteca_*.deb
output_of "cpack could not build the package" cpack -G DEB >/dev/null
deb=$(ls hipoteca_*.deb)

root=$(mktemp -d)
# lintian takes the longest (about 5 s, 3 of them its own start): it reads
# the package while the rest is checked. It fails on any error or warning,
# and shows informational tags too.
lintian --fail-on error,warning --display-info "$deb" >"$root/lintian.txt" 2>&1 &
lintian_pid=$!
# A check that fails first ends lintian and what it started.
trap 'pkill -P "$lintian_pid" 2>/dev/null || true; kill "$lintian_pid" 2>/dev/null || true; rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
metainfo=usr/share/metainfo/es.hipoteca_calculadora.hipoteca.metainfo.xml
mime=usr/share/mime/packages/hipoteca.xml
for f in usr/bin/hipoteca usr/bin/hipoteca-informe usr/share/applications/hipoteca.desktop "$mime" \
         usr/share/icons/hicolor/scalable/apps/hipoteca.svg "$metainfo" \
         usr/share/man/man1/hipoteca.1.gz usr/share/man/man1/hipoteca-informe.1.gz \
         usr/share/doc/hipoteca/copyright usr/share/doc/hipoteca/changelog.gz; do
  [ -e "$root/$f" ] || fail "$deb lacks /$f"
done
# The command's Qt module, in a private folder of the package.
qt_module=$(cd "$root" && find usr/lib -path '*/hipoteca/hipoteca-informe-qt.so')
[ -n "$qt_module" ] || fail "$deb lacks the command's Qt module, hipoteca/hipoteca-informe-qt.so"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6printsupport6 fonts-liberation2; do
  case "$depends" in *"$p"*) ;; *) fail "$deb does not depend on $p" ;; esac
done

# The version in step: the changelog's latest entry, the AppStream
# metainfo's first (newest) release with that entry's day, and the manual
# pages' headers all name the package's version.
version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)
[ "$changelog_version" = "$version" ] || fail "packaging/changelog is at $changelog_version, the package at $version"
changelog_day=$(date -u -d "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Date)" +%F)
newest_release=$(grep -o '<release [^>]*>' "$root/$metainfo" | head -n 1)
case "$newest_release" in
  *"version=\"$version\""*) ;;
  *) fail "the AppStream metainfo's newest release is not $version: $newest_release" ;;
esac
case "$newest_release" in
  *"date=\"$changelog_day\""*) ;;
  *) fail "the AppStream release $version is not dated $changelog_day as in packaging/changelog" ;;
esac
for page in hipoteca hipoteca-informe; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .*\"Hipoteca $version\"" ||
    fail "the manual page $page(1) does not say Hipoteca $version"
done

# The desktop entry as the menus read it (one main category, so it is
# listed once).
desktop_out=$(output_of "desktop-file-validate finds the desktop entry invalid" \
  desktop-file-validate "$root/usr/share/applications/hipoteca.desktop")
[ -z "$desktop_out" ] || { printf '%s\n' "$desktop_out" >&2; fail "desktop-file-validate has hints about the desktop entry"; }

# The offer files' media type: the shared-mime-info database built from
# the package's file alone (in a scratch folder) knows "*.hipoteca" and the
# canonical file's start; the desktop entry opens it (%f) and the metainfo
# names it.
mime_type=application/x-hipoteca-ofertas
mkdir -p "$root/mime/packages"
cp "$root/$mime" "$root/mime/packages/"
output_of "update-mime-database refuses /$mime" update-mime-database "$root/mime" >/dev/null
grep -qx "[0-9]*:$mime_type:\*\.hipoteca" "$root/mime/globs2" || fail "/$mime does not give *.hipoteca the type $mime_type"
[ -s "$root/mime/magic" ] && grep -q "hipoteca-ofertas" "$root/mime/magic" || fail "/$mime has no magic for the offer files"
grep -qx "MimeType=$mime_type;" "$root/usr/share/applications/hipoteca.desktop" || fail "the desktop entry does not take $mime_type"
grep -q '^Exec=hipoteca %f$' "$root/usr/share/applications/hipoteca.desktop" || fail "the desktop entry does not take a file (%f)"
grep -q "<mediatype>$mime_type</mediatype>" "$root/$metainfo" || fail "the AppStream metainfo does not name $mime_type"

# AppStream: the metainfo as installed; never the network (its URLs are
# the project's site, not this machine's business).
appstream_out=$(output_of "appstreamcli finds the metainfo invalid" appstreamcli validate --no-net "$root/$metainfo")

# Hardening, as Debian 12's dpkg-buildflags gives it: PIE, stack protector,
# FORTIFY, RELRO, BIND_NOW. Control-flow protection is not among those
# flags in Debian 12, so hardening-check is told not to ask for it.
output_of "hardening-check finds a program without a hardening feature" \
  hardening-check --nocfprotection "$root/usr/bin/hipoteca" "$root/usr/bin/hipoteca-informe" "$root/$qt_module" >/dev/null

# The installed command gives the build's report, byte for byte, and the
# build's chart, drawn by the installed module.
"$root/usr/bin/hipoteca-informe" pago 100000 5 25 >"$root/installed.txt"
src/cli/hipoteca-informe pago 100000 5 25 >"$root/built.txt"
cmp "$root/installed.txt" "$root/built.txt"
"$root/usr/bin/hipoteca-informe" pago 100000 5 25 --grafico "$root/installed.png" ||
  fail "the installed hipoteca-informe draws no chart"
src/cli/hipoteca-informe pago 100000 5 25 --grafico "$root/built.png"
cmp "$root/installed.png" "$root/built.png"

# Root runs lintian here, which it mentions on every run: not a finding.
wait "$lintian_pid" || { cat "$root/lintian.txt" >&2; fail "lintian finds errors or warnings"; }
lintian_tags=$(grep -v '^running with root privileges' "$root/lintian.txt" || true)

echo "check-package: $deb installs and runs"
if [ -z "$lintian_tags" ]; then
  echo "  lintian: no tags"
else
  echo "  lintian: informational tags only:"
  printf '%s\n' "$lintian_tags" | sed 's/^/    /'
fi
echo "  desktop-file-validate: no hints"
echo "  shared-mime-info: *.hipoteca is $mime_type"
echo "  AppStream: $(printf '%s\n' "$appstream_out" | grep -o 'Validation was successful.*')"
echo "  hardening-check: PIE, stack protector, FORTIFY, RELRO and BIND_NOW in hipoteca and hipoteca-informe;"
echo "    stack protector, FORTIFY, RELRO and BIND_NOW in /$qt_module"
