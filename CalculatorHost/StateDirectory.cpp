#include "CalculatorHost/StateDirectory.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/StoredFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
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
        if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 9
            || name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
            continue;
        auto process = static_cast<pid_t>(std::strtol(name.c_str() + prefix.size(), nullptr, 10));
        std::error_code error;
        if (process > 0 && ::kill(process, 0) != 0 && errno == ESRCH
            && std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, error)))
            std::filesystem::remove(entry, error);
    }
}

} // namespace

std::optional<std::filesystem::path> stateDirectory(const std::string& option)
{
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

std::optional<Foundation::Data> StateFile::load()
{
    if (!m_path)
        return std::nullopt;
    std::filesystem::path target = Foundation::StoredFile::resolved(*m_path);
    Foundation::StoredFile::removeAbandonedTemporaryFiles(target);
    removeEarlierTemporaryFiles(target);

    Reading reading = Foundation::StoredFile::read(*m_path, maximumSize);
    switch (reading.outcome) {
    case Reading::Outcome::missing:
        return std::nullopt;
    case Reading::Outcome::contents:
        return std::move(reading.bytes);
    case Reading::Outcome::tooLarge:
        refuse("it " + reading.problem);
        return std::nullopt;
    case Reading::Outcome::notAFile:
    case Reading::Outcome::inaccessible:
        turnSavesOff(reading.problem);
        return std::nullopt;
    }
    return std::nullopt;
}

void StateFile::refuse(const std::string& reason)
{
    if (!m_path)
        return;
    auto aside = Foundation::StoredFile::setAside(*m_path);
    m_err << "abacor: the " << m_description << " " << *m_path << " cannot be used (" << reason << "); "
          << (aside ? "it is kept as " + aside->string() + " and a new calculation starts"
                    : std::string("it cannot be moved aside, so a new calculation starts and nothing is "
                                  "saved in this run"))
          << '\n';
    if (!aside)
        m_path.reset();
}

void StateFile::turnSavesOff(const std::string& problem)
{
    m_err << "abacor: the " << m_description << " " << *m_path << " " << problem
          << "; it is neither read nor replaced: a new calculation starts and nothing is saved in this run\n";
    m_path.reset();
}

bool StateFile::save(std::span<const std::uint8_t> bytes)
{
    if (!m_path)
        return true;
    try {
        Foundation::StoredFile::write(*m_path, bytes);
        return true;
    } catch (const Foundation::Error& failure) {
        m_err << "abacor: the " << m_description << " cannot be saved in " << *m_path << ": "
              << failure.what() << '\n';
        return false;
    }
}

} // namespace CalculatorHost
