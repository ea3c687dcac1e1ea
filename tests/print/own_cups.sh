#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND beside a CUPS server of its own: a configuration in a fresh
# folder, listening only on a socket there. The system's CUPS configuration,
# printers and jobs are never touched. COMMAND starts and stops the server
# itself, as often as it likes:
#
#   own_cups.sh COMMAND [ARG...]
#
# Exports CUPS_SERVER (the socket), HIPOTECA_CUPSD (the command line that
# starts the server in the foreground), HIPOTECA_CUPS_PID (where COMMAND
# leaves the pid of a server it started, stopped here should it be left
# running) and HIPOTECA_PDF_DIR (where the cups-pdf backend writes).
# Needs root and the packages cups, cups-client, printer-driver-cups-pdf.
set -eu
unset PRINTER LPDEST

dir=$(mktemp -d /tmp/hipoteca-cups.XXXXXX)
cleanup() {
  if [ -s "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir "$dir/root" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/tmp"
# The filters run as the server's user, not root: they must reach the spool.
chmod 755 "$dir"
chmod 1777 "$dir/tmp"
cat >"$dir/root/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
cat >"$dir/root/cups-files.conf" <<EOF
ServerRoot $dir/root
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
EOF

# cups-pdf names its files after the job number, which a fresh server would
# start again at 1: numbers from the clock never meet an older file's.
printf 'NextJobId %s\n' "$(( $(date +%s) % 1000000 * 100 + 1000 ))" >"$dir/cache/job.cache"

CUPS_SERVER=$dir/cups.sock
HIPOTECA_CUPSD="cupsd -f -c $dir/root/cupsd.conf -s $dir/root/cups-files.conf"
HIPOTECA_CUPS_PID=$dir/cupsd.pid
export CUPS_SERVER HIPOTECA_CUPSD HIPOTECA_CUPS_PID

. "$(dirname "$0")/pdf_dir.sh"

set +e
"$@"
status=$?
set -e
if [ "$status" -ne 0 ] && [ -s "$dir/log/error_log" ]; then
  echo "own_cups.sh: the server's error log:" >&2
  cat "$dir/log/error_log" >&2
fi
exit "$status"
