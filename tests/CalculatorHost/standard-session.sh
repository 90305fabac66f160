#!/bin/sh
# The standard calculator of the abacor host as a user meets it: one line of keys per run
# (--keys), the display on standard output, the engine state kept between runs.
set -eu
abacor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
state="$work/state"
export ORVANE_LOCALE=en_US

run() {
    status=0
    output=$("$abacor" --state-dir "$state" --keys "$1" 2>"$work/stderr") || status=$?
    errors=$(cat "$work/stderr")
}
expect() {
    printf '%s\n' "$output" | grep -qxF -- "$1" || { printf 'missing line: %s\n--- got:\n%s\n' "$1" "$output"; exit 1; }
}
expectError() {
    printf '%s\n' "$errors" | grep -qF -- "$1" || { printf 'missing error: %s\n--- got:\n%s\n' "$1" "$errors"; exit 1; }
}
expectStatus() {
    [ "$status" -eq "$1" ] || { printf 'exit status %s, expected %s\n' "$status" "$1"; exit 1; }
}

# One line, then the process ends; the state file is written whole.
run '2 + 3 = = ='
expect 'equation: 8+3=11'
expect 'display: 11'
expectStatus 0
test -f "$state/standard.archive"
ls "$state" | grep -q tmp && { echo 'a temporary file was left behind'; exit 1; }

# A calculation goes on in the next run, modes and memory included.
run 'ac 12 + 3 m+ deg'
expect 'equation: 12+3'
expect 'memory: 3'
expect 'modes: deg'
run 'x 2'
expect 'equation: 12+3×2'
run '= + mr ='
expect 'equation: 18+3=21'
expect 'memory: 3'
expect 'modes: deg'

# A bad key is reported and ends the line, which says where it stopped and exits with status 3:
# the keys after it would build on a calculation the user did not type.
run '1 + wrong 1 ='
expectStatus 3
expectError 'unknown key "wrong"'
expectError 'the line stops at "wrong"; not run: "1 ="'
expect 'equation: 1+'
run 'ac 5 + 3 sqr t ='
expectStatus 3
expectError 'the line stops at "sqr"; not run: "t ="'
expect 'equation: 5+3'

# An error shown once, then a fresh start also after a restart.
run '1 / 0 +'
expect 'display: Error'
run '7'
expect 'equation: 7'

# A state file that cannot be read is kept aside and the calculation starts afresh.
printf 'not an archive' > "$state/standard.archive"
run '4'
expectStatus 0
expectError 'cannot be used'
expect 'equation: 4'
test -f "$state/standard.archive.unreadable"
run '+ 1 ='
expect 'equation: 4+1=5'

# Without --state-dir the state lives under $XDG_STATE_HOME/abacor.
output=$(XDG_STATE_HOME="$work/xdg" "$abacor" --keys '6 x 7 =')
expect 'equation: 6×7=42'
test -f "$work/xdg/abacor/standard.archive"
# The repeat memory of "=" belongs to the running engine, not to the state: after a restart "="
# on a result gives the result again.
output=$(XDG_STATE_HOME="$work/xdg" "$abacor" --keys '=')
expect 'equation: 42=42'

# Standard input, line by line; quit ends the session.
output=$(printf '1 + 1 =\nquit\n2 + 2 =\n' | "$abacor" --state-dir "$work/stdin")
expect 'equation: 1+1=2'
printf '%s\n' "$output" | grep -q '2+2' && { echo 'a line after quit was run'; exit 1; }

# --keys stops at the first key that shows the error text, shows it and exits with status 3.
rm -rf "$work/errors"
status=0
output=$("$abacor" --state-dir "$work/errors" --keys "1 $(printf '/10 %.0s' $(seq 300))=" 2>"$work/stderr") || status=$?
expectStatus 3
expect 'display: Error'
errors=$(cat "$work/stderr")
expectError 'the calculation ends in an error at "/"; not run: "10 /10'

# So does "=" in edit mode when its result is an error, and the display shows the error.
run 'ac 1 / 0 edit left ='
expectStatus 3
expect 'equation: 1÷0=Error'
expect 'display: Error'
expectError 'the calculation ends in an error at "="'

# After "ee" a signed whole number is the exponent, its minus sign included; an exponent whose
# power of ten no decimal holds is refused there, never read as a subtraction.
run 'ac 9 ee -5 ='
expectStatus 0
expect 'equation: 9EE-5=0.00009'
run 'ac 9 ee -999999 + 1 ='
expectStatus 3
expectError 'the exponent "-999999" is outside the decimal'"'"'s range'
expectError 'the line stops at "-999999"; not run: "+ 1 ="'
expect 'equation: 9EE'

# Texts stop at an error as keys do: never a number built on the equation the engine started
# afresh. The text echoed back is cut short.
status=0
output=$("$abacor" --state-dir "$state" --text "10 divided by 0 plus 1" 2>"$work/stderr") || status=$?
errors=$(cat "$work/stderr")
expectStatus 3
expect 'display: Error'
expectError 'ends in an error; the rest of the text is not run'
run 'text: 9 divided by 0 minus 9'
expectStatus 3
expect 'display: Error'
status=0
output=$("$abacor" --state-dir "$state" --text "$(printf 'x%.0s' $(seq 500))" 2>"$work/stderr") || status=$?
expectStatus 1
[ "$(wc -c < "$work/stderr")" -lt 200 ] || { echo 'the whole text was echoed back'; exit 1; }

# A spoken sign before a function applies to its value.
status=0
output=$("$abacor" --state-dir "$state" --text "minus square root of 9" 2>"$work/stderr") || status=$?
expectStatus 0
expect 'display: -3'

# A text with nothing to calculate exits with status 1 however it comes: --text, a "text:" line in
# --keys, or one of standard input.
status=0
output=$("$abacor" --state-dir "$state" --text "hello there" 2>"$work/stderr") || status=$?
errors=$(cat "$work/stderr")
expectStatus 1
expectError 'nothing to calculate in "hello there"'
run 'text: hello there'
expectStatus 1
expectError 'nothing to calculate in "hello there"'
expect 'equation: 0'
run 'text: two plus 2'
expectStatus 0
expect 'display: 4'
status=0
output=$(printf 'text: hello there\n1 + 1 =\n' | "$abacor" --state-dir "$state" 2>"$work/stderr") || status=$?
errors=$(cat "$work/stderr")
expectStatus 1
expectError 'nothing to calculate in "hello there"'
expect 'equation: 1+1=2'

# Control characters typed are echoed escaped, never as they are.
status=0
"$abacor" --state-dir "$work/errors" --keys "$(printf '2 +\033[2J 3')" >/dev/null 2>"$work/stderr" || status=$?
expectStatus 3
grep -qF 'unknown key "+\x1b[2J"' "$work/stderr" || { echo 'the escape sequence was not shown escaped'; exit 1; }
if grep -q "$(printf '\033')" "$work/stderr"; then echo 'a raw escape reached the terminal'; exit 1; fi

# A typed number grouped as the display writes it is read with its grouping; a separator anywhere
# else keeps the keyboard's meaning (in en_US "," is also the decimal key).
for case in '1,000+1=|equation: 1,000+1=1,001' '12,345.6 + 1 =|equation: 12,345.6+1=12,346.6' \
    '1,5 x 2 =|equation: 1.5×2=3' '1,00 + 1 =|equation: 1.00+1=2'; do
    run "ac ${case%%|*}"
    expectStatus 0
    expect "${case#*|}"
done
status=0
output=$(ORVANE_LOCALE=de_DE "$abacor" --state-dir "$work/de" --keys 'ac 1.000,5+1=' 2>"$work/stderr") || status=$?
expectStatus 0
expect 'equation: 1.000,5+1=1.001,5'
# "00" is two zeros.
run 'ac 5 00 + 1 ='
expect 'equation: 500+1=501'

# Digits past the number's budget: a --keys line stops at the first the number does not take,
# names it and exits 3; a session line says what was not taken and goes on.
run "ac $(printf '9%.0s' $(seq 500)) + 1 ="
expectStatus 3
expect 'equation: 9,999,999,999,999'
expectError 'the number takes no more digits at "9"; not run: "9999'
run 'ac 0.1234567890123456 + 1'
expectStatus 3
expectError 'the number takes no more digits at "5"; not run: "6 + 1"'
run 'ac 1234567890 000 000'
expectStatus 3
expectError 'the number takes no more digits at "000"'
run 'ac 1234567890123 . 5'
expectStatus 3
expectError 'the number takes no more digits at "."; not run: "5"'
status=0
output=$(printf 'ac 12345678901234567 + 1 =\n' | "$abacor" --state-dir "$work/budget" 2>"$work/stderr") || status=$?
errors=$(cat "$work/stderr")
expectStatus 0
expectError 'the number takes no more digits; not taken: "4567"'
expect 'equation: 1,234,567,890,123+1=1,234,567,890,124'
# A digit the number takes after the budget is met elsewhere (a new number, edit mode) is taken.
run 'ac 1234567890123 + 4 ='
expectStatus 0
expect 'display: 1,234,567,890,127'

# Every line shows the equation and display it leaves: a fresh state is 0.
for word in done edit; do
    rm -rf "$work/fresh"
    status=0
    output=$("$abacor" --state-dir "$work/fresh" --keys "$word" 2>"$work/stderr") || status=$?
    expectStatus 0
    expect 'equation: 0'
    expect 'display: 0'
done

# Functions act on the number before them; "ee" takes a signed exponent, and "ee -" is a
# subtraction; "2nd" changes no key.
for case in '9 sqrt|display: 3' 'sqrt 9|display: 9' '1 ee -5 =|equation: 1EE-5=0.00001' \
    '1 ee 5 neg =|equation: 1EE-5=0.00001' '1 ee - 5 =|equation: 1-5=-4' \
    '2nd 9 sqrt|display: 3'; do
    run "ac ${case%%|*}"
    expect "${case#*|}"
done
expect 'modes: 2nd'
run '2nd'
printf '%s\n' "$output" | grep -q 'modes: 2nd' && { echo '2nd did not switch back'; exit 1; }

# --keys goes on from the equation the last run left open, until ac.
run 'ac 9 ee -129'
expectStatus 3
run '5 + 3'
expect 'equation: 9EE5+3'
run 'ac 5 + 3 ='
expect 'equation: 5+3=8'

# help lists the keys with an example each.
output=$(printf 'help\n' | "$abacor" --state-dir "$work/help")
for word in '9 sqrt' '1 ee -5' '2nd' 'asin' 'ac 1 + 1 =' 'Ctrl-C' 'render eq.png'; do
    printf '%s\n' "$output" | grep -qF -- "$word" || { echo "help does not show $word"; exit 1; }
done

# --keys belongs to the standard calculator.
status=0
"$abacor" --fraction --keys '1' >/dev/null 2>&1 || status=$?
expectStatus 2
echo ok
