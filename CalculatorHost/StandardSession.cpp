#include "CalculatorHost/StandardSession.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Text/KeyCommandMapper.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "CalculatorHost/LineReader.h"
#include "CalculatorHost/StateDirectory.h"
#include "CalculatorHost/TerminalText.h"
#include "CalculatorHost/TypedNumber.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "TextToEquation/Parser/TextToEquationParser.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace CalculatorHost {

using namespace Abacor;

const char* const StandardSession::helpText
    = R"(Keys, separated by blanks; a run of keyboard keys is read a key at a time: 12+3=
  0-9 . , 000        digits, the decimal separator: 12.5  1,000 (grouped as the display
                     writes it: 1000); a number takes 16 characters with its separators
  + - x * / % ( )    operators (also × ÷): 2 + 3 x 4 =   200 x 5 % =   ( 1 + 2 ) x 3 =
  =                  the result; again repeats the last operation: 2 + 3 = =   (8)
  neg +/- ±          the sign of the number before it: 5 neg
  sqrt cbrt sq cube 1/x ! 10^ e^ 2^ ln log log2
                     a function of the number before it: 9 sqrt  (sqrt 9 is 9)   5 !
  pow root           with the number after: 2 pow 10 =   27 root 3 =   (3)
  sin cos tan sinh cosh tanh, asin acos atan asinh acosh atanh
                     of the number before: deg 30 sin   0.5 asin (inverses by name)
  ee                 times ten to the power after it: 1 ee 5   1 ee -5 or 1 ee 5 neg
                     (1 ee - 5 is 1 minus 5)
  deg rad            angles in degrees or radians: deg 90 sin
  2nd                the keypad's second-function switch, kept in the state (modes: 2nd);
                     it changes no key here: type asin, not 2nd sin
  pi e rand          constants: 2 x pi =
  m+ m- mr mc        memory: 5 m+ ac mr   (shown as memory: 5)
  ac                 all clear: --keys goes on from the last run until ac: ac 1 + 1 =
  left right         move the cursor in the equation (edit mode on): 12+34 left left 5
  bs c               backspace, clear (at the cursor in edit mode): 123 bs   12 c
  edit done          edit mode on, off (the cursor shows as |): 12+34 edit left 9 done
  render FILE.png    draw the equation as the calculator shows it: render eq.png
  #N                 the key of type N: #15 is =
  text: ENGLISH      a calculation in words: text: what is two hundred times 4
  help quit          this text; end the session (also Ctrl-D; Ctrl-C drops the line typed)
)";

namespace {

// A picture's size in points, or its pixels per point: a finite number above 0.
const CLI::Validator pictureSize(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || !(value > 0))
            return "needs a finite number above 0, not " + text;
        return {};
    },
    "NUMBER");

const std::map<std::string, QVCalculatorOperatorType, std::less<>>& words()
{
    static const std::map<std::string, QVCalculatorOperatorType, std::less<>> table {
        { "x", QVCalculatorOperatorTypeMultiplication },
        { "×", QVCalculatorOperatorTypeMultiplication },
        { "÷", QVCalculatorOperatorTypeDivision },
        { "(", QVCalculatorOperatorTypeParenthesesOpen },
        { ")", QVCalculatorOperatorTypeParenthesesClose },
        { "ac", QVCalculatorOperatorTypeAllClear },
        { "neg", QVCalculatorOperatorTypeDigitNegative },
        { "+/-", QVCalculatorOperatorTypeDigitNegative },
        { "±", QVCalculatorOperatorTypeDigitNegative },
        { "000", QVCalculatorOperatorTypeTripleZero },
        { "m+", QVCalculatorOperatorTypeMemoryAddition },
        { "m-", QVCalculatorOperatorTypeMemorySubtraction },
        { "mr", QVCalculatorOperatorTypeMemoryRead },
        { "mc", QVCalculatorOperatorTypeMemoryClear },
        { "2nd", QVCalculatorOperatorTypeSwitch2nd },
        { "deg", QVCalculatorOperatorTypeSwitchToDeg },
        { "rad", QVCalculatorOperatorTypeSwitchToRad },
        { "sqrt", QVCalculatorOperatorTypeSquareRoot },
        { "√", QVCalculatorOperatorTypeSquareRoot },
        { "cbrt", QVCalculatorOperatorTypeCubicRoot },
        { "root", QVCalculatorOperatorTypeNthRoot },
        { "sq", QVCalculatorOperatorTypeSquare },
        { "cube", QVCalculatorOperatorTypeCubic },
        { "pow", QVCalculatorOperatorTypeNthExponent },
        { "^", QVCalculatorOperatorTypeNthExponent },
        { "10^", QVCalculatorOperatorTypePowerOfTen },
        { "e^", QVCalculatorOperatorTypePowerOfE },
        { "2^", QVCalculatorOperatorTypePowerOfTwo },
        { "ee", QVCalculatorOperatorTypeEngineeringExponent },
        { "ln", QVCalculatorOperatorTypeNaturalLogarithm },
        { "log", QVCalculatorOperatorTypeCommonLogarithm },
        { "log2", QVCalculatorOperatorTypeBinaryLogarithm },
        { "1/x", QVCalculatorOperatorTypeMultiplicativeInverse },
        { "!", QVCalculatorOperatorTypeFactorial },
        { "sin", QVCalculatorOperatorTypeSin },
        { "cos", QVCalculatorOperatorTypeCos },
        { "tan", QVCalculatorOperatorTypeTan },
        { "sinh", QVCalculatorOperatorTypeHyperbolicSin },
        { "cosh", QVCalculatorOperatorTypeHyperbolicCos },
        { "tanh", QVCalculatorOperatorTypeHyperbolicTan },
        { "asin", QVCalculatorOperatorTypeArcSin },
        { "acos", QVCalculatorOperatorTypeArcCos },
        { "atan", QVCalculatorOperatorTypeArcTan },
        { "asinh", QVCalculatorOperatorTypeArcHyperbolicSin },
        { "acosh", QVCalculatorOperatorTypeArcHyperbolicCos },
        { "atanh", QVCalculatorOperatorTypeArcHyperbolicTan },
        { "pi", QVCalculatorOperatorTypeConstantPi },
        { "π", QVCalculatorOperatorTypeConstantPi },
        { "e", QVCalculatorOperatorTypeConstantNaturalExponent },
        { "rand", QVCalculatorOperatorTypeConstantRandom },
        { "left", QVCalculatorOperatorTypeEditLeft },
        { "right", QVCalculatorOperatorTypeEditRight },
        { "bs", QVCalculatorOperatorTypeBackspace },
        { "backspace", QVCalculatorOperatorTypeBackspace },
    };
    return table;
}

std::string lowercased(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
        [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return result;
}

// "#35", "#-1": a key type given by its number.
std::optional<QVCalculatorOperatorType> rawKey(std::string_view token)
{
    if (token.size() < 2 || token.front() != '#')
        return std::nullopt;
    std::string_view digits = token.substr(1);
    bool negative = digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 18
        || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    auto value = std::stoll(std::string(digits));
    return static_cast<QVCalculatorOperatorType>(negative ? -value : value);
}

} // namespace

// What the host shows: the texts of the last equation and value the engine broadcast.
class StandardSession::Display final : public QVAbacorDelegate {
public:
    bool abacorCurrentValueHasChanged(QVAbacor&, const std::shared_ptr<Operand>& value, bool) override
    {
        m_value = QVCalculatorTextHelper::sharedInstance()->formatNumberInput(value.get(), maxDigitsVisible);
        if (value && value->isNotANumber())
            m_showedError = true;
        return true;
    }
    // Told after the value. In edit mode the value is the number at the cursor; a closed equation
    // whose result is an error shows the error all the same.
    bool abacorCurrentEquationHasChanged(QVAbacor&, QVCalculatorEquation& equation) override
    {
        m_told = true;
        m_equation = equation.getStringRepresentation(true);
        const auto& result = equation.result();
        if (equation.isClosed() && result && result->isNotANumber()) {
            m_value
                = QVCalculatorTextHelper::sharedInstance()->formatNumberInput(result.get(), maxDigitsVisible);
            m_showedError = true;
        }
        return true;
    }

    // Whether the engine has told an equation yet.
    bool told() const { return m_told; }
    const std::string& equation() const { return m_equation; }
    const std::string& value() const { return m_value; }
    // Whether a value shown since the last reset was the error text.
    bool showedError() const { return m_showedError; }
    void resetShowedError() { m_showedError = false; }

private:
    std::string m_equation;
    std::string m_value;
    bool m_showedError = false;
    bool m_told = false;
};

void StandardSession::addOptions(CLI::App& app, Options& options)
{
    app.add_option("--keys", options.keys);
    app.add_option("--text", options.text);
    auto* render = app.add_option("--render", options.render);
    app.add_option("--width", options.renderSize.width)->check(pictureSize)->needs(render);
    auto* height = app.add_option("--height", options.renderSize.height)->check(pictureSize)->needs(render);
    app.add_flag_callback("--vertical",
           [&options, height] {
               options.renderSize.vertical = true;
               if (height->count() == 0)
                   options.renderSize.height = RenderSize::verticalHeight;
           })
        ->needs(render);
    app.add_option("--scale", options.renderSize.scale)->check(pictureSize)->needs(render);
}

int StandardSession::run(const Options& options, const std::optional<std::filesystem::path>& stateDirectory)
{
    if (options.render)
        if (auto problem = renderSizeProblem(options.renderSize)) {
            std::cerr << "abacor: " << *problem << '\n';
            return 2;
        }
    std::optional<std::filesystem::path> file;
    if (stateDirectory)
        file = *stateDirectory / stateFileName;
    else
        std::cerr
            << "abacor: no state directory (neither --state-dir, XDG_STATE_HOME nor HOME); nothing is kept\n";
    StandardSession session(QVAbacor::sharedInstance(), file, std::cout, std::cerr);
    bool shortRun = options.keys || options.text || options.render || !isatty(STDIN_FILENO);
    // A run that ends by itself keeps other hosts out of the folder from its load to its last save.
    if (shortRun)
        session.holdStateFolderLock();
    bool restored = session.restore();

    if (options.keys || options.text || options.render) {
        bool stoppedAtError = false;
        session.setRunsOneLine(true);
        if (options.keys) {
            session.perform(*options.keys);
            stoppedAtError = session.stoppedAtError();
        }
        if (options.text) {
            session.performText(*options.text);
            stoppedAtError = stoppedAtError || session.stoppedAtError();
        }
        bool saved = session.save();
        if (options.render && !session.render(*options.render, options.renderSize))
            return 1;
        if (stoppedAtError)
            return errorExitStatus;
        return saved && !session.heldNothingToCalculate() ? 0 : 1;
    }

    bool interactive = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (interactive)
        std::cout << "abacor: type keys, or help. End with quit or Ctrl-D; Ctrl-C drops the line.\n";
    if (restored && interactive)
        session.show();
    int status = runSession(session, "abacor> ");
    return status == 0 && session.heldNothingToCalculate() ? 1 : status;
}

std::optional<QVCalculatorOperatorType> StandardSession::keyNamed(std::string_view word)
{
    const auto& table = words();
    if (auto found = table.find(lowercased(word)); found != table.end())
        return found->second;
    if (auto raw = rawKey(word))
        return raw;
    static const auto keyboard = KeyCommandMapper::keyCommandDictionary();
    if (auto found = keyboard.find(std::string(word)); found != keyboard.end())
        return found->second;
    return std::nullopt;
}

std::optional<std::vector<QVCalculatorOperatorType>> StandardSession::keysOfToken(std::string_view token)
{
    auto named = namedKeysOfToken(token);
    if (!named)
        return std::nullopt;
    std::vector<QVCalculatorOperatorType> keys;
    for (const auto& each : *named)
        keys.push_back(each.key);
    return keys;
}

std::optional<std::vector<StandardSession::NamedKey>> StandardSession::namedKeysOfToken(
    std::string_view token)
{
    if (auto key = keyNamed(token))
        return std::vector { NamedKey { *key, token } };
    // A run of keys is read a character at a time, so "12+3×4=" holds the multiplication sign whole;
    // a number grouped as the display writes it ("1,000") is read with its grouping.
    std::vector<NamedKey> keys;
    const auto& configuration = *QVCalculatorTextHelper::sharedInstance()->configuration();
    const auto grouping
        = groupingSeparatorsIn(token, configuration.groupingSeparator(), configuration.decimalSeparator());
    auto boundaries = Foundation::characterBoundaries(token);
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        if (std::find(grouping.begin(), grouping.end(), boundaries[i]) != grouping.end())
            continue;
        auto text = token.substr(boundaries[i], boundaries[i + 1] - boundaries[i]);
        auto key = keyNamed(text);
        if (!key)
            return std::nullopt;
        keys.push_back({ *key, text });
    }
    return keys;
}

std::optional<std::vector<StandardSession::NamedKey>> StandardSession::exponentKeys(
    std::string_view token, std::string& refusal)
{
    std::string_view digits = token;
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // The powers of ten a decimal holds: 10^-128 (one digit at the lowest place) to 10^164 (38
    // digits at the highest). Beyond them no number has a value, whatever stands before "ee".
    constexpr int lowest = Foundation::DecimalNumber::minimumExponent;
    constexpr int highest = Foundation::DecimalNumber::maximumExponent + 37;
    auto significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    bool inRange = significant.size() <= 3;
    if (inRange) {
        int magnitude = significant.empty() ? 0 : std::stoi(std::string(significant));
        inRange = negative ? -magnitude >= lowest : magnitude <= highest;
    }
    if (!inRange) {
        refusal = "the exponent \"" + escapedForTerminal(token, quotedCharacters)
            + "\" is outside the decimal's range (" + std::to_string(lowest) + " to "
            + std::to_string(highest) + ")";
        return std::nullopt;
    }
    // Its digits, then the sign key: the exponent's own minus, never a subtraction.
    std::vector<NamedKey> keys;
    for (std::size_t i = 0; i < digits.size(); ++i)
        keys.push_back(
            { static_cast<QVCalculatorOperatorType>(QVCalculatorOperatorTypeDigitZero + (digits[i] - '0')),
                digits.substr(i, 1) });
    if (negative)
        keys.push_back({ QVCalculatorOperatorTypeDigitNegative, token.substr(0, 1) });
    return keys;
}

StandardSession::StandardSession(std::shared_ptr<QVAbacor> engine,
    std::optional<std::filesystem::path> stateFile, std::ostream& out, std::ostream& err)
    : m_engine(std::move(engine))
    , m_state(std::move(stateFile), "saved state", err)
    , m_out(out)
    , m_err(err)
    , m_display(std::make_shared<Display>())
{
    m_engine->setDelegate(m_display);
}

StandardSession::~StandardSession()
{
    m_engine->setDelegate({});
}

void StandardSession::startLine()
{
    m_stoppedAtError = false;
    const auto& equation = m_engine->engineState()->currentEquation();
    if (equation && equation->isClosed() && equation->result() && equation->result()->isNotANumber())
        m_engine->reset();
}

bool StandardSession::performText(std::string_view text)
{
    startLine();
    if (!m_textParser)
        m_textParser = std::make_unique<TextToEquationParser>();
    m_display->resetShowedError();
    auto result = m_textParser->parse({ std::string(text), m_engine }, { .isFinalInput = true });
    if (result.endedInError) {
        // The error is shown as the engine showed it; nothing after it is built on it.
        m_stoppedAtError = true;
        m_err << "abacor: the text's calculation ends in an error; the rest of the text is not run\n";
        show();
        return true;
    }
    if (!result.equation) {
        // The engine now holds a new, empty equation: show that.
        m_engine->broadcastCurrentValue();
        m_heldNothingToCalculate = true;
        m_err << "abacor: nothing to calculate";
        // The reader's reason, with the word at fault ("cannot calculate \"cube\"").
        if (result.refusal)
            m_err << ": " << result.refusal->description([](std::string_view word) {
                return escapedForTerminal(word, quotedCharacters);
            });
        m_err << " in \"" << escapedForTerminal(text, quotedCharacters) << "\"\n";
        show();
        return false;
    }
    m_engine->performOperatorType(QVCalculatorOperatorTypeResult, maxDigitsVisible);
    if (m_display->showedError()) {
        m_stoppedAtError = true;
        m_err << "abacor: the text's calculation ends in an error\n";
    }
    show();
    return true;
}

namespace {

// The engine state an archive holds (the keyed archive, or the plain dictionary of older versions),
// read as every start reads it: only the framework's own classes are ever built from it. Throws,
// saying why, when it holds no usable state.
std::shared_ptr<QVAbacorState> decodedState(const Foundation::Data& bytes)
{
    auto root = Foundation::KeyedUnarchiver::safeUnarchiveObject(bytes);
    std::shared_ptr<QVAbacorState> state = root.objectOfClass<QVAbacorState>();
    if (!state && root.dictionary())
        state = QVAbacorState::initWithDictionary(*root.dictionary());
    if (!state)
        throw std::runtime_error("it holds " + root.description() + ", not an engine state");
    if (state->isEngineStateInvalidated())
        throw std::runtime_error("it has no valid version");
    return state;
}

} // namespace

void StandardSession::holdStateFolderLock()
{
    m_state.holdFolderLock();
}

bool StandardSession::restore()
{
    auto bytes = m_state.load();
    if (!bytes)
        return false;
    std::string reason;
    try {
        auto state = decodedState(*bytes);
        m_engine->setEngineState(state);
        if (m_engine->engineState() != state)
            throw std::runtime_error(
                "the engine refused it (no valid version, or older than the current state)");
        return true;
    } catch (const std::exception& failure) {
        reason = failure.what();
    }
    m_state.refuse(reason);
    return false;
}

bool StandardSession::save()
{
    if (!m_state.savesAreOn())
        return m_state.saveWhileOff();
    Foundation::Data data;
    Foundation::KeyedArchiveCounts counts;
    try {
        data = Foundation::KeyedArchiver::archivedData(m_engine->engineState(),
            Foundation::PropertyListSerialization::PropertyListFormat::binary, &counts);
    } catch (const std::exception& failure) {
        m_err << "abacor: the state cannot be saved: " << failure.what() << '\n';
        return false;
    }
    // What the engine archived, its next start reads back, within the reader's bounds (counted while
    // it was written, not read back here).
    if (auto refusal = Foundation::refusal({}, counts))
        return m_state.refuseSave(*refusal);
    return m_state.save(data);
}

namespace {

// What is left of a line after the token read last.
std::string restOfLine(std::istringstream& stream)
{
    std::string after;
    std::getline(stream, after);
    auto start = after.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : after.substr(start);
}

} // namespace

void StandardSession::stopLine(std::string_view reason, std::string_view key, std::string_view rest)
{
    m_stoppedAtError = true;
    // A line of its own (--keys) says where it stopped; a line of a session, what it did not run.
    if (!m_runsOneLine && rest.empty())
        return;
    m_err << "abacor: " << reason;
    if (m_runsOneLine)
        m_err << " at \"" << escapedForTerminal(key, quotedCharacters) << "\"";
    if (!rest.empty())
        m_err << "; not run: \"" << escapedForTerminal(rest, quotedCharacters) << "\"";
    m_err << '\n';
}

bool StandardSession::perform(std::string_view line)
{
    startLine();
    constexpr std::string_view textPrefix = "text:";
    if (auto start = line.find_first_not_of(" \t");
        start != std::string_view::npos && line.substr(start, textPrefix.size()) == textPrefix) {
        // The text as --text gives it: the blanks after the prefix are no part of it.
        auto text = line.substr(start + textPrefix.size());
        performText(text.substr(std::min(text.find_first_not_of(" \t"), text.size())));
        return true;
    }
    std::istringstream stream { std::string(line) };
    bool pressed = false;
    // After "ee" a signed whole number is the exponent, sign and all.
    bool afterExponentKey = false;
    for (std::string token; !m_stoppedAtError && stream >> token;) {
        const bool exponentPosition = std::exchange(afterExponentKey, false);
        auto word = lowercased(token);
        if (word == "quit" || word == "exit") {
            if (pressed)
                show();
            return false;
        }
        if (word == "help") {
            m_out << helpText;
            continue;
        }
        if (word == "render") {
            std::string file;
            if (stream >> file)
                render(file);
            else
                m_err << "abacor: render needs a file name: render FILE.png\n";
            continue;
        }
        // Edit mode is the host's to end; it may begin it too.
        if (word == "edit" || word == "done") {
            if (word == "edit")
                m_engine->activateEditMode();
            else
                m_engine->setIsInEditMode(false);
            // Edit mode changes the value shown (the number at the cursor while it is on).
            m_engine->broadcastCurrentValue();
            pressed = true;
            continue;
        }
        std::string refusal;
        auto keys = exponentPosition ? exponentKeys(token, refusal) : std::nullopt;
        if (!keys && refusal.empty())
            keys = namedKeysOfToken(token);
        if (!keys) {
            if (refusal.empty())
                m_err << "abacor: unknown key \"" << escapedForTerminal(token, quotedCharacters)
                      << "\"; type help for the keys\n";
            else
                m_err << "abacor: " << refusal << '\n';
            // A session skips an unknown key; a line of its own stops there, as at a refused one.
            if (refusal.empty() && !m_runsOneLine)
                continue;
            stopLine("the line stops", token, restOfLine(stream));
            break;
        }
        pressed = true;
        // The digits of the token that the number had no room for, in a line of a session.
        std::string notTaken;
        for (const auto& [key, text] : *keys) {
            m_display->resetShowedError();
            const bool taken = press(key);
            if (taken && !m_display->showedError())
                continue;
            if (!taken && !m_runsOneLine) {
                notTaken += text;
                continue;
            }
            // An error is the end of the line: what follows would build on a calculation that failed.
            // So is, in a line of its own, a digit that was not taken.
            std::string rest;
            if (keys->size() > 1)
                rest = token.substr(static_cast<std::size_t>(text.data() + text.size() - token.data()));
            std::string after = restOfLine(stream);
            rest += (rest.empty() || after.empty() ? "" : " ") + after;
            stopLine(taken ? "the calculation ends in an error" : fullNumber, text, rest);
            break;
        }
        if (!notTaken.empty())
            m_err << "abacor: " << fullNumber << "; not taken: \""
                  << escapedForTerminal(notTaken, quotedCharacters) << "\"\n";
        afterExponentKey = keys->back().key == QVCalculatorOperatorTypeEngineeringExponent;
    }
    if (pressed)
        show();
    return true;
}

namespace {

// What a digit key puts in a number: 1 for a digit, 3 for 000, none for the decimal separator;
// nothing for any other key.
std::optional<int> digitsOfKey(QVCalculatorOperatorType key)
{
    if (key >= QVCalculatorOperatorTypeDigitZero && key <= QVCalculatorOperatorTypeDigitNine)
        return 1;
    if (key == QVCalculatorOperatorTypeTripleZero)
        return 3;
    if (key == QVCalculatorOperatorTypeDigitDot)
        return 0;
    return std::nullopt;
}

// What a typed number holds: its digits and whether its decimal separator is typed.
std::pair<std::int64_t, bool> typedShape(const QVCalculatorOperatorNumberInput& number)
{
    const auto& digits = number.editableNumber();
    return { digits.numberOfIntegerDigits() + digits.numberOfFractionalDigits(),
        number.decimalSeparatorEntered() };
}

} // namespace

bool StandardSession::press(QVCalculatorOperatorType key)
{
    const auto digits = digitsOfKey(key);
    if (!digits) {
        m_engine->performOperatorType(key, maxDigitsVisible);
        return true;
    }
    // The engine refuses a digit past the number's budget without a word: the number that takes
    // digits (at the cursor in edit mode, else the last item) tells.
    auto receiver = [this] {
        auto item = m_engine->isInEditMode() ? m_engine->selectedEquationItem()
                                             : m_engine->engineState()->currentEquation()->topItem();
        return std::dynamic_pointer_cast<const QVCalculatorOperatorNumberInput>(item);
    };
    const auto before = receiver();
    const auto shapeBefore = before ? typedShape(*before) : std::pair<std::int64_t, bool> {};
    m_engine->performOperatorType(key, maxDigitsVisible);
    const auto after = receiver();
    if (!after || after != before)
        return true; // a new number took it
    const auto shapeAfter = typedShape(*after);
    const bool applied = *digits == 0 ? shapeAfter.second != shapeBefore.second
                                      : shapeAfter.first - shapeBefore.first >= *digits;
    return applied || !after->isAtDigitBudget(maxDigitsVisible);
}

std::string StandardSession::cursorText() const
{
    const auto& items = m_engine->engineState()->currentEquation()->items();
    AbacorIndex cursor = m_engine->editingIndex();
    std::string text;
    bool marked = false;
    for (std::size_t index = 0; index < items.size(); ++index) {
        std::string item = items[index] ? items[index]->equationDisplayText() : std::string();
        if (static_cast<std::int64_t>(index) == cursor.itemIndex()) {
            // The offset counts characters, not bytes.
            auto boundaries = Foundation::characterBoundaries(item);
            auto at = boundaries[std::min<std::size_t>(
                static_cast<std::size_t>(cursor.offset()), boundaries.size() - 1)];
            item.insert(at, "|");
            marked = true;
        }
        text += item;
    }
    if (!marked)
        text += "|";
    return text;
}

bool StandardSession::render(const std::filesystem::path& file, const RenderSize& size)
{
    return renderEquation(*m_engine, file, size, m_out, m_err);
}

void StandardSession::show()
{
    // A session that has pressed nothing yet shows what the engine holds (0 for a fresh state).
    if (!m_display->told())
        m_engine->broadcastCurrentValue();
    m_out << "equation: " << m_display->equation() << '\n';
    m_out << "display: " << m_display->value() << '\n';
    if (m_engine->isInEditMode())
        m_out << "cursor: " << cursorText() << '\n';
    const auto& state = *m_engine->engineState();
    if (state.memoryNumberInput()->isReadOnly())
        m_out << "memory: "
              << QVCalculatorTextHelper::sharedInstance()->formatNumberInput(
                     state.memoryNumberInput().get(), maxDigitsVisible)
              << '\n';
    if (state.isSecondModeEnabled() || state.isDegModeEnabled()) {
        m_out << "modes:";
        if (state.isSecondModeEnabled())
            m_out << " 2nd";
        if (state.isDegModeEnabled())
            m_out << " deg";
        m_out << '\n';
    }
}

} // namespace CalculatorHost
