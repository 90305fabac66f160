/*
 * Decides which folder holds saved state, and implements StateFile, which loads and saves one
 * state under a folder lock. A load remembers the bytes it read in m_known; a save compares the
 * file with them before replacing it, so another host's newer state is noticed. Two members turn
 * saving off, with different results: an emptied m_path makes later saves succeed without writing,
 * while m_unlockable makes them fail. Where the whole run is to be covered by one lock,
 * holdFolderLock comes before load; otherwise load and save each take the lock for themselves.
 */
#include "CalculatorHost/StateDirectory.h"

#include "Platform/Foundation/Files/StoredFile.h"
#include "Platform/Foundation/Runtime/Error.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <system_error>
#include <vector>

namespace CalculatorHost {

namespace {

using Foundation::StoredFile::Reading;

// Earlier hosts wrote "<name>.tmp.<process id>" beside the file; one whose writer is gone was left
// by a writer that was killed.
void removeEarlierTemporaryFiles(const std::filesystem::path& file)
{
    std::string prefix = file.filename().string() + ".tmp.";
    for (const auto& entry : Foundation::StoredFile::entriesOf(file.parent_path())) {
        std::string name = entry.filename().string();
        // Only names with one to nine digits after the prefix go on, so the number below fits a
        // process id: "x.tmp.123" passes, "x.tmp." and "x.tmp.12a" do not.
        if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 9
            || name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
            continue;
        auto process = static_cast<pid_t>(std::strtol(name.c_str() + prefix.size(), nullptr, 10));
        std::error_code error;
        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone means
        // it is gone; a process of another user gives EPERM, and its file stays. symlink_status
        // does not follow links, so a link with a matching name is not removed.
        if (process > 0 && ::kill(process, 0) != 0 && errno == ESRCH
            && std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, error)))
            std::filesystem::remove(entry, error);
    }
}

} // namespace

std::optional<std::filesystem::path> stateDirectory(const std::string& option)
{
    // An option wins as it is given, even when relative; only XDG_STATE_HOME has to be absolute.
    if (!option.empty())
        return std::filesystem::path(option);
    // The XDG base directory rule: a relative XDG_STATE_HOME is to be ignored.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return std::filesystem::path(state) / "abacor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "state" / "abacor";
    return std::nullopt;
}

StateFile::StateFile(std::optional<std::filesystem::path> path, std::string description, std::ostream& err)
    : m_path(std::move(path))
    , m_description(std::move(description))
    , m_err(err)
{ }

std::optional<Foundation::StoredFile::Lock> StateFile::lockFolder()
{
    // Callers make sure that m_path is set before they come here.
    std::filesystem::path folder = m_path->parent_path();
    try {
        Foundation::StoredFile::makeFolders(folder);
    } catch (const Foundation::Error&) {
        // m_unlockable stays false here, so a later save still runs and reports the failure
        // itself.
        return std::nullopt; // the save says why
    }
    auto lock = Foundation::StoredFile::Lock::acquire(folder / folderLockName,
        Foundation::StoredFile::Lock::Mode::exclusive,
        [&] { m_err << "abacor: another abacor is using the state in " << folder << "; waiting for it\n"; });
    // errno is passed on at once, because the calls made while building the message could change
    // it.
    if (!lock)
        refuseUnlockedFolder(folder, errno);
    return lock;
}

void StateFile::refuseUnlockedFolder(const std::filesystem::path& folder, int error)
{
    // Without the lock another host's save could be lost, or this one's: nothing is saved.
    std::string lockName(".");
    lockName.append(folderLockName).append(".lock");
    const std::filesystem::path lockFile = folder / lockName;
    std::string why = Foundation::StoredFile::isLink(lockFile) ? std::string("it is a link")
        : error                                                ? std::string(std::strerror(error))
                                                               : std::string("it cannot be made");
    m_err << "abacor: cannot lock the state folder " << folder.string() << " (" << lockFile.string() << ": "
          << why << "); nothing is saved in this run\n";
    // m_path is kept, but savesAreOn now gives false and saveWhileOff gives false too, so every
    // save of this run fails. It also keeps the lock from being tried, and the message from being
    // shown, a second time.
    m_unlockable = true;
}

void StateFile::holdFolderLock()
{
    if (m_path && !m_folderLock && !m_unlockable)
        m_folderLock = lockFolder();
}

std::optional<Foundation::StoredFile::Lock> StateFile::lockFolderForNow()
{
    // An empty result is no error for the caller: the lock may be held for the session already,
    // there may be no path, or an earlier attempt failed and was reported.
    if (m_folderLock || !m_path || m_unlockable)
        return std::nullopt;
    return lockFolder();
}

std::optional<Foundation::Data> StateFile::load()
{
    if (!m_path)
        return std::nullopt;
    // Held until load returns, so the cleaning and the reading both happen under it. When the lock
    // cannot be taken the state is still read, but this run saves nothing.
    auto lock = lockFolderForNow();
    // Nothing is touched beside the file a link leads to: the save through the link cleans there.
    if (!Foundation::StoredFile::isLink(*m_path)) {
        Foundation::StoredFile::removeAbandonedTemporaryFiles(*m_path);
        removeEarlierTemporaryFiles(*m_path);
    }

    Reading reading = Foundation::StoredFile::read(*m_path, maximumSize);
    switch (reading.outcome) {
    case Reading::Outcome::missing:
        return std::nullopt;
    case Reading::Outcome::contents:
        // Copied before the bytes are moved out to the caller; the next save compares the file
        // with this copy. When the file is missing, m_known stays empty, which stands for "no
        // file".
        m_known = reading.bytes;
        return std::move(reading.bytes);
    case Reading::Outcome::tooLarge:
        // Setting the file aside frees its name, so this session can save a new state there.
        refuse("it " + reading.problem);
        return std::nullopt;
    case Reading::Outcome::notAFile:
    case Reading::Outcome::inaccessible:
        // Unlike refuse, this leaves the file under its own name and gives up the path instead.
        turnSavesOff(reading.problem);
        return std::nullopt;
    }
    return std::nullopt;
}

void StateFile::refuse(const std::string& reason)
{
    if (!m_path)
        return;
    if (Foundation::StoredFile::isLink(*m_path)) {
        // What a link leads to is the user's: never renamed or overwritten.
        m_err << "abacor: the " << m_description << " " << *m_path << " is a link to "
              << Foundation::StoredFile::resolved(*m_path).string() << ", which cannot be used (" << reason
              << "); it is left as it is: a new calculation starts and nothing is saved in this run\n";
        m_path.reset();
        return;
    }
    auto aside = Foundation::StoredFile::setAside(*m_path);
    m_err << "abacor: the " << m_description << " " << *m_path << " cannot be used (" << reason << "); "
          << (aside ? "it is kept as " + aside->string() + " and a new calculation starts"
                    : std::string("it cannot be moved aside, so a new calculation starts and nothing is "
                                  "saved in this run"))
          << '\n';
    // The file is no longer at the path, so the next save has to expect none. With the old bytes
    // still here, the missing file would look like a change made by another host.
    m_known.reset();
    if (!aside)
        m_path.reset();
}

void StateFile::turnSavesOff(const std::string& problem)
{
    m_err << "abacor: the " << m_description << " " << *m_path << " " << problem
          << "; it is neither read nor replaced: a new calculation starts and nothing is saved in this run\n";
    // Reset only after the message, which still prints the path.
    m_path.reset();
}

bool StateFile::refuseSave(const std::string& why)
{
    // With saves off there is no stored state to speak of, so no message is written and the result
    // is the one save would give.
    if (!savesAreOn())
        return saveWhileOff();
    m_err << "abacor: this calculation is not saved: the next start could not restore it (" << why
          << "); the " << m_description << " " << *m_path << " stays as it was\n";
    return false;
}

bool StateFile::save(const Foundation::Data& bytes)
{
    if (!savesAreOn())
        return saveWhileOff();
    // load reads with the same limit, so a state written here is not refused for its size at the
    // next start. Exactly maximumSize bytes are still accepted.
    if (bytes.size() > maximumSize)
        return refuseSave("it would take " + std::to_string(bytes.size()) + " bytes, more than the "
            + std::to_string(maximumSize / (std::uintmax_t { 1024 } * 1024)) + " MiB a saved state may have");

    // Has to span both the comparison and the write: without it another host could save between
    // the two and lose its state.
    auto lock = lockFolderForNow();
    try {
        if (Foundation::StoredFile::writeIfUnchanged(*m_path, m_known, bytes, maximumSize)) {
            // The session's own bytes become the expected contents, or its next save would take
            // them for another host's.
            m_known = bytes;
            return true;
        }
    } catch (const Foundation::Error& failure) {
        m_err << "abacor: the " << m_description << " cannot be saved in " << *m_path << ": "
              << failure.what() << '\n';
        // m_path and m_known are unchanged, so the save after the next line can try again.
        return false;
    }
    m_err << "abacor: another abacor saved its state in " << *m_path
          << " after this session read it; that state is kept, and this session saves nothing more\n";
    // This save gives false, but with the path gone later ones give true without writing; the flag
    // keeps the fact for saveWasOverruled.
    m_overruled = true;
    m_path.reset();
    return false;
}

} // namespace CalculatorHost
