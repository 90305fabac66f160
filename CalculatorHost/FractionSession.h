#pragma once

#include "CalculatorHost/EquationRender.h"
#include "CalculatorHost/StateDirectory.h"
#include "FractionAbacor/Controller/FractionEngineController.h"
#include "FractionAbacor/Equation/Formatter/FractionResultFormatter.h"
#include "FractionAbacor/Equation/Formatter/FractionResultMode.h"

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
namespace Foundation {
class UserDefaults;
}

namespace CalculatorHost {

// The host's fraction calculator: keys typed as words, one line at a time, over one fraction engine
// controller. After each line it shows the equation, the result in the chosen mode and the steps
// that led to it, and keeps the controller's state in a file, so the next run goes on where this one
// stopped. The chosen mode is a setting: it lives in the host's user defaults.
class FractionSession {
public:
    struct Options {
        bool enabled = false;
        // Empty: $XDG_STATE_HOME/abacor, else ~/.local/state/abacor.
        std::string stateDirectory;
        // After the input's keys, the equation view drawn into this file.
        std::optional<std::filesystem::path> render;
        RenderSize renderSize;
    };

    // --fraction and --state-dir.
    static void addOptions(CLI::App& app, Options& options);
    // The session over standard input; gives the process's exit status.
    static int run(const Options& options);

    // The state file in the directory of the options; none when there is no home to put it in.
    static std::optional<std::filesystem::path> stateFile(const Options& options);

    // With no state file the session keeps nothing; the mode is kept in `settings` (none: not kept).
    FractionSession(std::optional<std::filesystem::path> stateFile,
        std::shared_ptr<Foundation::UserDefaults> settings, std::ostream& out, std::ostream& err);
    ~FractionSession();
    FractionSession(const FractionSession&) = delete;
    FractionSession& operator=(const FractionSession&) = delete;

    // Keeps other hosts out of the state folder until the session ends (StateFile::holdFolderLock).
    void holdStateFolderLock();
    // Reads the saved state, if any. A file that cannot be read is set aside (never overwritten) and
    // the session starts afresh; a state path that is no regular file is left alone and this run saves
    // nothing (StateFile). A restored operand part longer than typing allows (maximumPartDigits, or the
    // state's own tighter limit) makes the state unusable. Gives whether a state was restored.
    bool restore();
    // One input line; false when the user asked to quit.
    bool perform(std::string_view line);
    // Writes the state file whole and durably (when the next start could restore it and no other host
    // has saved since this session loaded), and the mode when it changed. False, with a message, when
    // either was not written.
    bool save();

    // The user-defaults key of the chosen mode (its raw value).
    static constexpr const char* resultModeSettingKey = "fractionResultMode";
    // The equation, the cursor, the result and its steps.
    void show();
    // The fraction equation view into a PNG file (renderFractionEquation); false, with a message, when
    // it fails.
    bool render(const std::filesystem::path& file, const RenderSize& size = {});

    // The display texts of a result in a mode (the locale's separators).
    static Abacor::FormattedFractionResult formattedResult(
        const Abacor::FractionEngineResult& result, Abacor::FractionResultMode mode);

    Abacor::FractionEngineController& controller() { return *m_controller; }

    static const char* const helpText;
    // The exit status when the input was one line and it stopped at a key that is refused (a
    // decimal), as for a --keys run of the standard calculator.
    static constexpr int stoppedLineStatus = 3;
    // Whether a line stopped at a refused key.
    bool stoppedALine() const noexcept { return m_linesStopped; }
    // The most digits one part of an operand takes here: as many as a decimal holds exactly. (A
    // longer part would be rounded, and the composer rereads a part's digits on every key.)
    static constexpr std::int64_t maximumPartDigits = 38;

private:
    class Listener;

    bool performToken(const std::string& token, std::vector<std::string>& tokens, std::size_t& position);
    // False, with a message, when a token's part has more digits than the controller's limit.
    bool withinPartLimit(std::string_view token, std::size_t digits);
    void typeOperand(std::string_view literal);
    // Types the digits into one part of the operand (`make` names the part), saying so for each
    // digit the calculator does not take.
    void typeDigits(std::string_view token, std::string_view digits,
        Abacor::FractionOperandInput (*make)(Abacor::FractionEquationComposerOperandDigitInput));
    void perform(const Abacor::FractionEquationComposerInput& input);
    std::string resultText();

    StateFile m_state;
    std::shared_ptr<Foundation::UserDefaults> m_settings;
    std::ostream& m_out;
    std::ostream& m_err;
    std::shared_ptr<Abacor::FractionEngineController> m_controller;
    std::shared_ptr<Listener> m_listener;
    Abacor::FractionResultMode m_mode = Abacor::FractionResultMode::mixed;
    // The mode as the settings hold it (mixed when they hold none).
    Abacor::FractionResultMode m_settingsMode = Abacor::FractionResultMode::mixed;
    // The last key was a solve that the validator refused: its findings mark the equation's items.
    bool m_findingsApply = false;
    // The key just performed stops the line (said in part: the line says the rest); and whether
    // any line stopped so.
    bool m_lineStopped = false;
    bool m_linesStopped = false;
};

} // namespace CalculatorHost
