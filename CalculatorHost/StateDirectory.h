#pragma once

#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

namespace CalculatorHost {

// Where the host keeps its calculators' state between runs: the --state-dir option when given,
// else $XDG_STATE_HOME/abacor (an absolute one only), else ~/.local/state/abacor; none when there is
// no home either. The host's settings (user defaults) live in its "Preferences" folder, as an app's
// live in its own container.
std::optional<std::filesystem::path> stateDirectory(const std::string& option);

// One saved state of a session, kept in a file between runs. Stored files never stop a start: the
// path is checked before it is read (links followed; see Foundation::StoredFile). A damaged or
// oversized file is set aside (".unreadable") and the session starts afresh; a directory, FIFO,
// device or a file that cannot be read is neither read, renamed nor written: the session starts
// afresh and this run saves nothing. Either way the user is told on the error stream. Saves are
// whole and durable (synced, renamed, folder synced), through a link to its target.
class StateFile {
public:
    // Saved states are small; anything larger than this is no state of ours.
    static constexpr std::uintmax_t maximumSize = 16 * 1024 * 1024;

    // `description` names the state in messages ("saved state", "saved fraction state"). Without a
    // path nothing is kept.
    StateFile(std::optional<std::filesystem::path> path, std::string description, std::ostream& err);

    const std::optional<std::filesystem::path>& path() const noexcept { return m_path; }
    // Whether save() writes anything.
    bool savesAreOn() const noexcept { return m_path.has_value(); }

    // The saved bytes, when there is a state file that may be read; first the temporary files of
    // writers that were killed are removed. None when there is none or it cannot be used (told).
    std::optional<Foundation::Data> load();
    // The loaded bytes could not be used (`reason`): the file is set aside and a new calculation
    // starts; when it cannot be moved, saves are off for this run.
    void refuse(const std::string& reason);
    // Writes the bytes; true without a path. False, with a message, on failure.
    bool save(std::span<const std::uint8_t> bytes);

private:
    void turnSavesOff(const std::string& problem);

    std::optional<std::filesystem::path> m_path;
    std::string m_description;
    std::ostream& m_err;
};

} // namespace CalculatorHost
