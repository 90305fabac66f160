#pragma once

#include <filesystem>
#include <string_view>

namespace Swift {

// A library of ours that another one loads at run time (a module beside the library that loads it,
// in the build tree as once installed), entered through one exported function that gives its
// instance.

// The file `fileName` beside the library or program whose code holds `marker` (any object of its
// own); the bare name when the loader cannot tell that file.
std::filesystem::path fileBesideLibraryOf(const void* marker, const char* fileName);

// The address of the symbol `entry` of the library at `path`, loaded for the process (its symbols
// its own, never unloaded). One that cannot be loaded stops the program with a fatal error, "the
// <description> cannot be loaded: " and the loader's reason; one without the symbol with "the
// <description> <path> gives no <entry>".
void* loadedLibrarySymbol(const std::filesystem::path& path, std::string_view description, const char* entry);
[[noreturn]] void libraryGivesNoEntry(
    const std::filesystem::path& path, std::string_view description, const char* entry);

// The instance that the library's entry function (of type Entry, taking nothing and giving a
// pointer) gives, stopping as loadedLibrarySymbol does when there is none.
template<typename Entry>
auto& loadedLibraryInstance(
    const std::filesystem::path& path, std::string_view description, const char* entry)
{
    auto* instance = reinterpret_cast<Entry>(loadedLibrarySymbol(path, description, entry))();
    if (!instance)
        libraryGivesNoEntry(path, description, entry);
    return *instance;
}

} // namespace Swift
