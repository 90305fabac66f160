#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Files/StoredFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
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
// device, a file that cannot be read, a dangling link or a link to a file that holds no usable state
// is neither read (where it is no file), renamed nor written: the session starts afresh and this run
// saves nothing there. Either way the user is told on the error stream. Saves are whole and durable
// (synced, renamed, folder synced), through a link only to the regular file it leads to.
//
// Hosts sharing a state folder: every load and save takes the folder's lock (".abacor.lock" in it),
// and a short run holds it from its load to its last save (holdFolderLock), so concurrent runs take
// turns and none loses another's update. A save first checks that the file still holds what this
// session loaded or saved last: when another host has saved since, its state is kept, the user is
// told, and this session saves nothing more (saveWasOverruled).
//
// What is saved restores: a save whose bytes are larger than the read limit, or that the session's
// own restore would refuse, is refused with a message, and the state saved last stays.
class StateFile {
public:
    // Saved states are small; anything larger than this is no state of ours.
    static constexpr std::uintmax_t maximumSize = Foundation::StoredFile::defaultMaximumSize;
    // The folder's lock file, as Foundation::StoredFile::Lock names it beside this path.
    static constexpr const char* folderLockName = "abacor";

    // Throws (any exception, its text the reason) when the bytes would not restore.
    using RestoreCheck = std::function<void(const Foundation::Data& bytes)>;

    // `description` names the state in messages ("saved state", "saved fraction state"). Without a
    // path nothing is kept.
    StateFile(std::optional<std::filesystem::path> path, std::string description, std::ostream& err);

    const std::optional<std::filesystem::path>& path() const noexcept { return m_path; }
    // Whether save() writes anything.
    bool savesAreOn() const noexcept { return m_path.has_value(); }
    // Whether a save found that another host had saved after this session loaded.
    bool saveWasOverruled() const noexcept { return m_overruled; }

    // Takes the state folder's lock (waiting, with a message, while another host holds it) and keeps
    // it until the object goes. The folder is made when missing. Without the lock (a folder that
    // cannot be made or locked) the session goes on, and saves still never overwrite another's.
    void holdFolderLock();

    // The saved bytes, when there is a state file that may be read; first the temporary files of
    // writers that were killed are removed. None when there is none or it cannot be used (told).
    std::optional<Foundation::Data> load();
    // The loaded bytes could not be used (`reason`): the file is set aside and a new calculation
    // starts; when it cannot be moved (or is reached through a link), saves are off for this run.
    void refuse(const std::string& reason);
    // Writes the bytes when `restores` accepts them and no other host has saved since; true without a
    // path or when saves are off. False, with a message, when nothing was written.
    bool save(const Foundation::Data& bytes, const RestoreCheck& restores);

private:
    void turnSavesOff(const std::string& problem);
    // The folder's lock for one load or save, unless it is held already.
    std::optional<Foundation::StoredFile::Lock> lockFolderForNow();
    std::optional<Foundation::StoredFile::Lock> lockFolder();

    std::optional<std::filesystem::path> m_path;
    std::string m_description;
    std::ostream& m_err;
    std::optional<Foundation::StoredFile::Lock> m_folderLock;
    // The file's contents as this session last loaded or saved them; none: there was no file.
    std::optional<Foundation::Data> m_known;
    bool m_overruled = false;
};

} // namespace CalculatorHost
