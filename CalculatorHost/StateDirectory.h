#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Files/StoredFile.h"

#include <cstdint>
#include <filesystem>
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
// What is saved restores: a save whose bytes are larger than the read limit, or that the session
// finds its next start would refuse (refuseSave), is refused with a message, and the state saved last
// stays.
class StateFile {
public:
    // Saved states are small; anything larger than this is no state of ours.
    static constexpr std::uintmax_t maximumSize = Foundation::StoredFile::defaultMaximumSize;
    // The folder's lock file, as Foundation::StoredFile::Lock names it beside this path.
    static constexpr const char* folderLockName = "abacor";

    // `description` names the state in messages ("saved state", "saved fraction state"). Without a
    // path nothing is kept.
    StateFile(std::optional<std::filesystem::path> path, std::string description, std::ostream& err);

    const std::optional<std::filesystem::path>& path() const noexcept { return m_path; }
    // Whether save() writes anything.
    bool savesAreOn() const noexcept { return m_path.has_value() && !m_unlockable; }
    // What a save gives while saves are off: true, but false when the folder's lock could not be
    // taken (nothing is saved in such a run, and the run fails).
    bool saveWhileOff() const noexcept { return !m_unlockable; }
    // Whether a save found that another host had saved after this session loaded.
    bool saveWasOverruled() const noexcept { return m_overruled; }

    // Takes the state folder's lock (waiting, with a message, while another host holds it) and keeps
    // it until the object goes. The folder is made when missing. A folder that cannot be made goes on
    // without the lock (the save then says why it fails); a lock that cannot be taken (its file is a
    // link or a directory, say) is said, and nothing is saved in this run: every save fails.
    void holdFolderLock();

    // The saved bytes, when there is a state file that may be read; first the temporary files of
    // writers that were killed are removed. None when there is none or it cannot be used (told).
    std::optional<Foundation::Data> load();
    // The loaded bytes could not be used (`reason`): the file is set aside and a new calculation
    // starts; when it cannot be moved (or is reached through a link), saves are off for this run.
    void refuse(const std::string& reason);
    // Writes the bytes when a start reads that many and no other host has saved since; true without
    // a path or when saves are off (see saveWhileOff). False, with a message, when nothing was
    // written.
    bool save(const Foundation::Data& bytes);
    // The state cannot be saved so that the next start restores it (`why`: "it makes more than 200000
    // references"): says so, and the state saved last stays. False.
    bool refuseSave(const std::string& why);

private:
    void turnSavesOff(const std::string& problem);
    void refuseUnlockedFolder(const std::filesystem::path& folder, int error);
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
    // The folder's lock could not be taken: saves fail.
    bool m_unlockable = false;
};

} // namespace CalculatorHost
