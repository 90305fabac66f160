/*
 * Builds cache settings, compares them, and converts them to and from two encoded shapes: a
 * property-list dictionary and the Codable coders. Both shapes share one set of key names, so they
 * carry the same fields. Each reading path creates the object from the maximum age, then
 * overwrites the five flags, so no flag keeps its default; only the group may be absent. In the
 * property-list path a missing or mistyped field throws before the half-filled object can reach
 * the caller.
 */
#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"

#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Cache/CacheKeyedFormReader.h"

namespace QVFrameworkCoreLogic {

std::shared_ptr<CacheItemConfiguration> CacheItemConfiguration::create()
{
    return std::make_shared<CacheItemConfiguration>();
}

std::shared_ptr<CacheItemConfiguration> CacheItemConfiguration::create(double maximumAge)
{
    return std::make_shared<CacheItemConfiguration>(maximumAge);
}

bool CacheItemConfiguration::isEqual(const CacheItemConfiguration* other) const noexcept
{
    // Null equals nothing, so a caller may pass a missing configuration.
    if (!other)
        return false;
    // The age is compared exactly, so a NaN age makes a configuration unequal even to itself; an
    // absent group differs from an empty one.
    return m_maximumAge == other->m_maximumAge && m_expireOnMemoryWarning == other->m_expireOnMemoryWarning
        && m_retainInBackStore == other->m_retainInBackStore && m_retainInMemory == other->m_retainInMemory
        && m_rollingExpiration == other->m_rollingExpiration && m_autoExpiration == other->m_autoExpiration
        && m_groupName == other->m_groupName;
}

namespace {

// Registered during static initialisation; the factory yields an object with every default.
const Foundation::RuntimeClassRegistration s_cacheItemConfigurationRuntimeClass(
    "QVCacheItemConfiguration", [] { return CacheItemConfiguration::create(); });

// Both forms read and write these names: renaming one makes forms already written fail on a
// required key, or lose their group.
constexpr std::string_view maximumAgeKey = "maximumAge";
constexpr std::string_view expireOnMemoryWarningKey = "expireOnMemoryWarning";
constexpr std::string_view retainInBackStoreKey = "retainInBackStore";
constexpr std::string_view retainInMemoryKey = "retainInMemory";
constexpr std::string_view rollingExpirationKey = "rollingExpiration";
constexpr std::string_view autoExpirationKey = "autoExpiration";
constexpr std::string_view groupNameKey = "groupName";

} // namespace

Foundation::PropertyList CacheItemConfiguration::keyedForm() const
{
    Foundation::PropertyList::Dictionary form;
    form.emplace(maximumAgeKey, m_maximumAge);
    form.emplace(expireOnMemoryWarningKey, m_expireOnMemoryWarning);
    form.emplace(retainInBackStoreKey, m_retainInBackStore);
    form.emplace(retainInMemoryKey, m_retainInMemory);
    form.emplace(rollingExpirationKey, m_rollingExpiration);
    form.emplace(autoExpirationKey, m_autoExpiration);
    // Without a group the key is left out, not written empty; an empty group is still written, so
    // the two stay apart on reading.
    if (m_groupName)
        form.emplace(groupNameKey, *m_groupName);
    return form;
}

std::shared_ptr<CacheItemConfiguration> CacheItemConfiguration::fromKeyedForm(
    const Foundation::PropertyList& form, std::vector<std::string> codingPath)
{
    // The reader points into the form rather than copying it, so the form must outlive it; a form
    // that is no dictionary throws here.
    CacheKeyedFormReader reader(form, std::move(codingPath));
    auto configuration = create(reader.real(maximumAgeKey));
    configuration->m_expireOnMemoryWarning = reader.boolean(expireOnMemoryWarningKey);
    configuration->m_retainInBackStore = reader.boolean(retainInBackStoreKey);
    configuration->m_retainInMemory = reader.boolean(retainInMemoryKey);
    configuration->m_rollingExpiration = reader.boolean(rollingExpirationKey);
    configuration->m_autoExpiration = reader.boolean(autoExpirationKey);
    // Asked first because string() throws for a missing key; a group of another kind still throws.
    if (reader.contains(groupNameKey))
        configuration->m_groupName = reader.string(groupNameKey);
    return configuration;
}

void CacheItemConfiguration::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(maximumAgeKey, m_maximumAge);
    encoder.encode(expireOnMemoryWarningKey, m_expireOnMemoryWarning);
    encoder.encode(retainInBackStoreKey, m_retainInBackStore);
    encoder.encode(retainInMemoryKey, m_retainInMemory);
    encoder.encode(rollingExpirationKey, m_rollingExpiration);
    encoder.encode(autoExpirationKey, m_autoExpiration);
    encoder.encodeIfPresent(groupNameKey, m_groupName);
}

std::shared_ptr<CacheItemConfiguration> CacheItemConfiguration::decode(const Foundation::Decoder& decoder)
{
    auto configuration = create(decoder.decode<double>(maximumAgeKey));
    configuration->m_expireOnMemoryWarning = decoder.decode<bool>(expireOnMemoryWarningKey);
    configuration->m_retainInBackStore = decoder.decode<bool>(retainInBackStoreKey);
    configuration->m_retainInMemory = decoder.decode<bool>(retainInMemoryKey);
    configuration->m_rollingExpiration = decoder.decode<bool>(rollingExpirationKey);
    configuration->m_autoExpiration = decoder.decode<bool>(autoExpirationKey);
    // The whole optional is assigned, so no presence check is needed as in fromKeyedForm.
    configuration->m_groupName = decoder.decodeIfPresent<std::string>(groupNameKey);
    return configuration;
}

} // namespace QVFrameworkCoreLogic
