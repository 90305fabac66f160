#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace CalculatorHost {

// Where the host keeps its calculators' state between runs: the --state-dir option when given,
// else $XDG_STATE_HOME/abacor (an absolute one only), else ~/.local/state/abacor; none when there is
// no home either.
std::optional<std::filesystem::path> stateDirectory(const std::string& option);

// Writes the bytes whole: a new file beside the target, renamed over it, so a crash leaves the old
// file or the new one. Makes the directory when missing. Throws std::exception on failure.
void writeFileAtomically(const std::filesystem::path& file, const void* bytes, std::size_t size);

// Moves an unreadable file aside (".unreadable", numbered when taken) for the user to look at; the
// new name, or none when it could not be moved.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file);

} // namespace CalculatorHost
