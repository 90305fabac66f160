#!/bin/sh
# Runs one golden file through the abacor host and compares what it shows.
#
# A golden file is one session from an empty state directory. "> keys" lines are typed, one line
# at a time; the lines after one are what the host must print for it ("! text" lines: what it must
# report on its error output). A line "? N" is the exit status the session must end with (0 when
# there is none). Lines starting with "#" and empty lines are comments.
set -eu
abacor=$1
golden=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sed -n 's/^> //p' "$golden" > "$work/input"
grep -v -e '^>' -e '^#' -e '^!' -e '^?' -e '^$' "$golden" > "$work/expected" || true
sed -n 's/^! //p' "$golden" > "$work/expected-errors"
expectedExit=$(sed -n 's/^? //p' "$golden" | tail -n 1)

exitStatus=0
ORVANE_LOCALE=en_US "$abacor" --state-dir "$work/state" < "$work/input" > "$work/output" 2> "$work/errors" \
    || exitStatus=$?

status=0
if [ "$exitStatus" -ne "${expectedExit:-0}" ]; then
    printf '%s: exit status %s, expected %s\n' "$golden" "$exitStatus" "${expectedExit:-0}"
    status=1
fi
if ! diff -u "$work/expected" "$work/output" > "$work/diff"; then
    printf '%s: the output differs\n' "$golden"
    cat "$work/diff"
    status=1
fi
if ! diff -u "$work/expected-errors" "$work/errors" > "$work/diff"; then
    printf '%s: the error output differs\n' "$golden"
    cat "$work/diff"
    status=1
fi
exit $status
