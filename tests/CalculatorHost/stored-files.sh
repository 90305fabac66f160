#!/bin/sh
# Stored files never stop a start of the abacor host: hostile, damaged or odd files where its state
# and settings live are refused with a message, set aside when they are damaged regular files, left
# alone otherwise, and the calculator starts afresh.
set -eu
abacor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORVANE_LOCALE=en_US

# run DIR ARGS...: one run of the host over DIR as its state directory, with a guard against a hang.
run() {
    dir=$1
    shift
    status=0
    output=$(timeout 60 "$abacor" --state-dir "$dir" "$@" 2>"$work/stderr" </dev/null) || status=$?
    errors=$(cat "$work/stderr")
}
runFraction() {
    dir=$1
    status=0
    output=$(printf '%s\n' "$2" | timeout 60 "$abacor" --fraction --state-dir "$dir" 2>"$work/stderr") || status=$?
    errors=$(cat "$work/stderr")
}
expect() {
    printf '%s\n' "$output" | grep -qxF -- "$1" || { printf 'missing line: %s\n--- got:\n%s\n%s\n' "$1" "$output" "$errors"; exit 1; }
}
expectError() {
    printf '%s\n' "$errors" | grep -qF -- "$1" || { printf 'missing error: %s\n--- got:\n%s\n' "$1" "$errors"; exit 1; }
}
expectStatus() {
    [ "$status" -eq "$1" ] || { printf 'exit status %s, expected %s\n%s\n' "$status" "$1" "$errors"; exit 1; }
}
fresh() {
    rm -rf "$work/s"
    mkdir -p "$work/s"
    state="$work/s"
}

# A fraction state of JSON nested 29,375 levels deep: refused by depth, set aside, the start goes on.
fresh
python3 -c "
n = 29375
open('$state/fraction.json', 'w').write('{\"controller\": ' + '[' * n + ']' * n + '}')"
runFraction "$state" '1/3 ='
expectStatus 0
expectError 'nests deeper than 512 levels'
expect 'result (mixed): 1/3'
test -f "$state/fraction.json.unreadable"

# A 3 MB keyed archive of one 200,000-element array as the engine state: read in linear time, refused
# (it holds no engine state), set aside.
fresh
python3 -c "
import plistlib
n = 200000
objects = ['\$null', {'\$class': plistlib.UID(2), 'NS.objects': [plistlib.UID(3 + i) for i in range(n - 10)]},
           {'\$classname': 'NSArray', '\$classes': ['NSArray', 'NSObject']}] + ['element %d' % i for i in range(n - 10)]
archive = {'\$archiver': 'NSKeyedArchiver', '\$version': 100000, '\$top': {'root': plistlib.UID(1)}, '\$objects': objects}
open('$state/standard.archive', 'wb').write(plistlib.dumps(archive, fmt=plistlib.FMT_BINARY))"
test "$(wc -c < "$state/standard.archive")" -gt 3000000
run "$state" --keys '6 x 7 ='
expectStatus 0
expectError 'cannot be used'
expect 'equation: 6×7=42'
test -f "$state/standard.archive.unreadable"

# A user-defaults suite whose file is a directory: said, left alone, settings live in memory only.
fresh
mkdir -p "$state/Preferences/abacor.plist"
runFraction "$state" 'mode improper'
expectStatus 0
expectError 'abacor.plist is a directory; settings are kept in memory only and are not saved'
test -d "$state/Preferences/abacor.plist"
runFraction "$state" '1/2 + 1/4 ='
expect 'result (mixed): 3/4'
# A damaged suite file is set aside and the settings start empty.
rm -rf "$state/Preferences/abacor.plist"
printf 'not a property list' > "$state/Preferences/abacor.plist"
# The chosen mode is a setting: it outlives the state file.
runFraction "$state" 'mode improper'
expectStatus 0
expectError 'is no property list'
test -f "$state/Preferences/abacor.plist.unreadable"
rm "$state/fraction.json"
runFraction "$state" '1_1/4 ='
expect 'result (improper): 5/4'

# A state path that is no regular file is neither read, renamed nor written; saves are off.
for kind in directory fifo device; do
    fresh
    case $kind in
    directory) mkdir "$state/standard.archive" ;;
    fifo) mkfifo "$state/standard.archive" ;;
    device) ln -s /dev/zero "$state/standard.archive" ;;
    esac
    run "$state" --keys '2 + 2 ='
    expectStatus 0
    expect 'equation: 2+2=4'
    expectError 'it is neither read nor replaced: a new calculation starts and nothing is saved in this run'
    case $kind in
    directory) test -d "$state/standard.archive"; expectError 'is a directory' ;;
    fifo) test -p "$state/standard.archive"; expectError 'is a FIFO' ;;
    device) test -L "$state/standard.archive"; expectError 'is a device' ;;
    esac
    test ! -e "$state/standard.archive.unreadable"
done

# An oversized regular file is set aside without being read.
fresh
truncate -s 20M "$state/standard.archive"
run "$state" --keys '3 ='
expectStatus 0
expectError 'it is larger than 16 MiB'
test -f "$state/standard.archive.unreadable"

# A state that is a link to a saved state stays one: its target is read and written.
fresh
run "$work/s/elsewhere" --keys '5 + 5 ='
ln -s elsewhere/standard.archive "$state/standard.archive"
run "$state" --keys '+ 1 ='
expect 'equation: 10+1=11'
test -L "$state/standard.archive"
run "$work/s/elsewhere" --keys '+ 0 ='
expect 'equation: 11+0=11'

# A link to anything else is never renamed, truncated or written through, and a dangling one makes
# nothing: the host says what it found, starts afresh and saves nothing there. The same for the
# fraction state and the settings.
notes() {
    mkdir -p "$work/home"
    printf 'my notes\n' > "$work/home/notes.txt"
}
expectNotesUntouched() {
    [ "$(cat "$work/home/notes.txt")" = 'my notes' ] || { echo "the linked file was changed"; exit 1; }
    [ "$(ls -A "$work/home")" = 'notes.txt' ] || { echo "something was made beside the linked file:"; ls -A "$work/home"; exit 1; }
}
for name in standard.archive fraction.json Preferences/abacor.plist; do
    for kind in file dangling; do
        fresh
        rm -rf "$work/home"
        mkdir -p "$state/Preferences"
        case $kind in
        file) notes; ln -s "$work/home/notes.txt" "$state/$name" ;;
        dangling) ln -s "$work/home/missing/deeper/file" "$state/$name" ;;
        esac
        case $name in
        standard.archive) run "$state" --keys '2 + 3 ='; expect 'equation: 2+3=5' ;;
        *) runFraction "$state" 'mode improper 1_1/2 ='; expect 'result (improper): 3/2' ;;
        esac
        expectStatus 0
        test -L "$state/$name"
        case $kind in
        file)
            expectError "is a link to $work/home/notes.txt, which"
            expectNotesUntouched
            ;;
        dangling)
            expectError "is a link to $work/home/missing/deeper/file, which does not exist"
            test ! -e "$work/home"
            ;;
        esac
    done
done

# Temporary files that killed writers left are removed at the next start.
fresh
run "$state" --keys '1 ='
printf 'half' > "$state/.standard.archive.Ab3dEf"
printf 'half' > "$state/standard.archive.tmp.4194303"
run "$state" --keys '+ 1 ='
expect 'equation: 1+1=2'
test ! -e "$state/.standard.archive.Ab3dEf"
test ! -e "$state/standard.archive.tmp.4194303"

# A restored fraction part obeys the limit typing has (38 digits), whatever limit the file names.
fresh
runFraction "$state" '12 + 3/4'
python3 -c "
import json
path = '$state/fraction.json'
saved = json.load(open(path))
saved['controller']['currentEquation']['components'][0]['mutableOperand']['integerDigits'] = [7] * 1000
saved['controller']['operandPartLimit'] = 100000
open(path, 'w').write(json.dumps(saved))"
runFraction "$state" '1/3 ='
expectStatus 0
expectError 'item 0 has a part of 1000 digits; a part takes at most 38'
expect 'result (mixed): 1/3'
test -f "$state/fraction.json.unreadable"
# And typing goes on under that limit.
runFraction "$state" "n$(printf '1%.0s' $(seq 39))"
expectError 'a part takes at most 38'

# A setting that cannot be written is said at once and fails the run (here: a folder where the
# settings' lock file goes); the state is still saved.
fresh
mkdir -p "$state/Preferences/.abacor.plist.lock"
runFraction "$state" 'mode improper 1_1/2 ='
expectStatus 1
expectError 'the settings cannot be saved in'
expectError 'cannot lock'
expect 'result (improper): 3/2'
test -f "$state/fraction.json"
rmdir "$state/Preferences/.abacor.plist.lock"
runFraction "$state" 'mode improper'
expectStatus 0

# A state folder whose lock cannot be taken (its lock file a directory, or a link): said, nothing
# saved, the run fails, in both calculators and in a piped session; what was saved before stays.
for kind in directory link; do
    fresh
    run "$state" --keys 'ac 2 ='
    mv "$state/standard.archive" "$work/saved"
    rm -f "$state/.abacor.lock"
    if [ "$kind" = directory ]; then mkdir "$state/.abacor.lock"; else ln -s "$work/elsewhere" "$state/.abacor.lock"; fi
    mv "$work/saved" "$state/standard.archive"
    cp "$state/standard.archive" "$work/before"
    run "$state" --keys '+ 3 ='
    expectStatus 1
    expectError "cannot lock the state folder $state"
    expectError 'nothing is saved in this run'
    expect 'equation: 2+3=5'
    cmp -s "$state/standard.archive" "$work/before" || { echo "the $kind lock: the state was written"; exit 1; }
    status=0
    output=$(printf '1 + 1 =\n2 + 2 =\n' | timeout 60 "$abacor" --state-dir "$state" 2>"$work/stderr") || status=$?
    errors=$(cat "$work/stderr")
    expectStatus 1
    [ "$(grep -c 'cannot lock the state folder' "$work/stderr")" -eq 1 ] || { echo "said more than once"; cat "$work/stderr"; exit 1; }
    expect 'display: 4'
    runFraction "$state" '1/2 + 1/4 ='
    expectStatus 1
    expectError 'cannot lock the state folder'
    expect 'result (mixed): 3/4'
    test ! -e "$state/fraction.json"
    test ! -e "$work/elsewhere"
done

# A state the user may not read (not checkable as root, who reads everything).
if [ "$(id -u)" -ne 0 ]; then
    fresh
    run "$state" --keys '1 ='
    chmod 000 "$state/standard.archive"
    run "$state" --keys '2 ='
    expectStatus 0
    expectError 'Permission denied'
    test ! -e "$state/standard.archive.unreadable"
    chmod 600 "$state/standard.archive"
fi
echo "stored files: all good"
