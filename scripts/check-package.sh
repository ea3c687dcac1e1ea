#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a scratch
# root and runs the installed command once against the build's own.
#
#   bash scripts/check-package.sh [BUILD_DIR]    (relative to the repository)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
cd "$build"
rm -f hipoteca_*.deb
cpack -G DEB >/dev/null
deb=$(ls hipoteca_*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for f in usr/bin/hipoteca usr/bin/hipoteca-informe usr/share/applications/hipoteca.desktop \
         usr/share/icons/hicolor/scalable/apps/hipoteca.svg usr/share/man/man1/hipoteca-informe.1.gz; do
  [ -e "$root/$f" ] || { echo "check-package: $deb lacks /$f" >&2; exit 1; }
done
gzip -t "$root/usr/share/man/man1/hipoteca-informe.1.gz"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6printsupport6 fonts-liberation2; do
  case "$depends" in *"$p"*) ;; *) echo "check-package: $deb does not depend on $p" >&2; exit 1 ;; esac
done

# The installed command gives the build's report, byte for byte.
"$root/usr/bin/hipoteca-informe" pago 100000 5 25 >"$root/installed.txt"
src/cli/hipoteca-informe pago 100000 5 25 >"$root/built.txt"
cmp "$root/installed.txt" "$root/built.txt"
echo "check-package: $deb installs and runs"
