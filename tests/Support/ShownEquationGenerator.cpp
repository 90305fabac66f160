/*
 * Plays lines of calculator keys on the engine and checks what shows after them against the
 * independent parser and evaluator of this namespace. A line is drawn from a seed and an index or
 * read from text, both through one table of words. A Run pairs an engine with a Recorder that
 * keeps the last equation and display it was told of, and a snapshot of these goes to checkShown
 * along with the snapshot before it. The same steps can be played one by one on the engine or
 * grouped into lines under the host's rules, where an error ends a line. Either way the first
 * fault is kept and the play goes on to the end.
 */
#include "tests/Support/ShownEquationGenerator.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorDelegate.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <array>
#include <random>
#include <sstream>

namespace ShownEquation {

using namespace Abacor;

namespace {

// The host's display budget.
constexpr std::int64_t kDisplayDigits = 16;

// One row of the vocabulary. The key only means something for Kind::key; the other kinds carry
// None and are told apart by their kind alone.
struct Word {
    std::string_view text;
    Step::Kind kind;
    QVCalculatorOperatorType key;
};

// Read in both directions, from text to step and from step to text, and each search takes the
// first match. A text, and a key of Kind::key, must therefore stand in one row only.
constexpr std::array kWords {
    Word { "0", Step::Kind::key, QVCalculatorOperatorTypeDigitZero },
    Word { "1", Step::Kind::key, QVCalculatorOperatorTypeDigitOne },
    Word { "2", Step::Kind::key, QVCalculatorOperatorTypeDigitTwo },
    Word { "3", Step::Kind::key, QVCalculatorOperatorTypeDigitThree },
    Word { "4", Step::Kind::key, QVCalculatorOperatorTypeDigitFour },
    Word { "5", Step::Kind::key, QVCalculatorOperatorTypeDigitFive },
    Word { "6", Step::Kind::key, QVCalculatorOperatorTypeDigitSix },
    Word { "7", Step::Kind::key, QVCalculatorOperatorTypeDigitSeven },
    Word { "8", Step::Kind::key, QVCalculatorOperatorTypeDigitEight },
    Word { "9", Step::Kind::key, QVCalculatorOperatorTypeDigitNine },
    // The separator by its key type: the host reads "," and "." by the locale.
    Word { "#60", Step::Kind::key, QVCalculatorOperatorTypeDigitDot },
    Word { "neg", Step::Kind::key, QVCalculatorOperatorTypeDigitNegative },
    Word { "+", Step::Kind::key, QVCalculatorOperatorTypeAddition },
    Word { "-", Step::Kind::key, QVCalculatorOperatorTypeSubtraction },
    Word { "x", Step::Kind::key, QVCalculatorOperatorTypeMultiplication },
    Word { "/", Step::Kind::key, QVCalculatorOperatorTypeDivision },
    Word { "(", Step::Kind::key, QVCalculatorOperatorTypeParenthesesOpen },
    Word { ")", Step::Kind::key, QVCalculatorOperatorTypeParenthesesClose },
    Word { "%", Step::Kind::key, QVCalculatorOperatorTypePercentage },
    Word { "sq", Step::Kind::key, QVCalculatorOperatorTypeSquare },
    Word { "sqrt", Step::Kind::key, QVCalculatorOperatorTypeSquareRoot },
    Word { "!", Step::Kind::key, QVCalculatorOperatorTypeFactorial },
    Word { "10^", Step::Kind::key, QVCalculatorOperatorTypePowerOfTen },
    Word { "ee", Step::Kind::key, QVCalculatorOperatorTypeEngineeringExponent },
    Word { "mc", Step::Kind::key, QVCalculatorOperatorTypeMemoryClear },
    Word { "m+", Step::Kind::key, QVCalculatorOperatorTypeMemoryAddition },
    Word { "m-", Step::Kind::key, QVCalculatorOperatorTypeMemorySubtraction },
    Word { "mr", Step::Kind::key, QVCalculatorOperatorTypeMemoryRead },
    Word { "deg", Step::Kind::key, QVCalculatorOperatorTypeSwitchToDeg },
    Word { "bs", Step::Kind::key, QVCalculatorOperatorTypeBackspace },
    Word { "c", Step::Kind::key, QVCalculatorOperatorTypeDigitClear },
    Word { "ac", Step::Kind::key, QVCalculatorOperatorTypeAllClear },
    Word { "=", Step::Kind::key, QVCalculatorOperatorTypeResult },
    Word { "left", Step::Kind::key, QVCalculatorOperatorTypeEditLeft },
    Word { "right", Step::Kind::key, QVCalculatorOperatorTypeEditRight },
    Word { "edit", Step::Kind::edit, QVCalculatorOperatorTypeNone },
    Word { "done", Step::Kind::done, QVCalculatorOperatorTypeNone },
    Word { "restore", Step::Kind::restore, QVCalculatorOperatorTypeNone },
};

// An unknown word gives a key step of type None, which no row holds; lineFromText takes that pair
// as its sign of failure.
Step stepOf(std::string_view text)
{
    for (const auto& word : kWords) {
        if (word.text == text)
            return { word.kind, word.key };
    }
    return { Step::Kind::key, QVCalculatorOperatorTypeNone };
}

// Families and their weights, out of 1000.
struct Family {
    // A share relative to the sum of the weights in the table; the words of the family split it
    // evenly, so each of the four binary operators gets a quarter of 190.
    int weight;
    std::vector<std::string_view> words;
};

// Each word here has to be in kWords, or drawLine would get a step of type None from it. A word of
// kWords that no family lists, such as "deg", can be read from text but is not drawn.
const std::vector<Family>& families()
{
    static const std::vector<Family> table {
        { 330, { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" } },
        { 30, { "#60" } },
        { 35, { "neg" } },
        { 190, { "+", "-", "x", "/" } },
        { 80, { "(", ")" } },
        { 30, { "%" } },
        { 50, { "sq", "sqrt", "!", "10^" } },
        { 20, { "ee" } },
        { 40, { "mc", "m+", "m-", "mr" } },
        { 40, { "bs" } },
        { 20, { "c" } },
        { 10, { "ac" } },
        { 60, { "=" } },
        { 45, { "left", "right" } },
        { 20, { "edit" } },
        { 15, { "done" } },
        { 15, { "restore" } },
    };
    return table;
}

// What the host's display shows of the engine's broadcasts, and the equation when an error value
// was told (the engine resets itself after a running value that is an error, so that equation is
// gone by the time the step ends).
class Recorder final : public QVAbacorDelegate {
public:
    // Besides the display, this catches a running value that is an error. The equation is read
    // from the engine here, during the call, and only for the first error of a step, so later
    // broadcasts cannot overwrite the one that caused it.
    bool abacorCurrentValueHasChanged(QVAbacor& engine, const std::shared_ptr<Operand>& value, bool) override
    {
        display = QVCalculatorTextHelper::sharedInstance()->formatNumberInput(value.get(), kDisplayDigits);
        if (value && value->isNotANumber()) {
            showedError = true;
            if (!errorEquation)
                errorEquation = engine.engineState()->currentEquation()->getStringRepresentation(true);
        }
        return true;
    }
    // A closed equation with an error result also puts that error on the display. It leaves
    // errorEquation alone, because the equation still shows and checkShown judges it by its own
    // result.
    bool abacorCurrentEquationHasChanged(QVAbacor&, QVCalculatorEquation& changed) override
    {
        equation = changed.getStringRepresentation(true);
        const auto& result = changed.result();
        if (changed.isClosed() && result && result->isNotANumber()) {
            display
                = QVCalculatorTextHelper::sharedInstance()->formatNumberInput(result.get(), kDisplayDigits);
            showedError = true;
        }
        return true;
    }

    std::string equation;
    std::string display;
    bool showedError = false;
    std::optional<std::string> errorEquation;
};

// An engine with the recorder that listens to it; restore() replaces both together.
struct Run {
    std::shared_ptr<QVAbacor> engine = QVAbacor::create();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    Run()
    {
        // The delegate has to be in place before the broadcast, which gives the display its first
        // value; a new Recorder holds empty texts.
        engine->setDelegate(recorder);
        engine->broadcastCurrentValue();
    }

    // A snapshot by value, so it stays as it was while the engine plays on. Memory is left ""
    // unless its number input is read-only, which is how a memory that holds something is told
    // from an empty one.
    Shown shown() const
    {
        Shown now { recorder->equation, recorder->display, {}, engine->isInEditMode(),
            recorder->errorEquation };
        const auto& memory = engine->engineState()->memoryNumberInput();
        if (memory->isReadOnly())
            now.memory
                = QVCalculatorTextHelper::sharedInstance()->formatNumberInput(memory.get(), kDisplayDigits);
        return now;
    }

    // Forgets only the errors of the step before. The equation and display stay, since a step that
    // broadcasts nothing leaves them showing.
    void beginStep()
    {
        recorder->showedError = false;
        recorder->errorEquation.reset();
    }

    void perform(const Step& step)
    {
        switch (step.kind) {
        case Step::Kind::key:
            engine->performOperatorType(step.key, kDisplayDigits);
            return;
        case Step::Kind::edit:
            engine->activateEditMode();
            return;
        case Step::Kind::done:
            // A host that ends edit mode shows what the engine then shows.
            engine->setIsInEditMode(false);
            engine->broadcastCurrentValue();
            return;
        case Step::Kind::restore:
            restore();
            return;
        }
    }

    // As a host saves its state and the next one restores it: archived, read back as the host reads
    // a saved file, and adopted by a new engine with a new display (so edit mode, the repeat memory
    // and what was shown are gone: what shows is what the engine tells).
    void restore()
    {
        auto data = Foundation::KeyedArchiver::archivedData(engine->engineState());
        auto root = Foundation::KeyedUnarchiver::safeUnarchiveObject(data);
        auto state = root.objectOfClass<QVAbacorState>();
        // The old engine is cut off from its recorder before both are replaced. The new recorder
        // is attached before the state is set, so that it hears what the engine tells on adopting
        // it; nothing here asks for a further broadcast. If the data gives no state, the new
        // engine keeps its starting one.
        engine->setDelegate({});
        engine = QVAbacor::create();
        recorder = std::make_shared<Recorder>();
        engine->setDelegate(recorder);
        if (state)
            engine->setEngineState(state);
    }

    // The host's rule at the start of a line: an equation that shows an error is not built on.
    void startHostLine()
    {
        const auto& equation = engine->engineState()->currentEquation();
        if (equation->isClosed() && equation->result() && equation->result()->isNotANumber())
            engine->reset();
    }
};

std::string stepText(const Step& step)
{
    std::string text(1, '"');
    text.append(step.word()).push_back('"');
    return text;
}

} // namespace

// The reverse of stepOf. Edit, done and restore match by kind alone, a key also by its type.
std::string Step::word() const
{
    for (const auto& each : kWords) {
        if (each.kind == kind && (kind != Kind::key || each.key == key))
            return std::string(each.text);
    }
    // A key without a row is written as "#" and its number, so a fault message can still name it.
    std::string raw(1, '#');
    raw.append(std::to_string(key));
    return raw;
}

// Words with single spaces between them, which lineFromText reads back to the same steps as long
// as each step has a row in kWords.
std::string KeyLine::text() const
{
    std::string text;
    for (const auto& step : steps) {
        if (!text.empty())
            text.push_back(' ');
        text.append(step.word());
    }
    return text;
}

bool KeyLine::restores() const
{
    for (const auto& step : steps) {
        if (step.kind == Step::Kind::restore)
            return true;
    }
    return false;
}

// Any line can be drawn again by itself, without drawing those before it.
KeyLine drawLine(std::uint64_t seed, std::uint64_t index)
{
    // One generator per line, from the seed and the index alone.
    std::seed_seq sequence { static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
        static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32) };
    std::mt19937_64 random(sequence);
    KeyLine line { seed, index, {} };
    // Mostly short lines, some long ones.
    std::size_t length = 1 + random() % 12 + (random() % 4 == 0 ? random() % 24 : 0);
    const auto& table = families();
    // Summed from the table, so a weight can change or a family be added without adjusting the
    // others.
    int total = 0;
    for (const auto& family : table)
        total += family.weight;
    // The length is a minimum: a repeated "=" or a run of digits may pass it by up to two steps.
    // With length 5 and four steps so far, a digit followed by two more makes 7.
    while (line.steps.size() < length) {
        // Walks the families, taking off each weight until the pick falls inside one. A pick of
        // 375 less 330 for the digits is 45, less 30 for "#60" is 15, which is below 35, so "neg"
        // is chosen. The pick is below the total, so some family always matches.
        int pick = static_cast<int>(random() % static_cast<std::uint64_t>(total));
        const Family* chosen = &table.front();
        for (const auto& family : table) {
            if (pick < family.weight) {
                chosen = &family;
                break;
            }
            pick -= family.weight;
        }
        Step step = stepOf(chosen->words[random() % chosen->words.size()]);
        // A host that starts from nothing saved has nothing to restore.
        if (step.kind == Step::Kind::restore && line.steps.empty())
            continue;
        line.steps.push_back(step);
        // "=" is often pressed again; digits come in runs.
        if (step.key == QVCalculatorOperatorTypeResult && random() % 3 == 0)
            line.steps.push_back(step);
        // Adds none, one or two more digits. They are pushed directly and so start no runs of
        // their own. The range test and the sum rely on the ten digit keys having consecutive
        // values from zero to nine.
        if (step.kind == Step::Kind::key && step.key >= QVCalculatorOperatorTypeDigitZero
            && step.key <= QVCalculatorOperatorTypeDigitNine) {
            for (auto more = random() % 3; more > 0; --more)
                line.steps.push_back({ Step::Kind::key,
                    static_cast<QVCalculatorOperatorType>(
                        QVCalculatorOperatorTypeDigitZero + random() % 10) });
        }
    }
    return line;
}

// One unknown word rejects the whole text, while an empty or blank text gives a line without
// steps.
std::optional<KeyLine> lineFromText(const std::string& text)
{
    KeyLine line;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        Step step = stepOf(word);
        if (step.kind == Step::Kind::key && step.key == QVCalculatorOperatorTypeNone)
            return std::nullopt;
        line.steps.push_back(step);
    }
    return line;
}

// The defaults of Settings: "." and "," as separators, radians, 20 digits and no rounding to
// places.
Settings englishSettings()
{
    return {};
}

// Gives the first fault found, or an empty text. The order matters: the equation's form is checked
// before its value, as the evaluator throws on a malformed expression. `before` is used only for a
// restore, which should bring back what showed.
std::string checkShown(const Shown& shown, const Shown& before, const Step& step, const Settings& settings)
{
    const std::string& errorText = settings.notation.errorText;
    if (auto fault = shapeFault(shown.equation, settings); !fault.empty())
        return "after " + stepText(step) + ": " + fault;
    const bool closed = shown.equation.find('=') != std::string::npos;
    if (closed) {
        if (auto fault = resultFault(shown.equation, settings); !fault.empty())
            return "after " + stepText(step) + ": " + fault;
        // Outside edit mode the display shows the result (with fewer digits).
        if (!shown.editMode) {
            // The two texts have different precision, so they are compared as ranges. The
            // equation's 1.7320508075688772 is read with its 20 digits, as ± 0.5e-19; the
            // display's 1.732050807568877 is read by its last shown digit, as 1.7320508075688765
            // to 1.7320508075688775. The first lies inside the second, so they agree.
            std::string result = shown.equation.substr(shown.equation.rfind('=') + 1);
            Settings display = settings;
            display.digits = 0;
            auto shownResult = numberRange(result, settings);
            auto shownDisplay = numberRange(shown.display, display);
            if (!shownResult || !shownDisplay || !shownResult->meets(*shownDisplay))
                return "after " + stepText(step) + ": the display shows \"" + shown.display + "\" for \""
                    + shown.equation + "\"";
        }
    } else if (shown.display == errorText && shown.errorEquation
        && !mayGiveError(*shown.errorEquation, settings)) {
        // The equation recorded with the error is judged here, not the one now showing, which may
        // already be that of a reset engine. An error display left from an earlier step has no
        // recorded equation and passes.
        return "after " + stepText(step) + ": an error for \"" + *shown.errorEquation
            + "\", which the evaluator finds none in";
    }
    if (shown.memory == errorText)
        return "after " + stepText(step) + ": the memory is an error";
    if (step.kind == Step::Kind::restore) {
        // An engine whose running value was an error showed it and kept the state it then started
        // afresh from.
        if (before.equation == errorText) {
            if (shown.equation != "0" || shown.memory != before.memory)
                return "after " + stepText(step) + ": after an error, \"" + shown.equation + "\" (memory \""
                    + shown.memory + "\") came back";
            // Returns before the comparisons below, which would expect the error text itself to
            // come back.
            return {};
        }
        // Compared as exact text, so a change in grouping or notation counts as a fault too.
        if (shown.equation != before.equation || shown.memory != before.memory)
            return "after " + stepText(step) + ": \"" + before.equation + "\" (memory \"" + before.memory
                + "\") came back as \"" + shown.equation + "\" (memory \"" + shown.memory + "\")";
        // Edit mode does not survive a restore and the engine resets itself after an error value,
        // so in those two cases the earlier display is no measure of the new one.
        if (!before.editMode && before.display != errorText && shown.display != before.display)
            return "after " + stepText(step) + ": the display \"" + before.display + "\" came back as \""
                + shown.display + "\"";
    }
    return {};
}

// Feeds the engine directly, without the host's rules: steps after an error are still played.
// `shown` gets one entry per step, also after a fault.
LineRun runInEngine(const KeyLine& line, const Settings& settings)
{
    LineRun run;
    Run engine;
    Shown before = engine.shown();
    for (const auto& step : line.steps) {
        engine.beginStep();
        engine.perform(step);
        Shown now = engine.shown();
        if (run.fault.empty())
            run.fault = checkShown(now, before, step, settings);
        run.shown.push_back(now);
        before = now;
    }
    return run;
}

// Without a restore each step is a line of its own, so what shows is checked after every one. With
// one, the steps between restores are joined and each restore stands alone: "5 ee 5 restore 4"
// gives "5 ee 5", "restore" and "4".
std::vector<std::vector<Step>> hostLines(const KeyLine& line)
{
    std::vector<std::vector<Step>> lines;
    if (!line.restores()) {
        for (const auto& step : line.steps)
            lines.push_back({ step });
        return lines;
    }
    std::vector<Step> current;
    for (const auto& step : line.steps) {
        if (step.kind != Step::Kind::restore) {
            current.push_back(step);
            continue;
        }
        // Keeps a leading restore, or two in a row, from adding an empty line, which
        // runAsHostLines could not take as it reads the last step of each.
        if (!current.empty())
            lines.push_back(std::move(current));
        // A vector that was moved from has no guaranteed content, so it is cleared before it is
        // filled again.
        current.clear();
        lines.push_back({ step });
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

// Every line must hold at least one step. The check comes once per line, against what showed at
// the end of the line before.
LineRun runAsHostLines(const std::vector<std::vector<Step>>& lines, const Settings& settings)
{
    LineRun run;
    Run engine;
    Shown before = engine.shown();
    for (const auto& hostLine : lines) {
        const bool restore = hostLine.size() == 1 && hostLine.front().kind == Step::Kind::restore;
        // A restore is a new host, whose first line is "done".
        if (restore)
            engine.restore();
        // Comes after a restore, so the host's rule applies to the restored state as well, and
        // before beginStep, so an error told while restoring or resetting is not counted against
        // this line.
        engine.startHostLine();
        engine.beginStep();
        for (const auto& step : hostLine) {
            if (restore) {
                engine.perform({ Step::Kind::done });
                break;
            }
            // Cleared before each key so that the stop below depends on that key alone. In "1 / 0
            // = 5" the "=" shows the error and the 5 is never pressed. Steps that are no keys
            // neither clear the flag nor stop the line. The recorded error equation is kept for
            // the whole line.
            if (step.kind == Step::Kind::key)
                engine.recorder->showedError = false;
            engine.perform(step);
            if (step.kind == Step::Kind::key && engine.recorder->showedError)
                break; // the host stops the line at an error
        }
        Shown now = engine.shown();
        // The last step stands for the line. For a restore it is the restore itself, though "done"
        // was performed, and so checkShown compares with what showed before it. For a line stopped
        // by an error it names the last word, not the one that stopped it.
        if (run.fault.empty())
            run.fault = checkShown(now, before, hostLine.back(), settings);
        run.shown.push_back(now);
        before = now;
    }
    return run;
}

} // namespace ShownEquation
