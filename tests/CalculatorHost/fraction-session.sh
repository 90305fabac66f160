#!/bin/sh
# The fraction calculator of the abacor host as a user meets it: keys on standard input, the
# display on standard output, the state kept between runs in a state directory of its own.
set -eu
abacor=$1
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT

run() {
    output=$(printf "$1" | "$abacor" --fraction --state-dir "$state" 2>"$state/stderr")
    errors=$(cat "$state/stderr")
}
expect() {
    printf '%s\n' "$output" | grep -qxF -- "$1" || { printf 'missing line: %s\n--- got:\n%s\n' "$1" "$output"; exit 1; }
}
expectError() {
    printf '%s\n' "$errors" | grep -qF -- "$1" || { printf 'missing error: %s\n--- got:\n%s\n' "$1" "$errors"; exit 1; }
}

# Precedence, lowest terms after each step, and the steps.
run 'n1 d2 + n1 d3 x 3/4\n=\n'
expect 'equation: 1/2 + 1/3 × 3/4'
expect 'result (mixed): 3/4'
expect '  1/3 × 3/4 = 3/12 = 1/4'
expect '  1/2 + 1/4 = 6/8 = 3/4'
test -f "$state/fraction.json"

# The next run restores the finished equation by solving it again; equals repeats the last
# operation on the result, and the chosen mode is kept too.
run '=\nmode improper\n'
expect 'equation: 3/4 × 3/4'
expect 'result (improper): 9/16'
run '1_1/2 + 3/4 =\nmode rational\n'
expect 'result (improper): 9/4'
expect '  1 1/2 + 3/4 = 18/8 = 9/4'
expect '  9/4 = 2 1/4'
expect 'result (rational): 2.25'
run 'mode\n'
expect 'result (mixed): 2 1/4'

# An open end is repaired; findings are worded; pasted numbers become fractions.
run 'ac 1/2 + =\n'
expect 'equation: 1/2 + 1/2'
expect 'result (mixed): 1'
run 'ac n1 =\n'
expect 'not solved: a denominator is missing (item 0)'
run 'ac paste 1.5 - 3/4 =\n'
expect 'equation: 1 1/2 − 3/4'
expect 'result (mixed): 3/4'
run 'ac 1/4 - 1/2 =\n'
expect 'result (mixed): -1/4'

# A zero typed as an operand is the operand 0, never a gap the repair fills with the operand
# before it; a digit the calculator does not take is reported.
for case in '5 x 0 =|5 × 0|0' '5 - 0 =|5 − 0|5' '3 : 0 =|3 ÷ 0|Error' '10/4 + 0 =|10/4 + 0|2 1/2' \
    '1 / 0 =|1 ÷ 0|Error' '0 + 2 =|0 + 2|2'; do
    keys=${case%%|*}; rest=${case#*|}
    run "ac $keys\n"
    expect "equation: ${rest%%|*}"
    expect "result (mixed): ${rest#*|}"
done
run 'ac w00 + 1 =\n'
expectError '"w00": the digit 0 was not taken'
expect 'equation: 0 + 1'
expect 'result (mixed): 1'

# Bad keys are reported and skipped; the rest of the line still counts.
run 'ac 2 bogus + 3 =\n'
expectError 'unknown key "bogus"'
expect 'result (mixed): 5'

# A zero result is 0 in every mode, also when the operand has no parts (only its sign).
run 'ac neg =\n'
expect 'result (mixed): 0'
run 'mode rational\n'
expect 'result (rational): 0'
run 'ac 1/2 - 1/2 =\nmode improper\n'
expect 'result (improper): 0'
run 'mode mixed\n'

# Beyond the decimal's 38 digits a result is no number (shown as Error), never a rounded one; a
# part takes at most 38 digits.
run 'ac 99999999999999999999 x 99999999999999999999 =\n'
expect 'result (mixed): Error'
run 'ac 10000000000000000000 x 100000000000000000000 =\n'
expect 'result (mixed): 1000000000000000000000000000000000000000'
run 'ac w1234567890123456789012345678901234567890\n'
expectError 'has 40 digits in one part; a part takes at most 38'
run 'ac 12345678901234567890123456789012345678/7 =\n'
expect 'result (mixed): 1763668414462081127160493827001763668 2/7'
run 'ac 12345678901234567890123456789012345678/7 x 100 =\n'
expect 'result (mixed): Error'

# A failed value reads "Error" everywhere: the result line, the steps, the picture's text.
run 'ac 1 / 0 =\n'
expect 'result (mixed): Error'
expect '  1 ÷ 0 = Error'
printf '%s\n' "$output" | grep -q 'NaN\|not a number' && { echo 'a failed value is not written Error'; exit 1; }

# A run of keys is read a key at a time; a "-" at its start or after an operator is a sign.
for case in '1/2+1/3=|1/2 + 1/3|5/6' '-1_1/2x-3/4=|-1 1/2 × -3/4|1 1/8' '3/4-1/4=|3/4 − 1/4|1/2' \
    '1/2÷1/4=|1/2 ÷ 1/4|2'; do
    keys=${case%%|*}; rest=${case#*|}
    run "ac $keys\n"
    expect "equation: ${rest%%|*}"
    expect "result (mixed): ${rest#*|}"
done
# An operand typed after a result starts afresh, its sign too.
run 'ac 1/2 + 1/3 =\n-1/2 + 1 =\n'
expect 'equation: -1/2 + 1'
expect 'result (mixed): 1/2'

# A decimal is refused and stops the line, said with what is not run: status 3 when the input is
# that one line, and the line after it is still run otherwise.
status=0
output=$(printf 'ac 0.5 + 1/4 =\n' | "$abacor" --fraction --state-dir "$state" 2>"$state/stderr") || status=$?
errors=$(cat "$state/stderr")
[ "$status" -eq 3 ] || { echo "a refused decimal gave status $status"; exit 1; }
expectError '"0.5" is a decimal, which the fraction keys do not take'
expectError 'not run: "+ 1/4 ="'
printf '%s\n' "$output" | grep -q '1/4' && { echo 'keys after a refused decimal were run'; exit 1; }
status=0
output=$(printf 'ac 1/2+0.5=\n1/3 =\n' | "$abacor" --fraction --state-dir "$state" 2>"$state/stderr") || status=$?
errors=$(cat "$state/stderr")
[ "$status" -eq 0 ] || { echo "a session with a refused decimal gave status $status"; exit 1; }
expectError 'not run: "="'
expect 'equation: 1/2 + 1/3'

# An unknown mode keeps the mode; an item outside the equation is refused and the cursor stays.
run 'mode improper\nmode banana\n'
expectError 'unknown mode "banana" (mixed, improper or rational); the mode stays improper'
run 'ac 3/2 =\n'
expect 'result (improper): 3/2'
run 'mode mixed\nac 1_5/8 + 3\nat 99\nat -1\nat 0 1/2\n'
expectError 'there is no item 99 in the equation (its items are 0 to 2); the cursor stays'
expectError 'there is no item -1 in the equation'
# Typed digits go to the selected operand's parts.
expect 'equation: 1 51/82 + 3'
expect 'cursor: item 0'

# help lists the keys with an example each.
run 'help\n'
for word in '2_1/3 + 3/4 =' 'paste 0.75' 'at 0 1/2 makes 1 51/82' 'mode improper' 'no decimals' 'Ctrl-C'; do
    printf '%s\n' "$output" | grep -qF -- "$word" || { echo "help does not show $word"; exit 1; }
done

# A state file that cannot be read is kept aside, and the calculator starts afresh.
printf 'not json' > "$state/fraction.json"
run '1/3 =\n'
expectError 'cannot be used'
test "$(cat "$state/fraction.json.unreadable")" = 'not json'
expect 'result (mixed): 1/3'
run ''
expect 'equation: 1/3'
echo "fraction session: all good"
