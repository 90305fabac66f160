#!/bin/sh
# Output that cannot be written (here: a full device) fails the run with a message, whichever way
# the host was asked to write it.
set -eu
abacor=$1
[ -w /dev/full ] || { echo "no /dev/full here"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORVANE_LOCALE=en_US

: >"$work/none"
input="$work/none"
check() {
    status=0
    "$@" >/dev/full 2>"$work/stderr" <"$input" || status=$?
    [ "$status" -ne 0 ] || { printf 'exit status 0 for: %s\n' "$*"; exit 1; }
    grep -qF "abacor: the output could not be written" "$work/stderr" \
        || { printf 'no message for: %s\n--- got:\n' "$*"; cat "$work/stderr"; exit 1; }
}

check "$abacor" --version
check "$abacor" --help
check "$abacor" --state-dir "$work/state" --keys '2 + 3 ='
echo '3/4 + 1/4 =' >"$work/keys"
input="$work/keys"
check "$abacor" --state-dir "$work/state" --fraction
