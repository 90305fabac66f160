#pragma once

// Random key lines for the standard calculator, and the checks of what it shows after each key,
// made with the evaluator of ShownEquation.h. A line is drawn from a seed and its index alone, so a
// failing line can be drawn again, and it is written whole (in the host's words) to be typed again.
//
// A line runs through an engine in this process (runInEngine), and the same checks apply to what
// the host program prints (checkShown): after every step the shown equation is well formed; a
// closed equation's result is its left side's value and the display shows it; an error shows only
// where the evaluator finds one; the memory is never an error; after a save and restore the
// equation, the display and the memory are what they were.
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "tests/Support/ShownEquation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ShownEquation {

// One step of a line: a key, edit mode on or off (the host's "edit" and "done"), or the state saved
// and restored into a new engine (a new host process).
struct Step {
    enum class Kind { key, edit, done, restore };
    Kind kind = Kind::key;
    Abacor::QVCalculatorOperatorType key = Abacor::QVCalculatorOperatorTypeNone;
    // As the host reads it ("7", "+", "sq", "#60" for the separator, "restore" for a restore).
    std::string word() const;
};

struct KeyLine {
    std::uint64_t seed = 0;
    std::uint64_t index = 0;
    std::vector<Step> steps;
    // The words joined by blanks.
    std::string text() const;
    bool restores() const;
};

// Lines of every key family: digits, the separator, the sign, the four operators, brackets, %, x²,
// √x, x!, 10ˣ, EE, the memory keys, backspace, C, AC, "=" (often twice), the edit arrows, edit
// mode on and off, and restores.
KeyLine drawLine(std::uint64_t seed, std::uint64_t index);
// A line written by text(); none when a word is no step.
std::optional<KeyLine> lineFromText(const std::string& text);

// What the host shows after a step (its `equation:`, `display:` and `memory:` lines).
struct Shown {
    std::string equation;
    std::string display {};
    std::string memory {}; // empty when the memory holds nothing
    bool editMode = false;
    // In this process only: the equation as it stood when the engine told an error value (the
    // running value of what was keyed); none when it told none during the step.
    std::optional<std::string> errorEquation {};

    bool operator==(const Shown& other) const
    {
        return equation == other.equation && display == other.display && memory == other.memory
            && editMode == other.editMode;
    }
};

// The equation line's settings for en_US, in radians.
Settings englishSettings();

// The checks of one step: `before` is what was shown before it. Empty when all hold.
std::string checkShown(const Shown& shown, const Shown& before, const Step& step, const Settings& settings);

// A line through a new engine in this process (with the display's budget of the host, 16 digits),
// checked after every step. `hostLines`: as the host runs it, each group of steps one line of its
// own (see hostLines below): a line starts from the reset state when the equation before it shows
// an error, and stops at the first key that shows one. Gives what was shown after each step, or
// after each host line, and the first fault with its step.
struct LineRun {
    std::vector<Shown> shown;
    std::string fault; // empty when every check held
};
LineRun runInEngine(const KeyLine& line, const Settings& settings);
LineRun runAsHostLines(const std::vector<std::vector<Step>>& hostLines, const Settings& settings);

// How the host process runs a line: without restores each step is a line of its own; with them,
// the steps between two restores are one line (a restore is a new process, whose first line is
// "done", which shows the restored state).
std::vector<std::vector<Step>> hostLines(const KeyLine& line);

} // namespace ShownEquation
