/*
 * Turns typed lines into operations on a fraction engine controller and reports the equation, the
 * result and any trouble as text. run() builds a session, restores the saved state, hands it to
 * runSession() and may draw a picture at the end. Each line goes through perform(), which splits
 * it at blanks, and performToken(), which tries the forms of a key in a fixed order and may expand
 * a run such as 1/2+1/3= in place within the line's tokens. A listener on the controller words
 * validation findings and raises a flag that render() reads. The helpers above the class parse and
 * word without touching the session, and restore() and save() share one check on the length of
 * operand parts.
 */
#include "CalculatorHost/FractionSession.h"

#include "Abacor/Views/FractionEquationCells.h"
#include "CalculatorHost/FractionEquationRender.h"
#include "CalculatorHost/LineReader.h"
#include "CalculatorHost/StateDirectory.h"
#include "CalculatorHost/TerminalText.h"
#include "FractionAbacor/Model/FractionError.h"
#include "FractionAbacor/Model/FractionOperandMutable.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Files/UserDefaults.h"
#include "Platform/Foundation/Text/Locale.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace CalculatorHost {

using namespace Abacor;
using Input = FractionEquationComposerInput;
using Digit = FractionEquationComposerOperandDigitInput;

// The help key prints this text as it stands. A key added to perform() or performToken() needs a
// line here and, when it is a word of lower-case letters, an entry in isKeyWord().
const char* const FractionSession::helpText
    = R"(Fraction keys, separated by blanks; a run of keys is read a key at a time: 1/2+1/3=
  3/4  2_1/3  5  -1/2   an operand (whole part, "_", numerator, "/", denominator):
                        2_1/3 + 3/4 =   (a part takes at most 38 digits; no decimals:
                        0.5 is refused, type 1/2 or paste 0.5)
  w12  n3  d4           digits aimed at the whole part, the numerator or the denominator
                        of the operand at the cursor: 3 n4 d5 is 3 4/5
  + - x /               operators (also * : and the signs − × ÷): 1/2 x 2/3 =
  =                     solve; again repeats the last operation on the result: 1/2 + 1/4 = =
  neg                   change the sign of the operand (also ±): 3/4 neg
  c  ac                 clear the operand, clear all: 1/2 + 3 c 1/4 =
  bw  bn  bd            backspace in the whole part, the numerator or the denominator:
                        2_3/45 bd   (2 3/4)
  at N  at end          put the cursor on item N (0 is the first), or back at the end; typed
                        digits go to that operand's parts: 1_5/8 + 3 at 0 1/2 makes 1 51/82
  paste 0.75            paste a number (or an operand such as 2_1/3) at the cursor: at 0 paste 0.75
  mode [mixed|improper|rational]   show results that way (no name: the next mode): mode improper
  render FILE.png       draw the equation as the calculator shows it into a PNG file: render eq.png
  help  quit            this text; end the session (also Ctrl-D; Ctrl-C drops the line typed)
)";

namespace {

constexpr const char* stateFileName = "fraction.json";
constexpr const char* resultModeKey = "resultMode";
constexpr const char* controllerKey = "controller";

// What the state file holds: the controller's own saved state. Files of earlier hosts also hold the
// display mode, which is read when the settings have none yet.
struct SessionFile {
    // Filled when an older file is read. save() passes none here, because the mode's place is the
    // settings.
    std::optional<FractionResultMode> mode;
    std::optional<FractionEngineControllerState> controller;

    void encode(Foundation::Encoder& encoder) const
    {
        encoder.beginObject();
        encoder.encodeIfPresent(resultModeKey, mode);
        encoder.encodeIfPresent(controllerKey, controller);
    }
    static SessionFile decode(const Foundation::Decoder& decoder)
    {
        auto mode = decoder.decodeIfPresent<FractionResultMode>(resultModeKey);
        auto controller = decoder.decodeIfPresent<FractionEngineControllerState>(controllerKey);
        return { mode, std::move(controller) };
    }
};

// The mode kept in the settings, when there is a valid one.
std::optional<FractionResultMode> storedMode(const Foundation::UserDefaults* settings)
{
    // No settings, no value, no integer, or a number outside 0 to 2 all count as no stored mode.
    // The range is tested on the 64-bit value before it is narrowed to int, so 4294967296 cannot
    // wrap round to 0 and pass for a mode.
    if (!settings)
        return std::nullopt;
    auto value = settings->object(FractionSession::resultModeSettingKey);
    auto raw = value ? value->get<std::int64_t>() : nullptr;
    if (!raw || *raw < 0 || *raw > 2)
        return std::nullopt;
    return Swift::fromRaw<FractionResultMode>(static_cast<int>(*raw));
}

// A part that is absent is not zero: it shows as "_", so a numerator 1 without a denominator reads
// "1/_".
std::string partText(const std::optional<Foundation::DecimalNumber>& part)
{
    return part ? part->description() : std::string("_");
}

// "-2 1/3", "3/4", "5", "1/_", "_".
std::string operandText(const FractionOperandType& operand)
{
    std::string whole = operand.integer() ? operand.integer()->description() : std::string();
    std::string fraction;
    // One part is enough to show the fraction bar, which keeps a half-typed fraction visible.
    // Whole part 2, numerator 1 and denominator 3 give whole "2" and fraction "1/3", joined by a
    // blank; a missing half adds no blank.
    if (operand.numerator() || operand.denominator())
        fraction = partText(operand.numerator()) + "/" + partText(operand.denominator());
    std::string text = whole.empty() ? fraction : fraction.empty() ? whole : whole + " " + fraction;
    if (text.empty())
        text = "_";
    // The sign goes on after the "_" for an empty operand is chosen, so an operand that has just
    // its sign reads "-_".
    return (operand.isNegative() ? "-" : "") + text;
}

// Finds the item's kind by trying the casts in turn. A null item fails all three and reads "?", as
// does an item of some other kind.
std::string itemText(const FractionEquationItem* item)
{
    if (auto* operand = dynamic_cast<const FractionOperandType*>(item))
        return operandText(*operand);
    if (auto* fractionOperator = dynamic_cast<const FractionOperator*>(item))
        return std::string(fractionOperator->operatorInput().rawValue());
    if (auto* error = dynamic_cast<const FractionError*>(item))
        return "[" + error->message() + "]";
    return "?";
}

// A template because equations and steps both pass their item lists through it; the elements must
// offer get(). An empty list gives an empty text, which is why show() words an empty equation
// itself.
template<class Items> std::string itemsText(const Items& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : " ") + itemText(item.get());
    return text;
}

std::string fractionText(const Fraction& fraction)
{
    return fraction.numerator().description() + "/" + fraction.denominator().description();
}

// An error action ends the text at once, before the step's result is looked at. Otherwise the
// items come first, then the result, then the simplified result when there is one: a result of 2/4
// simplified to 1/2 ends the line with " = 2/4 = 1/2".
std::string stepText(const FractionEngineStep& step)
{
    const auto& action = step.action().value();
    if (auto* error = std::get_if<FractionEngineStepAction::Error>(&action))
        return "error: " + error->message;
    // A failed value reads as the view writes it.
    std::string result = step.result().isNotANumber() ? std::string(FractionOperandCell::notANumberText)
                                                      : operandText(step.result());
    std::string text = itemsText(step.performedOn()) + " = " + result;
    if (step.simplifiedResult())
        text += " = " + fractionText(step.simplifiedResult()->result());
    return text;
}

std::string findingText(const FractionEquationValidatorError& error)
{
    using Type = FractionEquationValidatorError::ErrorType;
    std::string text;
    switch (error.errorType()) {
    case Type::missingNumerator:
        text = "a numerator is missing";
        break;
    case Type::missingDenominator:
        text = "a denominator is missing";
        break;
    case Type::denominatorIsZero:
        text = "a denominator is zero";
        break;
    case Type::doubleOperator:
        text = "two operators in a row";
        break;
    case Type::doubleOperand:
        text = "two operands in a row";
        break;
    case Type::invalidStartOfEquation:
        text = "the equation does not start with a number";
        break;
    case Type::invalidEndOfEquation:
        text = "the equation does not end with a number";
        break;
    }
    // The indices follow one "(item" separated by blanks: a double operator that relates to 1 and
    // 2 reads "two operators in a row (item 1 2)". Without indices the brackets are left out.
    if (!error.relatedIndices().empty()) {
        text += " (item";
        for (const auto& index : error.relatedIndices())
            text.append(" ").append(std::to_string(index.index()));
        text += ")";
    }
    return text;
}

// Code that prints the current mode dereferences this result without a check, so a mode added to
// the enumeration needs a case here. The names are also what the mode key accepts, through
// modeNamed().
std::optional<std::string_view> modeName(FractionResultMode mode)
{
    switch (mode) {
    case FractionResultMode::mixed:
        return "mixed";
    case FractionResultMode::improper:
        return "improper";
    case FractionResultMode::rational:
        return "rational";
    }
    return std::nullopt;
}

// Searches by comparing with modeName(), which keeps the spelling of the names in one place. The
// match is exact, and a mode without a name compares unequal to any text.
std::optional<FractionResultMode> modeNamed(std::string_view name)
{
    for (auto mode : Swift::allCases<FractionResultMode>()) {
        if (modeName(mode) == name)
            return mode;
    }
    return std::nullopt;
}

// Matches the whole token, first against the framework's own operator signs and then against the
// plain keyboard ones. "-" and "/" are therefore operators when they stand alone, while "-5" and
// "/4" fall through to literal().
std::optional<Input> operatorKey(std::string_view token)
{
    if (auto input = FractionOperatorInput::fromRaw(token))
        return Input::operator_(*input);
    if (token == "+")
        return Input::operator_(FractionOperatorInput::add);
    if (token == "-")
        return Input::operator_(FractionOperatorInput::subtract);
    if (token == "*" || token == "x")
        return Input::operator_(FractionOperatorInput::multiply);
    if (token == "/" || token == ":")
        return Input::operator_(FractionOperatorInput::divide);
    return std::nullopt;
}

// True for an empty text. literal() relies on that for parts left out, as in "3/"; a caller that
// needs at least one digit has to test for emptiness itself.
bool allDigits(std::string_view text)
{
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Compares with the ASCII digits directly. keysOfRun() calls this on single bytes of signs such as
// "×", whose char values may be negative, and the standard isdigit is undefined for those.
bool isDigitCharacter(char character)
{
    return character >= '0' && character <= '9';
}

// "5", "3/4", "2_3/4", "3/", "/4", each with an optional leading "-".
struct Literal {
    // The parts are views into the token that was parsed, so a Literal must not outlive that text.
    // An empty view means the part was not typed.
    bool isNegative = false;
    std::string_view whole, numerator, denominator;
};

// Splits at the first "/" and then at the first "_" before it. "-2_1/3" loses its sign, gives
// denominator "3" and leaves "2_1", which gives whole "2" and numerator "1". Without a "/" the
// token is a whole number. One side of the bar may be empty, as "3/" and "/4" are steps on the way
// to a full operand.
std::optional<Literal> literal(std::string_view token)
{
    Literal result;
    if (!token.empty() && token.front() == '-') {
        result.isNegative = true;
        token.remove_prefix(1);
    }
    if (token.empty())
        return std::nullopt;
    auto slash = token.find('/');
    if (slash == std::string_view::npos) {
        result.whole = token;
    } else {
        std::string_view before = token.substr(0, slash);
        result.denominator = token.substr(slash + 1);
        auto underscore = before.find('_');
        if (underscore == std::string_view::npos) {
            result.numerator = before;
        } else {
            result.whole = before.substr(0, underscore);
            result.numerator = before.substr(underscore + 1);
            // An underscore promises a whole part, so "_1/3" is refused.
            if (result.whole.empty())
                return std::nullopt;
        }
        // A bar with nothing on either side is no operand: this refuses "/" and "2_/".
        if (result.numerator.empty() && result.denominator.empty())
            return std::nullopt;
    }
    // Catches what the splits let through: "1/2/3" has the denominator "2/3" here, and "2_"
    // without a bar is still a whole part with an underscore in it.
    if (!allDigits(result.whole) || !allDigits(result.numerator) || !allDigits(result.denominator))
        return std::nullopt;
    return result;
}

// The digits of the longest part of a literal.
std::size_t longestPart(const Literal& value)
{
    return std::max({ value.whole.size(), value.numerator.size(), value.denominator.size() });
}

// Keeps a part that was not typed distinct from a zero, so pasting "3/" gives an operand without a
// denominator.
std::optional<Foundation::DecimalNumber> optionalPart(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    return Foundation::DecimalNumber(digits);
}

// A plain decimal number: an optional "-", digits, an optional "." and digits.
bool isDecimalText(std::string_view text)
{
    // Used for paste. Either side of the point may be empty but not both, so "5", "5." and ".5"
    // pass while "." and "-" do not. Without a point the length given to substr is npos, which
    // takes the whole text.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    auto dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    return !(whole.empty() && fraction.empty()) && allDigits(whole) && allDigits(fraction);
}

// A number with a decimal separator ("0.5", "-2,25"): a value the fraction keys do not take.
bool isTypedDecimal(std::string_view text)
{
    // Unlike isDecimalText() this needs a separator and also takes a comma. Splitting at the first
    // one leaves a second on the right, where the digit test refuses it: "1.2.3" is no decimal.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    auto separator = text.find_first_of(".,");
    if (separator == std::string_view::npos)
        return false;
    std::string_view whole = text.substr(0, separator);
    std::string_view fraction = text.substr(separator + 1);
    return !(whole.empty() && fraction.empty()) && allDigits(whole) && allDigits(fraction);
}

// The keys of a run such as "1/2+1/3=" or "-1_1/2x-3/4", read a key at a time: an operand (or a
// decimal, which is then refused) as long as it goes, an operator sign, "="; a "-" at the start or
// after an operator is the operand's sign. None when the run holds anything else.
std::optional<std::vector<std::string>> keysOfRun(std::string_view run)
{
    // For "1/2-1/3" the first operand clears operandMayFollow, so the "-" becomes a key of its
    // own: "1/2", "-", "1/3". In "1/2x-3/4" the "x" sets it again and the last key is "-3/4".
    // Joined together, the keys are exactly the run.
    std::vector<std::string> keys;
    bool operandMayFollow = true; // at the start, or after an operator
    for (std::size_t at = 0; at < run.size();) {
        const std::size_t start = at;
        // The "-" is taken as a sign just when a digit follows. Otherwise `at` stays put and the
        // character is read as an operator below.
        if (operandMayFollow && run[at] == '-' && at + 1 < run.size() && isDigitCharacter(run[at + 1]))
            ++at;
        if (at < run.size() && isDigitCharacter(run[at])) {
            // Digits, and after them one "_" (a whole part), "/" or decimal separator, each
            // followed by digits: "2_1/3", "3/4", "0.5".
            auto digits = [&] {
                while (at < run.size() && isDigitCharacter(run[at]))
                    ++at;
            };
            digits();
            // Each mark is taken at most once and in this order, and just when a digit follows. In
            // "1/2/3/4" the operand stops after "1/2", the next "/" becomes an operator, and "3/4"
            // is the second operand.
            for (char mark : { '_', '/' }) {
                if (at + 1 < run.size() && run[at] == mark && isDigitCharacter(run[at + 1])) {
                    ++at;
                    digits();
                }
            }
            // A separator counts only when the key has no "_" or "/" yet. "0.5" stays one key,
            // which lets performToken() name it as a decimal; in "1/2.5" the point is left over
            // and the whole run is refused.
            if (at + 1 < run.size() && (run[at] == '.' || run[at] == ',') && isDigitCharacter(run[at + 1])
                && run.substr(start, at - start).find_first_of("_/") == std::string_view::npos) {
                ++at;
                digits();
            }
            keys.emplace_back(run.substr(start, at - start));
            operandMayFollow = false;
            continue;
        }
        at = start;
        if (run[at] == '=') {
            keys.emplace_back("=");
            ++at;
            // A "-" after "=" subtracts from the result instead of starting a negative operand:
            // "=-1/3" gives "=", "-", "1/3".
            operandMayFollow = false;
            continue;
        }
        // An operator sign, one byte or a sign of more ("×", "÷", "−").
        bool found = false;
        // Signs such as "×" take several bytes in UTF-8, so the text is compared as a prefix and
        // `at` moves on by the sign's length in bytes. No sign in the list is the start of
        // another, so their order does not matter.
        for (std::string_view sign : { "+", "-", "x", "*", "/", ":", "×", "÷", "−" }) {
            if (run.substr(at).starts_with(sign)) {
                keys.emplace_back(sign);
                at += sign.size();
                found = true;
                break;
            }
        }
        // One unknown character refuses the whole run, before a key of it has been performed.
        if (!found)
            return std::nullopt;
        operandMayFollow = true;
    }
    return keys;
}

// The words that are keys: after "mode", another word is the name of a mode.
bool isKeyWord(std::string_view word)
{
    // "x" is listed because it is an operator made of a letter: "mode x 2" moves to the next mode
    // and then multiplies. Keys such as "w12" need no entry, since isWord() already turns them
    // down for their digits.
    for (std::string_view key :
        { "neg", "c", "ac", "bw", "bn", "bd", "at", "paste", "mode", "render", "help", "quit", "exit", "x" })
        if (word == key)
            return true;
    return false;
}

// Lower-case ASCII letters only. "mode Mixed" therefore moves to the next mode, and "Mixed" is
// then read as a key of its own and reported as unknown.
bool isWord(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::optional<std::int64_t> itemIndex(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    // Eighteen digits fit in 64 bits, so stoll cannot throw for a number out of range. The "-" is
    // let through so that "at -1" is answered with the items there are, not as a malformed number.
    if (digits.empty() || digits.size() > 18 || !allDigits(digits))
        return std::nullopt;
    return std::stoll(std::string(text));
}

} // namespace

// Words the validator's findings, which the framework leaves to the host.
class FractionSession::Listener final : public FractionEngineControllerResultDelegate {
public:
    // Both references belong to the session: `findingsApply` is its member, so the listener must
    // not be called once the session is gone.
    Listener(std::ostream& out, bool& findingsApply)
        : m_out(out)
        , m_findingsApply(findingsApply)
    { }

    void fractionEngineControllerDidFailValidationWith(
        FractionEngineController&, const FractionEquationValidatorResult& result) override
    {
        for (const auto& error : result.errors())
            m_out << "not solved: " << findingText(error) << '\n';
        // Set during solveEquation(). performToken() clears the flag before it solves, so it is
        // true after "=" only if this solve failed validation.
        m_findingsApply = true;
    }
    // Success needs no words here: show() reads the result from the controller once the line is
    // done.
    void fractionEngineControllerDidSolveWith(FractionEngineController&, const FractionEngineResult&) override
    { }

private:
    std::ostream& m_out;
    bool& m_findingsApply;
};

// The parser keeps references to these fields and fills them while parsing, so `options` has to
// live until then.
void FractionSession::addOptions(CLI::App& app, Options& options)
{
    app.add_flag("--fraction", options.enabled);
    app.add_option("--state-dir", options.stateDirectory);
}

std::optional<std::filesystem::path> FractionSession::stateFile(const Options& options)
{
    auto directory = stateDirectory(options.stateDirectory);
    if (!directory)
        return std::nullopt;
    return *directory / stateFileName;
}

// Returns 2 for a picture size that cannot be used, 1 when the final picture fails,
// stoppedLineStatus for a single line that stopped, and otherwise the status of runSession(). The
// size is tested first so that no state is read and no key performed for a picture that could not
// be drawn.
int FractionSession::run(const Options& options)
{
    if (options.render)
        if (auto problem = fractionRenderSizeProblem(options.renderSize)) {
            std::cerr << "abacor: " << *problem << '\n';
            return 2;
        }
    // A missing file is not an error: the session runs on without one, and the message says that
    // nothing will be kept.
    auto file = stateFile(options);
    FractionSession session(file, Foundation::UserDefaults::standard(), std::cout, std::cerr);
    if (!file)
        std::cerr
            << "abacor: no state directory (neither --state-dir, XDG_STATE_HOME nor HOME); nothing is kept\n";
    // The greeting needs a terminal at both ends, while the lock below depends on the input alone:
    // piped output with typed input prints no greeting and takes no lock.
    bool interactive = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (interactive)
        std::cout << "abacor fraction calculator: type keys, or help. End with quit or Ctrl-D; Ctrl-C drops "
                     "the line.\n";
    // Input that is no terminal ends by itself: other hosts wait for it from its load to its last save.
    if (!isatty(STDIN_FILENO))
        session.holdStateFolderLock();
    // Comes after the lock, which has to cover the load as well. The equation is shown at the
    // start just when a state file was read and accepted.
    if (session.restore())
        session.show();
    int lines = 0;
    int status = runSession(session, "fraction> ", &lines);
    // Drawn after the last line, so the picture shows the final equation. A failed picture decides
    // the exit status even if a line stopped too.
    if (options.render && !session.render(*options.render, options.renderSize))
        return 1;
    // Input of one line stands for one run of keys: a line that stopped fails it, as --keys does.
    if (lines == 1 && session.stoppedALine())
        return stoppedLineStatus;
    return status;
}

FractionSession::FractionSession(std::optional<std::filesystem::path> stateFile,
    std::shared_ptr<Foundation::UserDefaults> settings, std::ostream& out, std::ostream& err)
    : m_state(std::move(stateFile), "saved fraction state", err)
    , m_settings(std::move(settings))
    , m_out(out)
    , m_err(err)
    , m_controller(FractionEngineController::create())
    , m_listener(std::make_shared<Listener>(out, m_findingsApply))
{
    // Both calls come before any key or saved state reaches the controller, so the first solve is
    // already heard and the first digit already limited. restore() may tighten the limit later.
    m_controller->addResultDelegate(m_listener);
    m_controller->setOperandPartLimit(maximumPartDigits);
}

FractionSession::~FractionSession() = default;

namespace {

// The first part of an operand of the equation whose digits exceed the limit, in words; none when every
// part fits. Only the composer's digit form is typed: a solved or pasted operand holds a decimal.
std::optional<std::string> partOverLimit(const FractionEquation& equation, std::int64_t limit)
{
    // Reports the first part that is too long, going by item and then whole part, numerator,
    // denominator. With a limit of 38 and a 40-digit numerator in the third item the text is "item
    // 2 has a part of 40 digits; a part takes at most 38".
    for (std::size_t index = 0; index < equation.components().size(); ++index) {
        auto* operand = dynamic_cast<const FractionOperandMutable*>(equation.components()[index].get());
        if (!operand)
            continue;
        for (auto part : { FractionOperandPart::integer, FractionOperandPart::numerator,
                 FractionOperandPart::denominator }) {
            auto digits = static_cast<std::int64_t>(operand->digits(part).size());
            if (digits > limit)
                return "item " + std::to_string(index) + " has a part of " + std::to_string(digits)
                    + " digits; a part takes at most " + std::to_string(limit);
        }
    }
    return std::nullopt;
}

// The part limit a restored controller works with: the state's own when it is tighter than this
// display's, else this display's.
std::int64_t restoredPartLimit(const FractionEngineControllerState& state)
{
    // A saved limit can tighten this display's but not lift it. With a maximum of 38, a saved 10
    // gives 10, while 50, 0 or no limit at all give 38. Values below 1 are passed over because
    // withinPartLimit() takes them to mean no limit.
    auto limit = state.operandPartLimit();
    if (limit && *limit >= 1 && *limit < FractionSession::maximumPartDigits)
        return *limit;
    return FractionSession::maximumPartDigits;
}

// The first operand part of the state's equations longer than typing allows, in words.
std::optional<std::string> partsOverLimit(const FractionEngineControllerState& state)
{
    // Looks at the current equation and then at the one last validated, skipping either when it is
    // null. save() applies the same check as reading does, so that a state which the next start
    // would refuse for its parts is not written.
    std::int64_t limit = restoredPartLimit(state);
    const auto& validation = state.lastValidationResult();
    for (const auto* equation :
        { state.currentEquation().get(), validation ? validation->equation().get() : nullptr }) {
        if (auto problem = equation ? partOverLimit(*equation, limit) : std::nullopt)
            return problem;
    }
    return std::nullopt;
}

// The state file read as every start reads it: the limits typing applies hold for what it restores.
// Throws, saying why, when it cannot be restored.
SessionFile decodedSessionFile(const Foundation::Data& bytes)
{
    // A file without a controller passes, and restore() then leaves the new controller as it is.
    SessionFile file = Foundation::JSONDecoder().decode<SessionFile>(bytes);
    if (file.controller)
        if (auto problem = partsOverLimit(*file.controller))
            throw std::runtime_error(*problem);
    return file;
}

} // namespace

void FractionSession::holdStateFolderLock()
{
    m_state.holdFolderLock();
}

bool FractionSession::restore()
{
    // The mode in the settings wins over one in the state file. m_settingsMode records what the
    // settings hold; a mode taken from the file leaves it alone, so save() sees any difference and
    // moves the mode into the settings.
    auto settingsMode = storedMode(m_settings.get());
    if (settingsMode)
        m_mode = m_settingsMode = *settingsMode;
    auto bytes = m_state.load();
    if (!bytes)
        return false;
    try {
        // Decoding and the part check finish before the mode or the controller is changed, so a
        // file that fails either leaves both as they were.
        SessionFile file = decodedSessionFile(*bytes);
        if (!settingsMode && file.mode)
            m_mode = *file.mode;
        if (file.controller) {
            m_controller->setState(*file.controller);
            // Typing goes on under the limit the restored parts were checked against.
            m_controller->setOperandPartLimit(restoredPartLimit(*file.controller));
        }
        return true;
    } catch (const std::exception& failure) {
        // Kept for the user to look at; the next save starts a new file.
        m_state.refuse(failure.what());
        return false;
    }
}

// Saves the mode and the equation separately and returns true just when both went well. Trouble
// with the settings does not keep the equation from being saved.
bool FractionSession::save()
{
    bool saved = true;
    // Written only when it differs from what the settings are known to hold. m_settingsMode
    // follows after a successful write, which is what makes a failed one be tried again.
    if (m_settings && m_mode != m_settingsMode) {
        m_settings->set(static_cast<std::int64_t>(Swift::rawValue(m_mode)), resultModeSettingKey);
        // Kept in memory and tried again with the next save; settings that are not saved at all were
        // reported at start.
        if (auto failure = m_settings->writeFailure()) {
            m_err << "abacor: " << *failure << '\n';
            saved = false;
        } else {
            m_settingsMode = m_mode;
        }
    }
    // Here and in the returns below, the call stands before `&& saved`: the other way round, a
    // failed settings write would skip the work on the state file.
    if (!m_state.savesAreOn())
        return m_state.saveWhileOff() && saved;
    Foundation::Data data;
    try {
        data = Foundation::JSONEncoder().encode(SessionFile { std::nullopt, m_controller->state() });
    } catch (const std::exception& failure) {
        m_err << "abacor: the fraction state cannot be saved: " << failure.what() << '\n';
        return false;
    }
    // The encoder refuses what a reader would refuse for its nesting, the file its size; the part
    // limit typing keeps is checked here, not by reading the state back.
    if (auto problem = partsOverLimit(m_controller->state()))
        return m_state.refuseSave(*problem) && saved;
    return m_state.save(data) && saved;
}

// Runs the keys of one line from left to right and shows the equation once at the end if a key may
// have changed something. Returns false just for quit or exit, which drop the rest of the line and
// the final show().
bool FractionSession::perform(std::string_view line)
{
    std::vector<std::string> tokens;
    std::istringstream stream { std::string(line) };
    for (std::string token; stream >> token;)
        tokens.push_back(token);
    if (tokens.empty())
        return true;
    bool changed = false;
    for (std::size_t position = 0; position < tokens.size(); ++position) {
        const std::string& token = tokens[position];
        if (token == "quit" || token == "exit")
            return false;
        if (token == "help") {
            m_out << helpText;
            continue;
        }
        // Handled here and not in performToken(), so it leaves the findings flag alone and a
        // picture asked for after a failed solve can still carry the marks. It draws at once: in
        // "1/2 render a.png + 1/3" the picture has the first operand only. A failed picture does
        // not stop the line.
        if (token == "render") {
            if (position + 1 < tokens.size())
                render(tokens[++position]);
            else
                m_err << "abacor: render needs a file name: render FILE.png\n";
            continue;
        }
        // The call stands first so that an earlier change cannot short-circuit it away. It may
        // move `position` past an argument and may replace elements of `tokens`, so `token` must
        // not be read after it.
        changed = performToken(token, tokens, position) || changed;
        // performToken() has begun the message without ending its line, and the text here
        // completes it. For "1/2+0.5=" the run is already split into tokens, so the keys not run
        // are "=".
        if (m_lineStopped) {
            std::string rest;
            for (std::size_t after = position + 1; after < tokens.size(); ++after)
                rest.append(rest.empty() ? "" : " ").append(tokens[after]);
            m_err << "; the line stops there";
            if (!rest.empty())
                m_err << "; not run: \"" << escapedForTerminal(rest, quotedCharacters) << '"';
            m_err << '\n';
            // m_linesStopped stays set for the exit status of run(), while m_lineStopped is
            // cleared so that the next line starts afresh.
            m_linesStopped = true;
            m_lineStopped = false;
            break;
        }
    }
    // Also reached after a stopped line, since the keys before the stop have taken effect.
    if (changed)
        show();
    return true;
}

// Performs the key at `position` and returns whether the equation should be shown again. The order
// of the tests matters: operators come before operands, so "-" alone subtracts, and runs come
// last, so "+-" is the sign key and not two operators.
bool FractionSession::performToken(
    const std::string& token, std::vector<std::string>& tokens, std::size_t& position)
{
    // Gives the key's argument as a copy and moves `position` onto it, so the caller's loop does
    // not read it again as a key. At the end of the line `position` stays.
    auto next = [&]() -> std::optional<std::string> {
        if (position + 1 >= tokens.size())
            return std::nullopt;
        return tokens[++position];
    };

    // The findings of a failed solve belong to the equation as it was solved.
    if (token != "mode")
        m_findingsApply = false;
    if (token == "=") {
        m_controller->solveEquation();
    } else if (auto key = operatorKey(token)) {
        perform(*key);
    } else if (token == "neg" || token == "±" || token == "+-") {
        perform(Input::operandPlusMinus());
    } else if (token == "c") {
        perform(Input::clear());
    } else if (token == "ac") {
        perform(Input::allClear());
    } else if (token == "bw" || token == "bn" || token == "bd") {
        perform(Input::backspace(token == "bw" ? FractionOperandPart::integer
                : token == "bn"                ? FractionOperandPart::numerator
                                               : FractionOperandPart::denominator));
    } else if (token.size() > 1 && (token[0] == 'w' || token[0] == 'n' || token[0] == 'd')
        && allDigits(std::string_view(token).substr(1))) {
        // The letter is not counted: "n123" has three digits. A part that is too long is refused
        // before its first digit is typed, so it does not end up half entered.
        if (!withinPartLimit(token, token.size() - 1))
            return false;
        auto make = token[0] == 'w' ? &FractionOperandInput::integer
            : token[0] == 'n'       ? &FractionOperandInput::numerator
                                    : &FractionOperandInput::denominator;
        typeDigits(token, std::string_view(token).substr(1), make);
    } else if (token == "mode") {
        // A word after "mode" that is no key names the mode; one it does not know keeps the mode.
        const std::string* word
            = position + 1 < tokens.size() && isWord(tokens[position + 1]) && !isKeyWord(tokens[position + 1])
            ? &tokens[position + 1]
            : nullptr;
        // "mode neg" comes here with no word: the mode moves on, and "neg" stays in the line as
        // the next key.
        if (!word) {
            shiftToRight(m_mode);
        } else if (auto name = modeNamed(*word)) {
            ++position;
            m_mode = *name;
        } else {
            // Steps over the unknown name, which would otherwise be reported a second time as an
            // unknown key.
            ++position;
            m_err << "abacor: unknown mode \"" << escapedForTerminal(*word, quotedCharacters)
                  << "\" (mixed, improper or rational); the mode stays " << *modeName(m_mode) << '\n';
            return false;
        }
    } else if (token == "at") {
        auto target = next();
        // Items count from 0, so with three items 0 to 2 are valid. A number outside them and a
        // word that is no number get different messages, and in both cases the cursor stays where
        // it was.
        const auto items = static_cast<std::int64_t>(m_controller->currentEquation()->components().size());
        auto index = target ? itemIndex(*target) : std::nullopt;
        if (target == "end") {
            m_controller->setIndex(std::nullopt);
        } else if (index && *index >= 0 && *index < items) {
            m_controller->setIndex(FractionEquationComposerIndex(*index));
        } else if (index) {
            m_err << "abacor: there is no item " << *index << " in the equation ("
                  << (items == 0          ? std::string("it is empty")
                             : items == 1 ? std::string("its one item is 0")
                                          : "its items are 0 to " + std::to_string(items - 1))
                  << "); the cursor stays\n";
            return false;
        } else {
            m_err << "abacor: \"at\" takes an item number or \"end\"\n";
            return false;
        }
    } else if (token == "paste") {
        auto text = next();
        bool pasted = false;
        // Plain numbers are tried first, so "5" is pasted as a decimal even though literal() would
        // take it as well. "2_1/3" fails this test and is pasted part by part.
        if (text && isDecimalText(*text)) {
            pasted = m_controller->paste(Foundation::DecimalNumber(*text));
        } else if (auto value = text ? literal(*text) : std::nullopt) {
            if (!withinPartLimit(*text, longestPart(*value)))
                return false;
            pasted = m_controller->paste(FractionOperand(optionalPart(value->whole),
                optionalPart(value->numerator), optionalPart(value->denominator), value->isNegative));
        } else {
            m_err << "abacor: \"paste\" takes a number such as 0.75 or an operand such as 2_1/3\n";
            return false;
        }
        if (!pasted)
            m_out << "nothing pasted: no operand at the cursor\n";
    } else if (auto value = literal(token)) {
        if (!withinPartLimit(token, longestPart(*value)))
            return false;
        typeOperand(token);
    } else if (isTypedDecimal(token)) {
        // Read past, the keys after it would build on the previous result.
        m_err << "abacor: \"" << escapedForTerminal(token, quotedCharacters)
              << "\" is a decimal, which the fraction keys do not take (type it as a fraction, or paste "
              << escapedForTerminal(token, quotedCharacters) << ")";
        m_lineStopped = true;
        return false;
    } else if (auto keys = keysOfRun(token); keys && keys->size() > 1) {
        // The run's keys take its place in the line.
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(position));
        // More than one key is required because a run of one key is the token itself and would
        // come back here without end. Each key is shorter than the run, so the call below makes
        // progress. `token` may refer to the element just erased; hence the copy in `first`.
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(position), keys->begin(), keys->end());
        const std::string first = tokens[position];
        return performToken(first, tokens, position);
    } else {
        m_err << "abacor: unknown key \"" << escapedForTerminal(token, quotedCharacters)
              << "\"; type help for the keys\n";
        return false;
    }
    return true;
}

// Checks a whole part before any of it is entered. `digits` is the length of the longest part, and
// `token` serves the message alone. An unset limit or one below 1 allows any length; the cast to
// an unsigned type comes after that test, so it cannot see a negative value.
bool FractionSession::withinPartLimit(std::string_view token, std::size_t digits)
{
    auto limit = m_controller->operandPartLimit();
    if (!limit || *limit < 1 || digits <= static_cast<std::size_t>(*limit))
        return true;
    m_err << "abacor: \"" << escapedForTerminal(token, 20) << "\" has " << digits
          << " digits in one part; a part takes at most " << *limit << "\n";
    return false;
}

// `text` must be one that literal() accepts, since the result is used without a test. "-1_1/2"
// types 1 into the whole part, 1 into the numerator and 2 into the denominator, then changes the
// sign; a part left out types nothing.
void FractionSession::typeOperand(std::string_view text)
{
    auto value = literal(text);
    typeDigits(text, value->whole, &FractionOperandInput::integer);
    typeDigits(text, value->numerator, &FractionOperandInput::numerator);
    typeDigits(text, value->denominator, &FractionOperandInput::denominator);
    // The sign last: first, after a result it would start the new operand from that result.
    if (value->isNegative)
        perform(Input::operandPlusMinus());
}

// `make` chooses the part that the digits go to. A digit that is refused does not stop the ones
// after it, so one token can leave several messages.
void FractionSession::typeDigits(
    std::string_view token, std::string_view digits, FractionOperandInput (*make)(Digit))
{
    for (char character : digits) {
        // The composer refuses a digit it has no place for (a zero in front of a part, a part that
        // is full, the cursor on an operator): the user hears of every one.
        if (!m_controller->perform(Input::operand(make(static_cast<Digit>(character - '0')))).performedAction)
            m_err << "abacor: \"" << escapedForTerminal(token, quotedCharacters) << "\": the digit "
                  << character << " was not taken\n";
    }
}

void FractionSession::perform(const Input& input)
{
    m_controller->perform(input);
}

// The tests for not-a-number and zero come before formatting, so both read the same in every mode.
// A mixed result of minus 7/3 with the parts 2, 1 and 3 is built as "2 1/3" and gets its "-" at
// the end.
std::string FractionSession::resultText()
{
    const auto& result = m_controller->lastResult();
    if (!result)
        return {};
    if (result->result().isNotANumber())
        return FractionOperandCell::notANumberText;
    // In every mode: a zero result may have no parts at all (an empty operand, or only its sign).
    if (result->result().isZero())
        return "0";
    FormattedFractionResult formatted = formattedResult(*result, m_mode);
    if (auto* decimal = formatted.asDecimal())
        return decimal->text;
    // What is not a decimal is taken to be a fraction, without a further test.
    const auto& fraction = *formatted.asFraction();
    std::string text;
    if (fraction.integerValue)
        text = *fraction.integerValue;
    // Either part brings in the bar, with "_" for the other, and a whole number has no bar at all.
    // The blank is added only after a whole part.
    if (fraction.numeratorValue || fraction.denominatorValue)
        text += (text.empty() ? "" : " ") + fraction.numeratorValue.value_or("_") + "/"
            + fraction.denominatorValue.value_or("_");
    // In the mixed form the sign is the operand's own; the improper form carries it on the numerator.
    if (m_mode == FractionResultMode::mixed && result->result().isNegative())
        text = "-" + text;
    return text;
}

// The separators come from the current locale, so the text of a decimal result can differ from one
// user to another. The result has to be set on the configuration before it is formatted.
FormattedFractionResult FractionSession::formattedResult(
    const FractionEngineResult& result, FractionResultMode mode)
{
    Foundation::Locale locale = Foundation::Locale::current();
    FractionResultFormatConfiguration configuration(
        mode, locale.decimalSeparator(), locale.groupingSeparator(), false, 12, 6);
    configuration.setResult(result);
    return FractionResultFormatter().formatResult(configuration);
}

// Serves both the render key and the picture drawn at the end of run(). The findings flag goes
// along, so marks can appear from a failed solve until the next key that performToken() handles
// other than mode.
bool FractionSession::render(const std::filesystem::path& file, const RenderSize& size)
{
    return renderFractionEquation(*m_controller, m_mode, m_findingsApply, file, size, m_out, m_err);
}

void FractionSession::show()
{
    const auto& equation = *m_controller->currentEquation();
    m_out << "equation: " << (equation.isEmpty() ? std::string("(empty)") : itemsText(equation.components()))
          << '\n';
    // With the cursor at the end there is no index and no line is printed, so its absence means
    // that typing goes on after the last item.
    if (auto index = m_controller->index())
        m_out << "cursor: item " << index->itemIndex() << '\n';
    // The result is worded in the current mode on each call, which is how a mode key alone changes
    // what is shown without solving again.
    if (const auto& result = m_controller->lastResult()) {
        m_out << "result (" << *modeName(m_mode) << "): " << resultText() << '\n';
        if (!result->steps().empty()) {
            m_out << "steps:\n";
            for (const auto& step : result->steps())
                m_out << "  " << stepText(step) << '\n';
        }
    }
}

} // namespace CalculatorHost
