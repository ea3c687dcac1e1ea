#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND with a CUPS server whose default printer is the cups-pdf
# queue "PDF". A cupsd started here is stopped again when COMMAND ends.
#
#   with_cups.sh COMMAND [ARG...]
#
# Exports HIPOTECA_PDF_DIR, the folder where the queue leaves its PDFs.
# Needs root and the packages cups, cups-client, cups-bsd,
# printer-driver-cups-pdf and poppler-utils.
set -eu
unset PRINTER LPDEST

started=""
stop_cupsd() {
  if [ -n "$started" ]; then
    kill "$started" 2>/dev/null || true
    wait "$started" 2>/dev/null || true
  fi
}
trap stop_cupsd EXIT
trap 'exit 130' INT TERM

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

if ! running; then
  cupsd -f &
  started=$!
  tries=0
  until running; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$started" 2>/dev/null; then
      echo "with_cups.sh: cupsd did not start" >&2
      exit 1
    fi
    sleep 0.05
  done
fi

lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
  -o pdftops-renderer-default=pdftocairo -o PageSize=A4
lpadmin -d PDF

. "$(dirname "$0")/pdf_dir.sh"

set +e
"$@"
status=$?
set -e
exit "$status"
