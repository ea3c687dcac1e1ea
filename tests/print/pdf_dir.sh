# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the CUPS wrappers: sets and exports HIPOTECA_PDF_DIR, the folder
# where the cups-pdf backend leaves this user's PDFs.
#
# cups-pdf writes a job of user U to its "Out" folder with ${HOME} as U's
# home; the jobs here are this user's.
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf | tail -n 1)
out=${out:-'${HOME}/PDF'}
home=$(getent passwd "$(id -un)" | cut -d: -f6)
HIPOTECA_PDF_DIR=$(printf '%s\n' "$out" | sed "s|\${HOME}|$home|")
export HIPOTECA_PDF_DIR
