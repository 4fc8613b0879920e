#!/bin/sh
# Prints the fenced block that stands behind the mark "<!-- KIND: NAME -->"
# in a documentation file (KIND is example or build), so that the tests
# build what the documentation shows as it stands. Fails when there is none.
# Usage: doc_block.sh FILE KIND NAME
set -eu
[ $# -eq 3 ] || { echo "usage: $0 FILE KIND NAME" >&2; exit 2; }
awk -v mark="<!-- $2: $3 -->" '
    $0 == mark { armed = 1; next }
    armed && /^```/ { if (inside) exit; inside = 1; next }
    inside { print; printed = 1 }
    END { exit !printed }' "$1"
