/*
 * Keeps one keyed archive per user defaults key, stored as a Data value. The two free functions do
 * the work, and the class in the unnamed namespace only holds a defaults object and forwards to
 * them. In saving, a nil object and a caught archiving error meet in one final step that logs and
 * clears the key.
 */
#include "QVFrameworkCoreLogic/Storage/DataStorable.h"

#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "QVFrameworkCoreLogic/Combine/CustomError.h"
#include "QVFrameworkCoreLogic/Extensions/KeyedUnarchiverExtensions.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

namespace QVFrameworkCoreLogic {

namespace {

class UserDefaultsDataStorable final : public DataStorable {
public:
    explicit UserDefaultsDataStorable(std::shared_ptr<Foundation::UserDefaults> defaults)
        : m_defaults(std::move(defaults))
    { }
    Foundation::ArchiveValue getObjectForKey(const std::string& key) const override
    {
        // The qualified name reaches the free function; unqualified, it would find this
        // one-parameter member instead.
        return QVFrameworkCoreLogic::getObjectForKey(*m_defaults, key);
    }
    void saveObject(const Foundation::ArchiveValue& object, const std::string& key) override
    {
        QVFrameworkCoreLogic::saveObject(*m_defaults, object, key);
    }

private:
    const std::shared_ptr<Foundation::UserDefaults> m_defaults;
};

} // namespace

Foundation::ArchiveValue getObjectForKey(const Foundation::UserDefaults& defaults, const std::string& key)
{
    auto value = defaults.object(key);
    if (!value)
        return nullptr;
    auto* bytes = value->get<Foundation::Data>();
    if (!bytes)
        return nullptr;
    return safeUnarchiveObject(*bytes);
}

void saveObject(
    Foundation::UserDefaults& defaults, const Foundation::ArchiveValue& object, const std::string& key)
{
    std::string failure;
    if (object.isNil()) {
        failure = CustomError("value is nil.").localizedDescription();
    } else {
        try {
            // Archiving finishes before `set` is called, so a throw here leaves the former value
            // in place until the clearing below.
            defaults.set(Foundation::AnyValue(Foundation::KeyedArchiver::archivedData(object)), key);
            return;
        } catch (const Foundation::Error& error) {
            failure = error.localizedDescription();
        }
    }
    OrvaneLoggers::CL()->error(std::nullopt, "Failed to archive object: " + failure);
    // Without this, a later read would return the object saved earlier as if the failed save had
    // worked.
    defaults.setURL(std::nullopt, key);
}

std::shared_ptr<DataStorable> dataStorable(std::shared_ptr<Foundation::UserDefaults> defaults)
{
    return std::make_shared<UserDefaultsDataStorable>(std::move(defaults));
}

} // namespace QVFrameworkCoreLogic
