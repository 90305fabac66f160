#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace CalculatorHost {

// Writes `bytes` as the file at `path` (through links, as the file they lead to). Only a new name or
// a regular file that may be written is written, never a directory, FIFO or device. The bytes go to a
// temporary file beside it, which is renamed over it once they are all written and synced, so a
// write that fails (a full disk, a file-size limit) leaves what was there as it was and no
// temporary file behind. A new file's mode follows the umask; a replaced file keeps its mode.
// None when the file was written, else why not, in words ("is a directory", "File too large").
std::optional<std::string> writeImageFile(
    const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace CalculatorHost
