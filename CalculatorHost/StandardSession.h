#pragma once

#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "CalculatorHost/EquationRender.h"
#include "CalculatorHost/StateDirectory.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}
namespace Abacor {
class TextToEquationParser;
}

namespace CalculatorHost {

// The host's standard calculator: keys typed on a line (the keyboard's keys as the framework maps
// them, and words such as sqrt, sin, pi, M+, 2nd, deg) go one by one to the engine's key entry;
// after each line the session shows the equation and the value the engine last broadcast, through
// the framework's texts. The engine state is restored from its archive file at start and stored
// after every line, so a calculation goes on in the next run.
class StandardSession {
public:
    struct Options {
        // One line of keys to run instead of reading standard input.
        std::optional<std::string> keys;
        // An English text to calculate instead of reading standard input ("two hundred times 4").
        std::optional<std::string> text;
        // A PNG file to draw the equation view into after the keys, and its size.
        std::optional<std::filesystem::path> render;
        RenderSize renderSize;
    };

    // The visible-digit budget of this display.
    static constexpr std::int64_t maxDigitsVisible = 16;

    // --keys, --text, --render with --width, --height, --scale and --vertical.
    static void addOptions(CLI::App& app, Options& options);
    // The session over standard input, or over the one line of --keys; gives the exit status.
    static int run(const Options& options, const std::optional<std::filesystem::path>& stateDirectory);

    // The key a word or keyboard key stands for, or none.
    static std::optional<Abacor::QVCalculatorOperatorType> keyNamed(std::string_view word);
    // The keys of one blank-separated token: a word, or a run of keyboard keys ("12+3="); none
    // when some character is no key.
    static std::optional<std::vector<Abacor::QVCalculatorOperatorType>> keysOfToken(std::string_view token);

    // With no state file the session keeps nothing.
    StandardSession(std::shared_ptr<Abacor::QVAbacor> engine, std::optional<std::filesystem::path> stateFile,
        std::ostream& out, std::ostream& err);
    ~StandardSession();
    StandardSession(const StandardSession&) = delete;
    StandardSession& operator=(const StandardSession&) = delete;

    // Keeps other hosts out of the state folder until the session ends (StateFile::holdFolderLock).
    void holdStateFolderLock();
    // Gives the saved state to the engine. A file that cannot be read, or that the engine refuses, is
    // set aside (never overwritten) and the session starts afresh; a state path that is no regular
    // file is left alone and this run saves nothing (StateFile). Gives whether a state was restored.
    bool restore();
    // Writes the engine state whole and durably, when the next start could restore it and no other
    // host has saved since this session loaded. False, with a message, when nothing was written.
    bool save();
    // One input line; false when the user asked to quit. A line that follows one whose equation
    // ended in the error text starts from the reset state (the memory and the modes kept), as a run
    // that restores such a state does. A line "text: ..." is an English text. The
    // keys after one that shows the error text are not run (the rest of the line is reported), nor
    // those after an exponent the decimal cannot hold (a signed whole number right after "ee" is
    // the exponent, its sign included). An unknown key is skipped, or in a line of its own
    // (setRunsOneLine) ends the line too.
    bool perform(std::string_view line);
    // Whether the last line (or text) stopped: at a key that showed the error text, at a refused
    // exponent, or in a line of its own at an unknown key.
    bool stoppedAtError() const { return m_stoppedAtError; }
    // Whether a text of this session (--text, or a "text:" line of --keys or of the input) held
    // nothing to calculate; the exit status is then 1.
    bool heldNothingToCalculate() const { return m_heldNothingToCalculate; }
    // A line of its own (--keys): an unknown key ends it, and where a line stops is said with the key.
    void setRunsOneLine(bool runsOneLine) { m_runsOneLine = runsOneLine; }
    // An English text through the text parser into a new equation, then "=", then shown; false,
    // with a message, when it holds nothing to calculate. A calculation that ends in an error (in
    // the middle of the text, or at "=") shows the error and stops, as a line of keys does.
    bool performText(std::string_view text);
    // The equation and the value last broadcast, the cursor in edit mode, the memory and the modes.
    void show();
    // The equation's items with "|" at the cursor.
    std::string cursorText() const;
    // The equation view into a PNG file (renderEquation); false, with a message, when it fails.
    bool render(const std::filesystem::path& file, const RenderSize& size = {});

    static const char* const helpText;
    static constexpr const char* stateFileName = "standard.archive";
    // The exit status of --keys and --text when the calculation stopped (stoppedAtError).
    static constexpr int errorExitStatus = 3;

private:
    class Display;
    struct NamedKey {
        Abacor::QVCalculatorOperatorType key;
        std::string_view text; // as the token writes it
    };

    // keysOfToken, each key with its text.
    static std::optional<std::vector<NamedKey>> namedKeysOfToken(std::string_view token);
    // The keys of an exponent token after "ee" ("-5": 5, then the sign key); none when the token is
    // no signed whole number, and also, with the reason in `refusal`, when no decimal holds ten to
    // its power.
    static std::optional<std::vector<NamedKey>> exponentKeys(std::string_view token, std::string& refusal);
    // Ends the line at `key`, saying so with what is not run.
    void stopLine(std::string_view reason, std::string_view key, std::string_view rest);
    // Before a line or a text: an equation whose result is the error text is not built on.
    void startLine();
    // One key to the engine; false for a digit, 000 or the separator that the number did not take
    // because its digits fill the budget.
    bool press(Abacor::QVCalculatorOperatorType key);
    static constexpr const char* fullNumber = "the number takes no more digits";

    std::shared_ptr<Abacor::QVAbacor> m_engine;
    StateFile m_state;
    std::ostream& m_out;
    std::ostream& m_err;
    std::shared_ptr<Display> m_display;
    std::unique_ptr<Abacor::TextToEquationParser> m_textParser; // made on the first text
    bool m_stoppedAtError = false;
    bool m_heldNothingToCalculate = false;
    bool m_runsOneLine = false;
};

} // namespace CalculatorHost
