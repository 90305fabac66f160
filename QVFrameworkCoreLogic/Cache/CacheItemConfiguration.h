#pragma once

#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Foundation {
class Decoder;
class Encoder;
} // namespace Foundation

namespace QVFrameworkCoreLogic {

// The settings of one cache entry: how long it lives, in which layers, whether reads refresh or drop
// it, and its group. A shared, mutable object (host apps create and read it as `QVCacheItemConfiguration`);
// it has no synchronisation of its own.
class CacheItemConfiguration : public Foundation::Object {
public:
    // `init`: every field at its default.
    static std::shared_ptr<CacheItemConfiguration> create();
    // `initWithMaximumAge:`: the defaults with the given lifetime.
    static std::shared_ptr<CacheItemConfiguration> create(double maximumAge);

    CacheItemConfiguration() = default;
    explicit CacheItemConfiguration(double maximumAge)
        : m_maximumAge(maximumAge)
    { }

    // Seconds from the entry's creation date; 0 or less: the entry never expires.
    double maximumAge() const noexcept { return m_maximumAge; }
    void setMaximumAge(double maximumAge) noexcept { m_maximumAge = maximumAge; }
    // The memory layer drops the entry when the system warns of low memory.
    bool expireOnMemoryWarning() const noexcept { return m_expireOnMemoryWarning; }
    void setExpireOnMemoryWarning(bool value) noexcept { m_expireOnMemoryWarning = value; }
    // The entry is also written to the database and, for the payload types, to a payload file.
    bool retainInBackStore() const noexcept { return m_retainInBackStore; }
    void setRetainInBackStore(bool value) noexcept { m_retainInBackStore = value; }
    // The entry stays in the memory layer.
    bool retainInMemory() const noexcept { return m_retainInMemory; }
    void setRetainInMemory(bool value) noexcept { m_retainInMemory = value; }
    // Every successful read restarts the entry's lifetime.
    bool rollingExpiration() const noexcept { return m_rollingExpiration; }
    void setRollingExpiration(bool value) noexcept { m_rollingExpiration = value; }
    // An expired entry is not returned by reads, and the expiry sweep deletes its row.
    bool autoExpiration() const noexcept { return m_autoExpiration; }
    void setAutoExpiration(bool value) noexcept { m_autoExpiration = value; }
    // Wipes by group select on it; payload files of a group live in the group's own folder.
    const std::optional<std::string>& groupName() const noexcept { return m_groupName; }
    void setGroupName(std::optional<std::string> groupName) { m_groupName = std::move(groupName); }

    bool hasRollingExpiration() const noexcept { return m_rollingExpiration; }
    bool hasAutoExpiration() const noexcept { return m_autoExpiration; }

    // All seven fields equal: the age numerically, the group both absent or both the same text.
    bool isEqual(const CacheItemConfiguration* other) const noexcept;
    bool operator==(const CacheItemConfiguration& other) const noexcept { return isEqual(&other); }

    // The keyed form: "maximumAge" (a real), "expireOnMemoryWarning", "retainInBackStore",
    // "retainInMemory", "rollingExpiration", "autoExpiration" (Booleans) and "groupName" (a string,
    // only when there is one).
    Foundation::PropertyList keyedForm() const;
    // The first six keys are required (an integral maximum age reads as a real), "groupName" is read
    // when it is there; throws Foundation::DecodingError naming `codingPath` and the key.
    static std::shared_ptr<CacheItemConfiguration> fromKeyedForm(
        const Foundation::PropertyList& form, std::vector<std::string> codingPath = {});

    // The same keys through the Codable coders, for values that nest the configuration in their own
    // Codable form. A NaN or infinite maximum age cannot take this way (the coders refuse them).
    void encode(Foundation::Encoder& encoder) const;
    static std::shared_ptr<CacheItemConfiguration> decode(const Foundation::Decoder& decoder);

private:
    double m_maximumAge = 0;
    bool m_expireOnMemoryWarning = true;
    bool m_retainInBackStore = false;
    bool m_retainInMemory = true;
    bool m_rollingExpiration = false;
    bool m_autoExpiration = true;
    std::optional<std::string> m_groupName;
};

} // namespace QVFrameworkCoreLogic
