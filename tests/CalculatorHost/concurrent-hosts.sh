#!/bin/sh
# Hosts that share a state folder never lose each other's work: runs of --keys and of piped input
# hold the folder's lock from their load to their last save, so concurrent runs take turns.
set -eu
abacor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORVANE_LOCALE=en_US
state="$work/state"

# Four hosts adding 1, 10 runs each, every other run with its key on standard input.
for host in 1 2 3 4; do
    (
        for run in $(seq 10); do
            if [ $((run % 2)) -eq 0 ]; then
                timeout 60 "$abacor" --state-dir "$state" --keys '+ 1 =' >/dev/null 2>>"$work/errors.$host"
            else
                printf '+ 1 =\n' | timeout 60 "$abacor" --state-dir "$state" >/dev/null 2>>"$work/errors.$host"
            fi || echo "host $host, run $run: exit status $?" >>"$work/failures"
        done
    ) &
done
wait
if [ -e "$work/failures" ]; then
    cat "$work/failures" "$work"/errors.*
    exit 1
fi
# Waiting is said, and nothing else.
if grep -vh 'another abacor is using the state in .*; waiting for it' "$work"/errors.*; then
    echo "unexpected messages"
    exit 1
fi
result=$("$abacor" --state-dir "$state" --keys '+ 0 =' 2>&1)
printf '%s\n' "$result" | grep -qxF 'equation: 40+0=40' || { printf 'lost updates:\n%s\n' "$result"; exit 1; }
echo "concurrent hosts: all good"
