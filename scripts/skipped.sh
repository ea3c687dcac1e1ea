#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists what a ctest run skipped, each with the reason its output gives:
# ctest's "did not run" list names the tests but never says why, and
# --output-on-failure shows nothing of them. Also lists the QTest functions
# that skipped inside a test that passed.
#
#   ctest --output-junit ctest.xml ...   (in the build folder)
#   bash scripts/skipped.sh BUILD/ctest.xml
#
# Prints one line per skip ("  TEST: reason"), or that nothing was skipped.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 JUNIT.xml" >&2; exit 2; }
python3 - "$1" <<'EOF'
import re
import sys
import xml.etree.ElementTree as ET

# GoogleTest:  FILE:LINE: Skipped / REASON LINES / [  SKIPPED ] NAME (N ms)
GTEST = re.compile(r"^[^\n]*: Skipped\n(.*?)\n*^\[  SKIPPED \] (\S+)", re.M | re.S)
# QTest:       SKIP   : Class::function() REASON
QTEST = re.compile(r"^SKIP   : (\S+\(\)) (.*)$", re.M)

skips = []
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    name = case.get("name")
    output = case.findtext("system-out") or ""
    found = [(g, "; ".join(l.strip() for l in r.strip().splitlines())) for r, g in GTEST.findall(output)]
    found += QTEST.findall(output)
    for inner, reason in found:
        where = name if inner == name else f"{name} > {inner}"
        skips.append(f"{where}: {reason or '(no reason given)'}")
    if case.get("status") == "notrun" and not found:
        # Skipped by ctest itself: a skip code or a missing program.
        lines = [l for l in output.splitlines() if l.strip()]
        marker = case.find("skipped")
        reason = lines[-1].strip() if lines else marker.get("message", "") if marker is not None else ""
        skips.append(f"{name}: {reason or '(no reason given)'}")

if skips:
    print(f"Skipped ({len(skips)}), with their reasons:")
    for line in skips:
        print("  " + line)
else:
    print("No test was skipped.")
EOF
