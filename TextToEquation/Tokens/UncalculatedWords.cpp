#include "TextToEquation/Tokens/UncalculatedWords.h"

#include "Platform/Foundation/Text/StringFunctions.h"

#include <algorithm>
#include <array>
#include <string>

namespace Abacor::UncalculatedWords {

namespace {

constexpr auto uncalculatedWords = std::to_array<std::string_view>({
    // Powers and roots other than the square.
    "cube",
    "cubed",
    "cubes",
    "power",
    "powers",
    "exponent",
    "√",
    "∛",
    "∜",
    "^",
    // Fractions and multiples said in words.
    "half",
    "halves",
    "halved",
    "third",
    "thirds",
    "quarter",
    "quarters",
    "fourth",
    "fourths",
    "fifth",
    "fifths",
    "sixth",
    "sixths",
    "seventh",
    "sevenths",
    "eighth",
    "eighths",
    "ninth",
    "ninths",
    "tenth",
    "tenths",
    "hundredth",
    "hundredths",
    "thousandth",
    "thousandths",
    "double",
    "doubled",
    "triple",
    "tripled",
    "quadruple",
    "twice",
    "thrice",
    "dozen",
    "dozens",
    "permille",
    "‰",
    // Functions, and the operations said by the name of their result.
    "log",
    "logarithm",
    "logarithms",
    "ln",
    "sine",
    "sin",
    "cosine",
    "cos",
    "tangent",
    "tan",
    "factorial",
    "!",
    "modulo",
    "mod",
    "modulus",
    "remainder",
    "reciprocal",
    "inverse",
    "absolute",
    "round",
    "rounded",
    "average",
    "mean",
    "sum",
    "product",
    "difference",
    "quotient",
    "over",
    "into",
    "divided into",
    "divide into",
    "negative",
    // Constants.
    "pi",
    "π",
});

} // namespace

std::span<const std::string_view> all()
{
    return uncalculatedWords;
}

std::size_t match(std::string_view word, std::string_view next)
{
    // No listed word is longer than this: most words of a text are told apart without lower-casing.
    constexpr std::size_t longest = 12;
    if (word.size() > longest)
        return 0;
    std::string lowered = Foundation::lowercased(word);
    if (!next.empty() && next.size() <= longest) {
        std::string phrase = lowered + " " + Foundation::lowercased(next);
        if (std::find(uncalculatedWords.begin(), uncalculatedWords.end(), phrase) != uncalculatedWords.end())
            return 2;
    }
    return std::find(uncalculatedWords.begin(), uncalculatedWords.end(), lowered) != uncalculatedWords.end()
        ? 1
        : 0;
}

} // namespace Abacor::UncalculatedWords
