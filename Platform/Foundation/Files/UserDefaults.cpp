#include "Platform/Foundation/Files/UserDefaults.h"

#include "Platform/Foundation/Coding/ArchivedURL.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Files/StoredFile.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "Platform/Foundation/Text/PercentEncoding.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <system_error>

namespace Foundation {

namespace {

// What reading a suite file gave.
struct SuiteReading {
    // None when the file cannot be used at all (not a regular file, not readable).
    std::optional<AnyValue::Dictionary> values;
    // A regular file whose contents are no suite (or too large to be one): it is set aside.
    bool damaged = false;
    std::string problem;
};

// Empty when there is no file.
SuiteReading readSuite(const std::filesystem::path& path)
{
    using Outcome = StoredFile::Reading::Outcome;
    auto reading = StoredFile::read(path);
    switch (reading.outcome) {
    case Outcome::missing:
        return { AnyValue::Dictionary {}, false, {} };
    case Outcome::contents:
        break;
    case Outcome::tooLarge:
        return { std::nullopt, true, reading.problem };
    case Outcome::notAFile:
    case Outcome::inaccessible:
        return { std::nullopt, false, reading.problem };
    }
    if (reading.bytes.empty())
        return { AnyValue::Dictionary {}, false, {} };
    try {
        auto values = AnyValue::fromPropertyList(PropertyListSerialization::propertyList(reading.bytes));
        if (values) {
            if (auto* dictionary = values->get<AnyValue::Dictionary>())
                return { *dictionary, false, {} };
        }
        return { std::nullopt, true, "is no property-list dictionary of settings" };
    } catch (const Error& error) {
        return { std::nullopt, true, "is no property list (" + error.localizedDescription() + ")" };
    }
}

std::optional<Data> suiteBytes(const AnyValue::Dictionary& values)
{
    try {
        return PropertyListSerialization::data(AnyValue(values).propertyList());
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Whether a property list can hold the value without loss.
bool isStorable(const AnyValue& value)
{
    try {
        (void)PropertyListSerialization::data(
            PropertyList(PropertyList::Dictionary { { "v", value.propertyList() } }));
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

std::filesystem::path homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    return "/";
}

// NSString's integerValue: leading white space, an optional sign, decimal digits up to the first
// other character; saturates.
std::int64_t leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        int digit = text[i] - '0';
        if (negative) {
            if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10)
                return std::numeric_limits<std::int64_t>::min();
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
                return std::numeric_limits<std::int64_t>::max();
            value = value * 10 + digit;
        }
    }
    return value;
}

// NSString's doubleValue: leading white space, then the longest decimal number; 0 when there is none.
double leadingDouble(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    auto result
        = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0;
    return value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string numberText(const AnyValue& value)
{
    if (auto* single = value.get<float>()) {
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, *single).ptr;
        return std::string(buffer, end);
    }
    return value.number()->stringValue();
}

std::optional<Data> archivedURL(const URL& url)
{
    try {
        return KeyedArchiver::archivedData(std::make_shared<ArchivedURL>(url));
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<URL> unarchivedURL(const Data& data)
{
    try {
        if (auto object = KeyedUnarchiver::safeUnarchivedObjectOfClass<ArchivedURL>(data))
            return object->url();
    } catch (const Error&) { }
    return std::nullopt;
}

struct Settings {
    std::mutex mutex;
    std::optional<std::filesystem::path> directory;
    std::shared_ptr<UserDefaults> standard;
};

Settings& settings()
{
    static auto* instance = new Settings(); // never destroyed: defaults may be used while the process exits
    return *instance;
}

} // namespace

// The values of one suite file, shared by every object of that suite in the process.
class UserDefaults::SuiteStore {
public:
    explicit SuiteStore(std::filesystem::path path)
        : m_path(std::move(path))
    {
        std::lock_guard lock(m_mutex);
        load();
    }

    const std::filesystem::path& path() const noexcept { return m_path; }

    std::optional<AnyValue> value(const std::string& key) const
    {
        std::lock_guard lock(m_mutex);
        auto found = m_values.find(key);
        if (found == m_values.end())
            return std::nullopt;
        return found->second;
    }

    void change(const std::string& key, std::optional<AnyValue> value)
    {
        std::lock_guard lock(m_mutex);
        if (value) {
            // What is saved must read back: a suite the next start would set aside is never made.
            AnyValue::Dictionary changed = m_values;
            changed.insert_or_assign(key, *value);
            auto bytes = suiteBytes(changed);
            if (!bytes || bytes->size() > StoredFile::defaultMaximumSize)
                return;
            m_values = std::move(changed);
        } else {
            m_values.erase(key);
        }
        m_unwritten.insert_or_assign(key, std::move(value));
        write();
    }

    bool synchronize()
    {
        std::lock_guard lock(m_mutex);
        return write();
    }

    std::optional<std::string> problem() const
    {
        std::lock_guard lock(m_mutex);
        return m_problem;
    }

    std::optional<std::string> writeFailure() const
    {
        std::lock_guard lock(m_mutex);
        if (m_unwritten.empty() || m_savesOff)
            return std::nullopt;
        return m_writeFailure;
    }

private:
    // The first reading, at start: the temporary files of killed writers go, and a damaged file is
    // set aside at once. Nothing is made: a suite that is only read leaves no trace, and nothing is
    // made beside the file a link leads to before it is known to be a suite. Called with m_mutex held.
    void load()
    {
        bool linked = StoredFile::isLink(m_path);
        std::filesystem::path target = StoredFile::resolved(m_path);
        std::optional<StoredFile::Lock> fileLock;
        if (!linked)
            fileLock = lockAndClean(target);
        m_stamp = stamp();
        SuiteReading read = readSuite(m_path);
        if (linked && read.values)
            fileLock = lockAndClean(target);
        if (read.damaged && linked) {
            m_problem = savesOffText(read.problem);
        } else if (read.damaged && fileLock) {
            if (auto aside = StoredFile::setAside(target)) {
                m_problem = "the settings file " + target.string() + " " + read.problem + "; it is kept as "
                    + aside->string() + " and the settings start empty";
                read.values.emplace();
                m_stamp = stamp();
            }
        }
        if (!read.values) {
            m_savesOff = true;
            if (!m_problem)
                m_problem = savesOffText(read.problem + (read.damaged ? "; it is left where it is" : ""));
        }
        m_fileValues = read.values;
        m_values = read.values.value_or(AnyValue::Dictionary {});
    }

    // The lock of the file, with the temporary files of killed writers removed; none without a folder.
    static std::optional<StoredFile::Lock> lockAndClean(const std::filesystem::path& target)
    {
        std::error_code error;
        if (!std::filesystem::is_directory(target.parent_path(), error))
            return std::nullopt;
        auto fileLock = StoredFile::Lock::acquire(target);
        if (fileLock)
            StoredFile::removeAbandonedTemporaryFilesWhileLocked(target);
        return fileLock;
    }

    // "the settings file ... <problem>", naming the link and what it leads to when the path is one.
    std::string fileText(const std::string& problem) const
    {
        std::string text = "the settings file " + m_path.string() + " ";
        if (!StoredFile::isLink(m_path) || problem.starts_with("is a link"))
            return text + problem;
        return text + "is a link to " + StoredFile::resolved(m_path).string() + ", which " + problem;
    }
    std::string savesOffText(const std::string& problem) const
    {
        return fileText(problem) + "; settings are kept in memory only and are not saved";
    }

    // Merges the unwritten changes into what the file holds now and replaces the file durably (the
    // file and then its folder are synced), under the lock file that every process writing this suite
    // takes. A path that is no regular file, or a link to a file that is no suite, is never written,
    // renamed or replaced. Called with m_mutex held.
    bool write()
    {
        if (auto problem = StoredFile::writeProblem(m_path)) {
            m_savesOff = true;
            m_problem = savesOffText(*problem);
            return false;
        }
        bool linked = StoredFile::isLink(m_path);
        std::filesystem::path target = StoredFile::resolved(m_path);
        // Nothing is made beside what a link leads to before it is known to be a suite.
        if (linked && !(stamp() == m_stamp && m_fileValues)) {
            SuiteReading check = readSuite(target);
            if (check.damaged) {
                m_savesOff = true;
                m_problem = savesOffText(check.problem);
                return false;
            }
        }
        try {
            if (!linked)
                StoredFile::makeFolders(target.parent_path());
        } catch (const Error& error) {
            return failedWrite(error.localizedDescription());
        }
        auto fileLock = StoredFile::Lock::acquire(target);
        if (!fileLock)
            return failedWrite("cannot lock " + target.string() + ": "
                + std::error_code(errno, std::generic_category()).message());
        StoredFile::removeAbandonedTemporaryFilesWhileLocked(target);

        // Read the file again only when another writer has replaced it since.
        FileStamp current = stamp();
        SuiteReading read;
        if (current == m_stamp && m_fileValues)
            read.values = m_fileValues;
        else
            read = readSuite(target);
        if (read.damaged && linked) {
            m_savesOff = true;
            m_problem = savesOffText(read.problem);
            return false;
        }
        if (read.damaged) {
            // A file that no reader here understands (not written by us) is kept aside, not lost.
            auto aside = StoredFile::setAside(target);
            if (!aside)
                return failedWrite(target.string() + " " + read.problem + " and cannot be moved aside");
            m_problem = "the settings file " + target.string() + " " + read.problem + "; it is kept as "
                + aside->string();
            read.values.emplace();
        } else if (!read.values) {
            m_savesOff = true;
            m_problem = savesOffText(read.problem);
            return false;
        }
        AnyValue::Dictionary values = std::move(*read.values);
        for (auto& [key, value] : m_unwritten) {
            if (value)
                values.insert_or_assign(key, *value);
            else
                values.erase(key);
        }
        auto bytes = suiteBytes(values);
        if (!bytes)
            return failedWrite("the settings cannot be written as a property list");
        if (bytes->size() > StoredFile::defaultMaximumSize)
            return failedWrite(
                "with what other processes wrote they would take more than 16 MiB, more than a "
                "start reads");
        try {
            StoredFile::replaceWhileLocked(target, *bytes);
        } catch (const Error& error) {
            return failedWrite(error.localizedDescription());
        }
        m_unwritten.clear();
        m_writeFailure.reset();
        if (m_savesOff) {
            m_savesOff = false;
            m_problem.reset();
        }
        m_stamp = stamp();
        m_fileValues = values;
        m_values = std::move(values);
        return true;
    }

    bool failedWrite(std::string cause)
    {
        m_writeFailure = "the settings cannot be saved in " + m_path.string() + ": " + std::move(cause);
        return false;
    }

    // Tells whether the suite file was replaced: a rename gives it a new inode.
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp stamp() const
    {
        struct stat status;
        if (::stat(m_path.c_str(), &status) != 0)
            return {};
        return { true, status.st_dev, status.st_ino, status.st_size,
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
    }

    const std::filesystem::path m_path;
    mutable std::mutex m_mutex; // guards the fields below
    AnyValue::Dictionary m_values; // what reads see: the file as last read, with the unwritten changes
    std::optional<AnyValue::Dictionary> m_fileValues; // the file as last read or written; none: unusable
    FileStamp m_stamp; // of the file as last read or written
    // Changes not yet in the file (a write failed): key to value, or none for a removal.
    std::map<std::string, std::optional<AnyValue>> m_unwritten;
    // Why the values are not what the file held, or are not saved (then m_savesOff).
    std::optional<std::string> m_problem;
    bool m_savesOff = false;
    // Why the last write failed, while changes wait to be written.
    std::optional<std::string> m_writeFailure;
};

std::filesystem::path UserDefaults::preferencesDirectory()
{
    {
        auto& shared = settings();
        std::lock_guard lock(shared.mutex);
        if (shared.directory)
            return *shared.directory;
    }
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        data = xdg;
    else
        data = homeDirectory() / ".local" / "share";
    return data / "Orvane" / "Preferences";
}

void UserDefaults::setPreferencesDirectory(std::optional<std::filesystem::path> directory)
{
    auto& shared = settings();
    std::lock_guard lock(shared.mutex);
    shared.directory = std::move(directory);
    shared.standard.reset();
}

std::string UserDefaults::standardSuiteName()
{
    // The main bundle's identifier, as on the platform; a program without one uses its own name.
    if (auto main = Bundle::main(); main && isPlainFileName(main->bundleIdentifier()))
        return main->bundleIdentifier();
    std::string name = program_invocation_short_name;
    return isPlainFileName(name) ? name : std::string("Orvane");
}

std::shared_ptr<UserDefaults> UserDefaults::standard()
{
    {
        auto& shared = settings();
        std::lock_guard lock(shared.mutex);
        if (shared.standard)
            return shared.standard;
    }
    auto made = create(std::nullopt);
    auto& shared = settings();
    std::lock_guard lock(shared.mutex);
    if (!shared.standard)
        shared.standard = std::move(made);
    return shared.standard;
}

std::shared_ptr<UserDefaults> UserDefaults::create(std::optional<std::string> suiteName)
{
    std::string standardName = standardSuiteName();
    if (suiteName
        && (*suiteName == globalDomain || *suiteName == standardName || !isPlainFileName(*suiteName)))
        return nullptr;
    std::string name = suiteName.value_or(standardName);
    auto store = storeFor(preferencesDirectory() / (name + ".plist"));
    return std::shared_ptr<UserDefaults>(new UserDefaults(std::move(name), std::move(store)));
}

UserDefaults::UserDefaults(std::string suiteName, std::shared_ptr<SuiteStore> store)
    : m_suiteName(std::move(suiteName))
    , m_store(std::move(store))
{ }

UserDefaults::~UserDefaults() = default;

std::filesystem::path UserDefaults::path() const
{
    return m_store->path();
}

std::optional<AnyValue> UserDefaults::object(const std::string& key) const
{
    return m_store->value(key);
}

void UserDefaults::set(std::optional<AnyValue> value, const std::string& key)
{
    if (value && !isStorable(*value))
        return;
    m_store->change(key, std::move(value));
}

void UserDefaults::set(std::int64_t value, const std::string& key)
{
    m_store->change(key, AnyValue(value));
}

void UserDefaults::set(float value, const std::string& key)
{
    m_store->change(key, AnyValue(value));
}

void UserDefaults::set(double value, const std::string& key)
{
    m_store->change(key, AnyValue(value));
}

void UserDefaults::set(bool value, const std::string& key)
{
    m_store->change(key, AnyValue(value));
}

void UserDefaults::setURL(const std::optional<URL>& url, const std::string& key)
{
    if (!url) {
        removeObject(key);
        return;
    }
    if (auto path = url->filePath()) {
        std::string home = homeDirectory().string();
        if (home != "/" && (*path == home || path->rfind(home + "/", 0) == 0))
            path->replace(0, home.size(), 1, '~');
        set(std::optional<AnyValue>(*path), key);
        return;
    }
    if (auto archive = archivedURL(*url))
        set(std::optional<AnyValue>(std::move(*archive)), key);
}

void UserDefaults::removeObject(const std::string& key)
{
    m_store->change(key, std::nullopt);
}

std::optional<std::string> UserDefaults::string(const std::string& key) const
{
    auto value = object(key);
    if (!value)
        return std::nullopt;
    if (auto* text = value->get<std::string>())
        return *text;
    if (value->number())
        return numberText(*value);
    return std::nullopt;
}

std::optional<AnyValue::Array> UserDefaults::array(const std::string& key) const
{
    auto value = object(key);
    return value ? value->as<AnyValue::Array>() : std::nullopt;
}

std::optional<std::vector<std::string>> UserDefaults::stringArray(const std::string& key) const
{
    auto value = object(key);
    return value ? value->as<std::vector<std::string>>() : std::nullopt;
}

std::optional<AnyValue::Dictionary> UserDefaults::dictionary(const std::string& key) const
{
    auto value = object(key);
    return value ? value->as<AnyValue::Dictionary>() : std::nullopt;
}

std::optional<Data> UserDefaults::data(const std::string& key) const
{
    auto value = object(key);
    return value ? value->as<Data>() : std::nullopt;
}

std::optional<URL> UserDefaults::url(const std::string& key) const
{
    auto value = object(key);
    if (!value)
        return std::nullopt;
    if (auto* path = value->get<std::string>()) {
        std::string expanded = *path;
        if (expanded == "~" || expanded.rfind("~/", 0) == 0)
            expanded = homeDirectory().string() + expanded.substr(1);
        return URL::fileURLWithPath(expanded);
    }
    if (auto* bytes = value->get<Data>())
        return unarchivedURL(*bytes);
    return std::nullopt;
}

std::int64_t UserDefaults::integer(const std::string& key) const
{
    auto value = object(key);
    if (!value)
        return 0;
    if (auto number = value->number())
        return number->int64Value();
    if (auto* text = value->get<std::string>())
        return leadingInteger(*text);
    return 0;
}

float UserDefaults::float_(const std::string& key) const
{
    auto value = object(key);
    if (!value)
        return 0;
    if (auto* single = value->get<float>())
        return *single;
    return static_cast<float>(double_(key));
}

double UserDefaults::double_(const std::string& key) const
{
    auto value = object(key);
    if (!value)
        return 0;
    if (auto number = value->number())
        return number->doubleValue();
    if (auto* text = value->get<std::string>())
        return leadingDouble(*text);
    return 0;
}

bool UserDefaults::bool_(const std::string& key) const
{
    auto value = object(key);
    if (!value)
        return false;
    if (auto number = value->number())
        return number->boolValue();
    if (auto* text = value->get<std::string>()) {
        if (equalsIgnoringCase(*text, "true") || equalsIgnoringCase(*text, "yes"))
            return true;
        return leadingInteger(*text) != 0;
    }
    return false;
}

bool UserDefaults::synchronize()
{
    return m_store->synchronize();
}

std::optional<std::string> UserDefaults::storageProblem() const
{
    return m_store->problem();
}

std::optional<std::string> UserDefaults::writeFailure() const
{
    return m_store->writeFailure();
}

std::shared_ptr<UserDefaults::SuiteStore> UserDefaults::storeFor(const std::filesystem::path& path)
{
    static auto* mutex = new std::mutex();
    static auto* stores = new std::map<std::filesystem::path, std::weak_ptr<SuiteStore>>();
    std::lock_guard lock(*mutex);
    std::erase_if(*stores, [](const auto& entry) { return entry.second.expired(); });
    auto& entry = (*stores)[path];
    if (auto store = entry.lock())
        return store;
    auto store = std::make_shared<SuiteStore>(path);
    entry = store;
    return store;
}

} // namespace Foundation
