/*
 * Locates a file next to code that is already loaded, and loads a library to look up its entry
 * symbol. A failed load or lookup ends in fatalError, so callers need no null check.
 */
#include "Platform/Swift/LoadedLibrary.h"

#include "Platform/Swift/FatalError.h"

#include <dlfcn.h>
#include <string>

namespace Swift {

std::filesystem::path fileBesideLibraryOf(const void* marker, const char* fileName)
{
    Dl_info info {};
    // dladdr reports failure as 0. For a marker in /opt/a/x.so and the name y.so, the result is
    // /opt/a/y.so.
    if (dladdr(marker, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return fileName;
    return std::filesystem::path(info.dli_fname).parent_path() / fileName;
}

void* loadedLibrarySymbol(const std::filesystem::path& path, std::string_view description, const char* entry)
{
    // Never unloaded: the libraries keep static and thread-local objects for the process's life.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        // Reading dlerror clears it, so the result is kept and tested once.
        const char* reason = dlerror();
        fatalError("the " + std::string(description)
            + " cannot be loaded: " + std::string(reason ? reason : path.string()));
    }
    void* symbol = dlsym(handle, entry);
    if (!symbol)
        libraryGivesNoEntry(path, description, entry);
    return symbol;
}

// loadedLibraryInstance also calls this when the entry function returns null.
void libraryGivesNoEntry(const std::filesystem::path& path, std::string_view description, const char* entry)
{
    fatalError("the " + std::string(description) + " " + path.string() + " gives no " + entry);
}

} // namespace Swift
