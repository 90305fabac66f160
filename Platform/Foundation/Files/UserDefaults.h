#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Files/URL.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Foundation {

// The platform's user defaults: small values under string keys, kept per suite in a binary property
// list, "<preferences directory>/<suite name>.plist". The standard suite is the application's own.
// Every object of one suite in the process shares its values; all are safe to use from any thread.
//
// Persistence: each change is written to the suite file at once, durably (through a temporary file
// that is synced and renamed, and then the folder is synced), under a lock file, so a crash never
// leaves a damaged file, a change that returned survives a power loss, and two processes writing one
// suite keep each other's keys (each write merges into what the file holds). synchronize() reloads
// what other processes have written since. A change that could not be written stays in memory and is
// written by the next change or by synchronize(), which then reports whether it succeeded.
//
// Stored files never stop a start: the suite file is checked before it is read (links are
// followed). A regular file that is no property-list dictionary, or is larger than 16 MiB, is kept
// aside as "<suite>.plist.unreadable" and the suite starts empty; a directory, FIFO, device, a file
// that cannot be read, a dangling link or a link to a file that is no suite is neither read, renamed
// nor replaced, and the values stay in memory only. Either way storageProblem() says what happened. Temporary
// files of writers that were killed are removed when the suite is next opened or written.
//
// Values keep their kind (5, 5.0 and true are different values); the typed reads convert as the
// platform does (a number reads as a string, "YES" as true, and so on). Floats are written as property
// list reals, so a float read back from the file in a later process is a double. A value that a
// property list cannot hold without loss (a date outside the years 1933 to 2068, a string with a NUL
// character), or that would make the suite larger than the 16 MiB a start reads, is refused: the
// former value stays.
class UserDefaults {
public:
    static constexpr std::string_view globalDomain = "NSGlobalDomain";

    // The standard suite's object.
    static std::shared_ptr<UserDefaults> standard();
    // An object for the named suite, or the standard suite's settings for none. Null for a name the
    // platform refuses (the global domain, the standard suite's own name) and for one that is no
    // plain file name (empty, ".", "..", or holding "/" or a NUL character).
    static std::shared_ptr<UserDefaults> create(std::optional<std::string> suiteName = std::nullopt);

    // Where suites are stored: the folder set here, else "$XDG_DATA_HOME/Orvane/Preferences", else
    // "~/.local/share/Orvane/Preferences". Objects made afterwards use the new folder.
    static std::filesystem::path preferencesDirectory();
    static void setPreferencesDirectory(std::optional<std::filesystem::path> directory);
    // The standard suite's name: the main bundle's identifier, else the program's name.
    static std::string standardSuiteName();

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::string& suiteName() const noexcept { return m_suiteName; }
    // The suite file.
    std::filesystem::path path() const;

    // The value, as stored; none when absent.
    std::optional<AnyValue> object(const std::string& key) const;
    // None removes the key. As the contract of keyed storage, the forms pick by exact type: other integer
    // types are the integer form and a C string a string; no other pointer is accepted.
    void set(std::optional<AnyValue> value, const std::string& key);
    void set(std::int64_t value, const std::string& key);
    void set(float value, const std::string& key);
    void set(double value, const std::string& key);
    void set(bool value, const std::string& key);
    template<std::integral Integer>
    requires(!std::same_as<Integer, bool> && !std::same_as<Integer, std::int64_t>) void set(
        Integer value, const std::string& key)
    {
        set(static_cast<std::int64_t>(value), key);
    }
    void set(const char* value, const std::string& key) { set(std::optional<AnyValue>(value), key); }
    template<class Pointer>
    requires std::is_pointer_v<Pointer>
    void set(Pointer, const std::string&) = delete;
    // A file URL is stored as its path (the home folder written "~"), any other URL as a keyed archive.
    // None removes the key.
    void setURL(const std::optional<URL>& url, const std::string& key);
    void removeObject(const std::string& key);

    // A string, or a number's text ("5", "2.5", "1" for true).
    std::optional<std::string> string(const std::string& key) const;
    std::optional<AnyValue::Array> array(const std::string& key) const;
    // An array whose elements are all strings.
    std::optional<std::vector<std::string>> stringArray(const std::string& key) const;
    std::optional<AnyValue::Dictionary> dictionary(const std::string& key) const;
    std::optional<Data> data(const std::string& key) const;
    // A URL stored by setURL, or a path string (read as a file URL; "~" is the home folder).
    std::optional<URL> url(const std::string& key) const;
    // A number (a double truncated toward zero, saturating), or a string's leading decimal integer;
    // 0 otherwise.
    std::int64_t integer(const std::string& key) const;
    // A number, or a string's leading decimal number; 0 otherwise.
    float float_(const std::string& key) const;
    double double_(const std::string& key) const;
    // A number other than 0; a string "true" or "YES" (any case), or one whose leading integer is not 0
    // ("1"); false otherwise.
    bool bool_(const std::string& key) const;

    // Writes what is not written yet and reloads the suite file. False when the changes could not be
    // written.
    bool synchronize();

    // What went wrong with the suite's file, in words, for the user: it was set aside as unreadable, or
    // it cannot be used and changes are not saved. None when all is well.
    std::optional<std::string> storageProblem() const;
    // Why changes made could not be written to the suite file (a full disk, a folder that cannot be
    // made), in words; none when every change is written, or when the suite is not saved at all
    // (storageProblem says why).
    std::optional<std::string> writeFailure() const;

private:
    class SuiteStore;

    UserDefaults(std::string suiteName, std::shared_ptr<SuiteStore> store);
    // One store per suite file while any object of it lives.
    static std::shared_ptr<SuiteStore> storeFor(const std::filesystem::path& path);

    std::string m_suiteName;
    std::shared_ptr<SuiteStore> m_store;
};

} // namespace Foundation
