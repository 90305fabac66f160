#!/bin/sh
# A text the reader cannot calculate whole ends the run with exit status 1 and says why.
set -eu
abacor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORVANE_LOCALE=en_US

refused() {
    status=0
    "$abacor" --state-dir "$work/state" --text "$1" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || { printf '%s: exit status %s, expected 1\n' "$1" "$status"; exit 1; }
    grep -qF -- "$2" "$work/err" || { printf '%s: missing error: %s\n--- got:\n' "$1" "$2"; cat "$work/err"; exit 1; }
}

refused "cube root of 27" 'abacor: nothing to calculate: cannot calculate "cube" in "cube root of 27"'
refused "1,5 plus 1" 'abacor: nothing to calculate: cannot read the number "1,5"'
refused "5 plus 1.2.3 times 4" 'cannot read the number "1.2.3" (more than one decimal separator)'
