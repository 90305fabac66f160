#include "CalculatorHost/StateDirectory.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace CalculatorHost {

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

void writeFileAtomically(const std::filesystem::path& file, const void* bytes, std::size_t size)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        throw std::system_error(error, "cannot make " + file.parent_path().string());
    std::filesystem::path temporary = file.string() + ".tmp." + std::to_string(getpid());
    try {
        {
            std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
            stream.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
            stream.close();
            if (!stream)
                throw std::runtime_error("cannot write " + temporary.string());
        }
        std::filesystem::rename(temporary, file);
    } catch (...) {
        std::filesystem::remove(temporary, error);
        throw;
    }
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::path aside = file.string() + ".unreadable";
    for (int attempt = 2; std::filesystem::exists(aside, error) && attempt < 100; ++attempt)
        aside = file.string() + ".unreadable." + std::to_string(attempt);
    std::filesystem::rename(file, aside, error);
    if (error)
        return std::nullopt;
    return aside;
}

} // namespace CalculatorHost
