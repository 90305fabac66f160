#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"

#include <gtest/gtest.h>
#include <limits>

using namespace QVFrameworkCoreLogic;
using Foundation::Date;

namespace {

constexpr double now1970 = 1'700'000'000;

class CacheItemTest : public testing::Test {
protected:
    CacheItemTest()
    {
        CacheClock::setDateProvider([this] { return m_now; });
    }
    ~CacheItemTest() override { CacheClock::setDateProvider({}); }

    Date m_now = Date::fromTimeIntervalSince1970(now1970);
};

} // namespace

TEST_F(CacheItemTest, ConfigurationDefaults)
{
    auto configuration = CacheItemConfiguration::create();
    EXPECT_EQ(configuration->maximumAge(), 0);
    EXPECT_TRUE(configuration->expireOnMemoryWarning());
    EXPECT_FALSE(configuration->retainInBackStore());
    EXPECT_TRUE(configuration->retainInMemory());
    EXPECT_FALSE(configuration->rollingExpiration());
    EXPECT_TRUE(configuration->autoExpiration());
    EXPECT_EQ(configuration->groupName(), std::nullopt);
    EXPECT_EQ(CacheItemConfiguration::create(30)->maximumAge(), 30);

    configuration->setRollingExpiration(true);
    configuration->setAutoExpiration(false);
    EXPECT_TRUE(configuration->hasRollingExpiration());
    EXPECT_FALSE(configuration->hasAutoExpiration());
}

TEST_F(CacheItemTest, ConfigurationsAreEqualWhenAllSevenFieldsAre)
{
    using Change = void (*)(CacheItemConfiguration&);
    struct Case {
        const char* name;
        Change change;
    } cases[] = {
        { "maximumAge", [](CacheItemConfiguration& c) { c.setMaximumAge(1); } },
        { "expireOnMemoryWarning", [](CacheItemConfiguration& c) { c.setExpireOnMemoryWarning(false); } },
        { "retainInBackStore", [](CacheItemConfiguration& c) { c.setRetainInBackStore(true); } },
        { "retainInMemory", [](CacheItemConfiguration& c) { c.setRetainInMemory(false); } },
        { "rollingExpiration", [](CacheItemConfiguration& c) { c.setRollingExpiration(true); } },
        { "autoExpiration", [](CacheItemConfiguration& c) { c.setAutoExpiration(false); } },
        { "groupName present on one side", [](CacheItemConfiguration& c) { c.setGroupName(""); } },
    };
    CacheItemConfiguration plain;
    EXPECT_TRUE(plain.isEqual(CacheItemConfiguration::create().get()));
    EXPECT_FALSE(plain.isEqual(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheItemConfiguration changed;
        c.change(changed);
        EXPECT_FALSE(plain == changed);
        EXPECT_FALSE(changed == plain);
    }
    CacheItemConfiguration first;
    CacheItemConfiguration second;
    first.setGroupName("g");
    second.setGroupName("g");
    EXPECT_TRUE(first == second);
    second.setGroupName("h");
    EXPECT_FALSE(first == second);
}

TEST_F(CacheItemTest, ExpiryRule)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double maximumAge;
        double age;
        bool expired;
    } cases[] = {
        { "no maximum age, however old", 0, 1e9, false },
        { "a negative maximum age", -5, 1e9, false },
        { "a NaN maximum age", nan, 1e9, false },
        { "age equal to the maximum", 60, 60, false },
        { "one second more", 60, 61, true },
        { "a fraction more", 60, 60.25, true },
        { "created in the future", 60, -120, false },
        { "young", 60, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = CacheItem::create();
        item->cacheConfiguration()->setMaximumAge(c.maximumAge);
        item->setCreationDate(m_now.addingTimeInterval(-c.age));
        EXPECT_EQ(item->isExpired(), c.expired);
        EXPECT_EQ(item->isExpired(m_now), c.expired);
    }
}

TEST_F(CacheItemTest, CreationDatesComeFromTheCacheClock)
{
    auto item = CacheItem::create();
    EXPECT_EQ(item->creationDate(), m_now);
    EXPECT_EQ(item->cacheType(), CacheItemType::serialized);
    m_now = m_now.addingTimeInterval(100);
    item->resetDate();
    EXPECT_EQ(item->creationDate(), m_now);
    m_now = m_now.addingTimeInterval(100);
    item->resetCreationDate();
    EXPECT_EQ(item->creationDate(), m_now);

    // An entry always has settings, and both names reach the same object.
    item->setConfiguration(nullptr);
    ASSERT_TRUE(item->cacheConfiguration());
    EXPECT_EQ(item->configuration(), item->cacheConfiguration());
}
