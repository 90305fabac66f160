#!/bin/sh
# The pictures the abacor host draws, as a user asks for them: bad sizes and option mixes refused
# with a short message and exit status 2; a picture that cannot be written refused with its cause
# and exit status 1, leaving what was there as it was and no temporary file behind.
set -eu
abacor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
state="$work/state"
export ORVANE_LOCALE=en_US
# Under LeakSanitizer fontconfig's one configuration shows as leaked at exit, as the test binaries
# know (Platform/Testing/TestMain.cpp); the statuses checked here are the host's own.
printf 'leak:libfontconfig.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="suppressions=$work/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

run() {
    status=0
    # A write that blocked (a FIFO opened for writing) would end here, not hang the suite.
    timeout 60 "$abacor" --state-dir "$state" "$@" >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
    errors=$(cat "$work/stderr")
}
fail() {
    printf '%s\n--- stdout:\n' "$1"
    cat "$work/stdout"
    printf -- '--- stderr:\n%s\n' "$errors"
    exit 1
}
expectStatus() {
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}
expectError() {
    printf '%s\n' "$errors" | grep -qE -- "$1" || fail "missing error: $1"
}
# The message is one short line (a bad size is not answered with the range of all numbers).
expectShortError() {
    expectError "$1"
    # Short apart from the test's folder, whose length depends on $TMPDIR.
    [ "$(printf '%s\n' "$errors" | head -n 1 | sed "s|$work|W|g" | wc -c)" -le 100 ] || fail "a long message"
}
noTemporaryFiles() {
    if ls -A "$1" | grep -q '^\.'; then
        ls -A "$1"
        fail "a temporary file was left in $1"
    fi
}

# Sizes: finite numbers above 0, each refused on its own.
for case in "--height nan" "--height 0" "--height -1" "--height inf" "--height 1e400" "--height abc" \
    "--width nan" "--scale 0"; do
    option=${case% *}
    value=${case#* }
    run --keys '1+2' --render "$work/x.png" "$option" "$value"
    expectStatus 2
    expectShortError "^abacor: $option: needs a finite number above 0, not $value\$"
done
test ! -e "$work/x.png"

# A height below one line of the view drawn.
run --keys '1+2' --render "$work/x.png" --height 30
expectStatus 2
expectShortError '^abacor: --height 30 is below one line of the equation \([0-9]+ points\)$'
run --keys '1+2' --render "$work/x.png" --height 30 --vertical
expectStatus 2
expectShortError '^abacor: --height 30 is below one line of the equation \([0-9]+ points\)$'
printf '1/2 + 1/3 =\n' >"$work/keys"
status=0
"$abacor" --state-dir "$state" --fraction --render "$work/x.png" --height 60 <"$work/keys" \
    >"$work/stdout" 2>"$work/stderr" || status=$?
errors=$(cat "$work/stderr")
expectStatus 2
expectShortError '^abacor: --height 60 is below the two rows of a solved fraction equation \([0-9]+ points\)$'
test ! -e "$work/x.png"

# A scale too small for one line to be legible, and a picture larger than an image holds, are
# refused before anything is drawn, with the limit passed; in both calculators.
for calculator in standard fraction; do
    for case in "--scale 0.001|--scale 0.001 is below 0.25 pixels per point" \
        "--width 9000 --scale 4|the picture would be 36000 x 480 pixels: at most 32767 on a side and 67108864 in all" \
        "--width 5000 --height 5000|the picture would be 10000 x 10000 pixels: at most 32767 on a side and 67108864 in all"; do
        if [ "$calculator" = standard ]; then
            # shellcheck disable=SC2086 # the options are words
            run --keys '1+2' --render "$work/x.png" ${case%%|*}
        else
            status=0
            # shellcheck disable=SC2086
            printf '1/2\n' | "$abacor" --state-dir "$state" --fraction --render "$work/x.png" ${case%%|*} \
                >"$work/stdout" 2>"$work/stderr" || status=$?
            errors=$(cat "$work/stderr")
        fi
        expectStatus 2
        expectShortError "^abacor: ${case#*|}\$"
    done
done
test ! -e "$work/x.png"
run --keys '1+2' --render "$work/x.png" --scale 0.25 --height 400
expectStatus 0
grep -qF "rendered $work/x.png (94x100 pixels)" "$work/stdout" || fail "no picture at the smallest scale"
rm "$work/x.png"

# The fraction view has no vertical form.
run --fraction --render "$work/x.png" --vertical
expectStatus 2
expectShortError '^abacor: --vertical is for the standard calculator, not --fraction$'

# A picture written, and written again over itself: no temporary file left.
mkdir "$work/pictures"
run --keys 'ac 12+3x4=' --render "$work/pictures/eq.png"
expectStatus 0
grep -qF "rendered $work/pictures/eq.png (750x240 pixels)" "$work/stdout" || fail "no picture"
cp "$work/pictures/eq.png" "$work/before.png"
run --keys 'ac 5' --render "$work/pictures/eq.png"
expectStatus 0
cmp -s "$work/pictures/eq.png" "$work/before.png" && fail "the picture was not replaced"
noTemporaryFiles "$work/pictures"

# What is no file, or no new one, is never written; each refusal says why.
mkdir "$work/folder"
mkfifo "$work/fifo"
run --keys '1+2' --render "$work/folder"
expectStatus 1
expectShortError "^abacor: cannot write the image $work/folder: is a directory\$"
run --keys '1+2' --render "$work/fifo"
expectStatus 1
expectShortError "^abacor: cannot write the image $work/fifo: is a FIFO\$"
test -p "$work/fifo"
run --keys '1+2' --render "$work/missing/eq.png"
expectStatus 1
expectShortError "^abacor: cannot write the image $work/missing/eq.png: No such file or directory\$"
if [ -e /dev/full ]; then
    run --keys '1+2' --render /dev/full
    expectStatus 1
    expectShortError '^abacor: cannot write the image /dev/full: is a device$'
fi
noTemporaryFiles "$work"

# A link leads to the picture it names, and stays a link.
ln -s pictures/eq.png "$work/link.png"
run --keys 'ac 7' --render "$work/link.png"
expectStatus 0
test -L "$work/link.png" || fail "the link was replaced"
cmp -s "$work/link.png" "$work/pictures/eq.png" || fail "the link does not show the picture"

# A write cut short by the file-size limit (4 KB) leaves the picture that was there as it was.
cp "$work/pictures/eq.png" "$work/before.png"
status=0
(ulimit -f 4 && exec "$abacor" --state-dir "$state" --keys 'ac 1234+5678=' --render "$work/pictures/eq.png") \
    >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
errors=$(cat "$work/stderr")
expectStatus 1
expectShortError "^abacor: cannot write the image $work/pictures/eq.png: File too large\$"
cmp -s "$work/pictures/eq.png" "$work/before.png" || fail "the picture was damaged"
noTemporaryFiles "$work/pictures"

# A picture the user may not write is left alone (root may write anything).
if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$work/pictures/eq.png"
    run --keys 'ac 9' --render "$work/pictures/eq.png"
    expectStatus 1
    expectShortError "^abacor: cannot write the image $work/pictures/eq.png: Permission denied\$"
    cmp -s "$work/pictures/eq.png" "$work/before.png" || fail "a read-only picture was replaced"
fi

# A session's render draws the one-line view, at 375 x 120 points.
printf 'ac 12+3\nrender %s\n' "$work/session.png" | "$abacor" --state-dir "$state" >"$work/stdout" 2>&1
grep -qF "rendered $work/session.png (750x240 pixels)" "$work/stdout" || fail "no session picture"
echo ok
