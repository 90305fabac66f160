// Sanitizing and merging: whole texts through the passes in their order, each pass on its own,
// and the one-walk passes against the rules' restart-after-each-change form on random lists.
#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "TextToEquation/Parser/TextToEquationParser.h"
#include "TextToEquation/Sanitizer/EquationTokenSanitizer.h"
#include "TextToEquation/Sanitizer/EquationTokensMerger.h"
#include "TextToEquationTestSupport.h"

#include <gtest/gtest.h>
#include <random>

using namespace Abacor;
using Foundation::DecimalNumber;
using TextToEquationTesting::describe;
using TextToEquationTesting::inputs;
using Item = EquationToken::Item;
using Op = EquationToken::OperatorToken;
using Unary = EquationToken::UnaryLeftOperatorToken;
using Mergeable = EquationToken::MergeableOperatorToken;

namespace {

// Without an input the token keeps the text of its value, so number("5") has the input "5", while
// number("-5", "minus 5") stands for a number merged from two words.
EquationToken number(const char* value, std::string input = "")
{
    return EquationToken(Item::number(), input.empty() ? value : input, DecimalNumber(value));
}
EquationToken binary(Op op, std::string input = "op")
{
    return EquationToken(Item::binaryOperator(op), std::move(input));
}
EquationToken unary(Unary op, std::string input = "unary")
{
    return EquationToken(Item::unaryLeftOperator(op), std::move(input));
}
EquationToken mergeable(Mergeable op, std::string input)
{
    return EquationToken(Item::mergeableOperator(op), std::move(input));
}
// A scale token carries its value as well as its kind, so "hundred" can either multiply the number
// before it or become 100 itself.
EquationToken scale(const char* value, std::string input)
{
    return EquationToken(Item::numberScale(), std::move(input), DecimalNumber(value));
}

// Runs each text through the whole parser, so a row shows the joint effect of splitting,
// tokenizing and the passes. In "minus square root of 9" the minus has no number to join, so it
// becomes the factor -1 with a multiplication sign, and the function moves behind its 9.
TEST(EquationTokensMergerTests, TextsComeOutOfThePassesAsTheirSpeakersMeanThem)
{
    const struct Case {
        const char* text;
        const char* tokens;
        // The words each token was made from, in the same order as the tokens. For "two hundred
        // times 4" the first two words become one token, 200, whose input is "two hundred", so
        // both columns have three parts.
        const char* inputs;
    } cases[] = {
        { "minus 5", "-5", "minus 5" },
        { "5 minus 3", "5 | subtraction | 3", "5 | minus | 3" },
        { "5 times minus 3", "5 | multiplication | -3", "5 | times | minus 3" },
        { "minus minus 3", "-3", "minus 3" },
        { "minus -3", "-3", "-3" }, // the minus does not merge; the leading subtraction goes
        { "5-3", "5 | subtraction | 3", "5 | - | 3" },
        { "5 -3", "5 | subtraction | 3", "5 | - | 3" },
        { "5 + -3", "5 | addition | -3", "5 | + | -3" },
        { "-3", "-3", "-3" },
        { "5 -0", "5 | subtraction | 0", "5 | - | 0" },
        // A function said before its number follows it, where the engine's key takes it.
        { "square root 9", "9 | square root", "9 | square root" },
        { "root 9", "9 | square root", "9 | root" },
        { "5 square", "5 | square", "5 | square" },
        { "5 plus times 3", "5 | multiplication | 3", "5 | times | 3" },
        { "5 plus percent 3", "5 | addition | 3 | percent", "5 | plus | 3 | percent" },
        { "minus square root of 9", "-1 | multiplication | 9 | square root", "minus | × | 9 | square root" },
        { "square root of minus 16", "-16 | square root", "minus 16 | square root" },
        { "square root of minus (16)", "", "" }, // no place for the function: nothing
        { "plus 5", "5", "5" },
        { "two hundred", "200", "two hundred" },
        { "3 thousand", "3000", "3 thousand" },
        { "five million two", "5000002", "five million two" },
        { "twenty five", "25", "twenty five" },
        { "ninety nine", "99", "ninety nine" },
        { "two hundred twenty five", "225", "two hundred twenty five" },
        { "twenty five thousand", "25000", "twenty five thousand" },
        { "minus twenty five", "-25", "minus twenty five" },
        { "5 minus twenty five", "5 | subtraction | 25", "5 | minus | twenty five" },
        { "minus five hundred", "-500", "minus five hundred" },
        { "5 3", "53", "5 3" }, // said one by one: joined digit by digit
        { "one two three", "123", "one two three" },
        { "1 000", "1000", "1 000" }, // the zeros as written
        { "twenty 5", "205", "twenty 5" }, // only spelled-out words make one number
        { "hundred", "100", "hundred" }, // a lone scale word is a number
        { "two hundred times 4", "200 | multiplication | 4", "two hundred | times | 4" },
        { "what is 7 divided by 2", "7 | division | 2", "7 | divided | 2" },
        { "10 Per cent", "10 | percent", "10 | percent" }, // in any case
        { "10 per cent", "10 | percent", "10 | percent" },
        { "1,000,000 plus 1", "1000000 | addition | 1", "1,000,000 | plus | 1" },
        { "+ - × ÷ % √", "", "" }, // only operators: the last binary one stays, then goes from the start
        { "", "", "" },
    };
    // One parser serves all rows, so anything it carried over from one text would show in the next
    // row.
    TextToEquationParser parser;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto tokens = parser.tokens(test.text);
        EXPECT_EQ(describe(tokens), test.tokens);
        EXPECT_EQ(inputs(tokens), test.inputs);
    }
}

// Calls the merge step directly on small lists, where the neighbours of the mergeable token decide
// the outcome: it joins the number after it, joins the function before it, or becomes a plain
// operator in its own place.
TEST(EquationTokensMergerTests, TryMergeResolvesOneMergeableToken)
{
    EquationTokens tokens { mergeable(Mergeable::subtraction, "minus"), number("5") };
    // Two tokens become one: the value takes the sign, and the input joins both words with a
    // space.
    EXPECT_EQ(EquationToken::tryMerge(Mergeable::subtraction, tokens, 0),
        (EquationTokens { number("-5", "minus 5") }));
    // After an operand it is a subtraction.
    tokens = { number("2"), mergeable(Mergeable::subtraction, "minus"), number("5") };
    EXPECT_EQ(describe(EquationToken::tryMerge(Mergeable::subtraction, tokens, 1)), "2 | subtraction | 5");
    // Before a negative number, or at the end, too.
    tokens = { mergeable(Mergeable::subtraction, "minus"), number("-3") };
    EXPECT_EQ(describe(EquationToken::tryMerge(Mergeable::subtraction, tokens, 0)), "subtraction | -3");
    tokens = { number("2"), binary(Op::addition), mergeable(Mergeable::subtraction, "minus") };
    EXPECT_EQ(
        describe(EquationToken::tryMerge(Mergeable::subtraction, tokens, 2)), "2 | addition | subtraction");
    // Root after square joins it; alone it is the square root.
    tokens = { unary(Unary::square, "square"), mergeable(Mergeable::root, "root"), number("9") };
    // The index is that of "root", but the merge also takes in the token before it, so the list
    // gets shorter on the left of the given position.
    auto merged = EquationToken::tryMerge(Mergeable::root, tokens, 1);
    EXPECT_EQ(merged, (EquationTokens { unary(Unary::squareRoot, "square root"), number("9") }));
    tokens = { mergeable(Mergeable::root, "root") };
    EXPECT_EQ(EquationToken::tryMerge(Mergeable::root, tokens, 0),
        (EquationTokens { unary(Unary::squareRoot, "root") }));
    // A position outside the list, or of another kind of token, changes nothing.
    EXPECT_EQ(EquationToken::tryMerge(Mergeable::root, tokens, 3), tokens);
    // The list still holds the lone "root", so asking for a subtraction at position 0 meets the
    // wrong kind and returns the list as it was.
    EXPECT_EQ(EquationToken::tryMerge(Mergeable::subtraction, tokens, 0), tokens);
}

TEST(EquationTokensMergerTests, SpecialNumbersMergeWalksFromTheGivenPositionAndKeepsUnreadableRuns)
{
    EquationTokensMerger merger;
    EquationTokens tokens { number("2", "two"), scale("100", "hundred"), binary(Op::addition),
        number("3", "three"), scale("1000", "thousand") };
    // From -1 the walk covers the whole list: 2 and 100 make 200, the addition ends that run, and
    // 3 and 1000 make 3000.
    EXPECT_EQ(describe(merger.performSpecialNumbersMerge(tokens, -1)), "200 | addition | 3000");
    // Starting at 1 leaves "two" outside the walk. "hundred" alone is no readable run and stays a
    // scale, while the run after the addition still merges.
    EXPECT_EQ(describe(merger.performSpecialNumbersMerge(tokens, 1)), "2 | scale 100 | addition | 3000");
    // A start beyond the end of the list merges nothing.
    EXPECT_EQ(describe(merger.performSpecialNumbersMerge(tokens, 7)), describe(tokens));
    // A scale word first does not read: the run stays as it was.
    tokens = { scale("100", "hundred"), scale("100", "hundred") };
    EXPECT_EQ(describe(merger.performSpecialNumbersMerge(tokens, -1)), "scale 100 | scale 100");
    // Only the first entry of a run may be negative; a negative one ends a run and starts none.
    tokens = { number("2", "two"), number("-3"), scale("100", "hundred") };
    EXPECT_EQ(describe(merger.performSpecialNumbersMerge(tokens, -1)), "2 | -3 | scale 100");
    tokens = { number("2", "two"), scale("100", "hundred"), number("-3"), scale("1000", "thousand") };
    // Here the run before the negative number did merge, into 200, and -3 then takes its own scale
    // word to make -3000. In the list above, where "two" stood alone, -3 and "hundred" stayed
    // apart.
    EXPECT_EQ(describe(merger.performSpecialNumbersMerge(tokens, -1)), "200 | -3000");
}

// The first two passes change the list they are given; the others return their result, so their
// input can be compared with it.
TEST(EquationTokensMergerTests, SanitizerPassesDoWhatEachSays)
{
    EquationTokenSanitizer sanitizer;
    // A token can be of the number kind and still hold no value, as "NaN?" does here. It is no
    // unknown, so it takes the second pass to remove it.
    EquationTokens tokens { EquationToken(Item::unknown(), "what"), number("5"),
        EquationToken(Item::number(), "NaN?"), binary(Op::addition) };
    sanitizer.sanitizeUnknowns(tokens);
    sanitizer.sanitizeEmptyNumbers(tokens);
    EXPECT_EQ(describe(tokens), "5 | addition");

    auto scales = sanitizer.sanitizeNumberScales({ { scale("100", "hundred"), binary(Op::addition) } });
    EXPECT_EQ(describe(scales.tokens), "100 | addition");
    EXPECT_EQ(scales.tokens[0].input(), "hundred");
    // The result also carries the list as it was before the pass, with the scale word not yet
    // turned into a number.
    EXPECT_EQ(describe(scales.input.tokens), "scale 100 | addition");

    auto start = sanitizer.removeBinaryOperatorAtStart(
        { { binary(Op::addition), binary(Op::division), number("1") } });
    // Only one operator goes, so the division that followed the addition now stands first.
    EXPECT_EQ(describe(start.tokens), "division | 1");

    // A negative number right after a function or a scale word lacks its operator, so its sign
    // becomes a subtraction and its magnitude follows. The "-0" is split too, although its value
    // is equal to zero.
    EXPECT_EQ(describe(sanitizer.sanitizeNegativeNumberOperandsMissingBinaryOperator({ unary(Unary::percent),
                  number("-2", "--2-"), scale("100", "hundred"), number("-0", "-0") })),
        "percent | subtraction | 2 | scale 100 | subtraction | 0");
    // The split puts the subtraction at index 1 and the magnitude at index 2. The dashes at both
    // ends of "--2-" are gone from its input, since the sign now has a token of its own.
    EXPECT_EQ(
        sanitizer
            .sanitizeNegativeNumberOperandsMissingBinaryOperator({ number("1"), number("-2", "--2-") })[2]
            .input(),
        "2");
}

// The rules' own form of the restarting passes, one change at a time: the reference the one-walk
// passes must equal.
namespace reference {

// Tells whether a number token is written with a minus. Scale words and number tokens without a
// value do not count.
bool negativeOrMinusZero(const EquationToken& token)
{
    if (!token.item().isNumber() || !token.value())
        return false;
    if (*token.value() < DecimalNumber::zero())
        return true;
    // Minus zero compares equal to zero, so its sign can be read only from the input text.
    return *token.value() == DecimalNumber::zero() && token.input().starts_with('-');
}

// Splits a negative number that follows an operand or a function: 5, -3 becomes 5, subtraction, 3.
// The search starts at index 1, so a negative number at the head of the list keeps its sign.
EquationTokens negativeNumbers(EquationTokens tokens)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const auto& before = tokens[i - 1].item();
            if (negativeOrMinusZero(tokens[i])
                && (before.isUnaryLeftOperator() || before.isNumber() || before.isNumberScale())) {
                std::string input = tokens[i].input();
                while (!input.empty() && input.front() == '-')
                    input.erase(0, 1);
                while (!input.empty() && input.back() == '-')
                    input.pop_back();
                // The magnitude is built before the next statement overwrites tokens[i], because
                // it reads both the input and the value from there.
                EquationToken magnitude(Item::number(), input, absoluteValue(*tokens[i].value()));
                tokens[i] = binary(Op::subtraction, "-");
                tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, magnitude);
                changed = true;
                // Each split starts the search over. It comes to an end because the new magnitude
                // stands behind a binary operator and so no longer meets the condition.
                break;
            }
        }
    }
    return tokens;
}

// Resolves the first mergeable token, then searches again from the start, since a merge can change
// the neighbours of the tokens that follow. The loop ends only if each tryMerge leaves fewer
// mergeable tokens; one that returned the list unchanged would keep it running forever.
EquationTokens merge(EquationTokens tokens)
{
    while (true) {
        auto found = std::find_if(tokens.begin(), tokens.end(),
            [](const EquationToken& token) { return token.item().isMergeableOperator(); });
        if (found == tokens.end())
            return tokens;
        // The position is kept as an index because the assignment below replaces the list the
        // iterator points into.
        auto index = static_cast<std::size_t>(found - tokens.begin());
        tokens = EquationToken::tryMerge(*found->item().mergeableOperatorToken(), tokens, index);
    }
}

// Of two neighbouring binary operators the first is erased, so the last of a run wins: plus,
// times, plus leaves the final plus.
EquationTokens doubleBinary(EquationTokens tokens)
{
    // Written as i + 1 < size because size() - 1 would wrap around to a huge number on an empty
    // list.
    for (std::size_t i = 0; i + 1 < tokens.size();) {
        if (tokens[i].item().isBinaryOperator() && tokens[i + 1].item().isBinaryOperator()) {
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    return tokens;
}

// Erases a function that directly follows a binary operator. In 5, plus, percent, square, 3 the
// percent goes first, then the square has moved up behind the plus and goes as well.
EquationTokens binaryUnary(EquationTokens tokens)
{
    for (std::size_t i = 1; i < tokens.size();) {
        if (tokens[i].item().isUnaryLeftOperator() && tokens[i - 1].item().isBinaryOperator()) {
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
            // Starts over at 1, not 0, because the condition reads the token at i - 1.
            i = 1;
        } else {
            ++i;
        }
    }
    return tokens;
}

} // namespace reference

TEST(EquationTokensMergerTests, OneWalkPassesEqualTheRestartingRulesOnRandomLists)
{
    // The fixed seed gives the same lists on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(18);
    std::uniform_int_distribution<int> kind(0, 9), count(0, 14);
    // "-0" is among the values because its sign lives only in the input, the case a test on the
    // value alone would miss.
    const char* values[] = { "0", "-0", "3", "-3", "20", "-7" };
    auto randomToken = [&]() -> EquationToken {
        switch (kind(random)) {
        case 0:
            return binary(Op::addition, "plus");
        case 1:
            return binary(Op::multiplication, "times");
        case 2:
            return unary(Unary::square, "square");
        case 3:
            return unary(Unary::percent, "%");
        case 4:
            return mergeable(Mergeable::subtraction, "minus");
        case 5:
            return mergeable(Mergeable::root, "root");
        case 6:
            return scale("100", "hundred");
        // Kinds 7, 8 and 9 all end up here, so about three tokens in ten are numbers and operand
        // runs are common enough to be tested.
        default: {
            // The 6 must stay equal to the number of entries in values, or the index runs past the
            // array or leaves entries out.
            const char* value = values[random() % 6];
            return number(value, value);
        }
        }
    };
    EquationTokenSanitizer sanitizer;
    EquationTokensMerger merger;
    for (int round = 0; round < 3000; ++round) {
        EquationTokens tokens;
        // The count runs from 0 to 14, so empty lists and single tokens are tried too, where a
        // walk that looks at neighbours can go wrong at the ends.
        for (int n = count(random); n > 0; --n)
            tokens.push_back(randomToken());
        SCOPED_TRACE(describe(tokens));
        // Each pass gets the same random list, not the output of the pass before it, so it meets
        // combinations that an earlier pass would already have cleared away.
        EXPECT_EQ(sanitizer.sanitizeNegativeNumberOperandsMissingBinaryOperator(tokens),
            reference::negativeNumbers(tokens));
        EXPECT_EQ(merger.performMerge(tokens), reference::merge(tokens));
        EXPECT_EQ(sanitizer.sanitizeDoubleBinaryOperators(tokens), reference::doubleBinary(tokens));
        EXPECT_EQ(sanitizer.sanitizeBinaryUnaryOperators(tokens), reference::binaryUnary(tokens));
    }
}

TEST(EquationTokensMergerTests, LongListsPassInLinearTime)
{
    // Restarting from the start after each change would take minutes here.
    EquationTokens tokens;
    // Each round adds nine tokens, 180000 in all, with work in every round: -3 behind 5 has to be
    // split, "square" and "root" belong together, plus stands next to times, and "two hundred"
    // makes one number.
    for (int i = 0; i < 20000; ++i) {
        tokens.push_back(mergeable(Mergeable::subtraction, "minus"));
        tokens.push_back(binary(Op::addition, "plus"));
        tokens.push_back(binary(Op::multiplication, "times"));
        tokens.push_back(number("5"));
        tokens.push_back(number("-3"));
        tokens.push_back(unary(Unary::square, "square"));
        tokens.push_back(mergeable(Mergeable::root, "root"));
        tokens.push_back(number("2", "two"));
        tokens.push_back(scale("100", "hundred"));
    }
    EquationTokenSanitizer sanitizer;
    EquationTokensMerger merger;
    // From here each pass works on the output of the one before, so the size and the mix of the
    // list change along the way.
    tokens = sanitizer.sanitizeNegativeNumberOperandsMissingBinaryOperator(tokens);
    tokens = merger.performMerge(tokens);
    tokens = merger.performSpecialNumbersMerge(tokens, -1);
    tokens = sanitizer.sanitizeDoubleBinaryOperators(tokens);
    tokens = sanitizer.sanitizeBinaryUnaryOperators(tokens);
    // The bound is loose and only shows that the list was not emptied. No clock is read: a pass
    // that fell back to quadratic time would show in how long the test runs.
    EXPECT_GT(tokens.size(), 20000u);
}

} // namespace
