#include "QVFrameworkCoreLogic/Cache/CacheWriteLedger.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;

namespace {
const std::optional<std::string> noGroup;
}

TEST(CacheWriteLedger, ARowCountsOnlyWhenEveryOperationOnItHadRunBeforeTheReadBegan)
{
    CacheWriteLedger ledger;
    auto write = ledger.issueForKey("k");
    auto during = ledger.beginRead();
    EXPECT_FALSE(ledger.isCurrent(during, "k", noGroup)) << "a write is queued for the key";
    EXPECT_TRUE(ledger.isCurrent(during, "other", noGroup));

    // Run, but after the read began: what the read saw may be the row from before it.
    ledger.completed(write);
    EXPECT_FALSE(ledger.isCurrent(during, "k", noGroup));
    ledger.endRead(during);

    auto after = ledger.beginRead();
    EXPECT_TRUE(ledger.isCurrent(after, "k", noGroup));
    ledger.endRead(after);
}

TEST(CacheWriteLedger, GroupsAndWholeWipesCoverEveryRowTheyReach)
{
    CacheWriteLedger ledger;
    auto groupWipe = ledger.issueForGroup("");
    auto read = ledger.beginRead();
    EXPECT_FALSE(ledger.isCurrent(read, "k", std::string())) << "the empty group is a group";
    EXPECT_TRUE(ledger.isCurrent(read, "k", noGroup)) << "rows without a group are not in it";
    EXPECT_TRUE(ledger.isCurrent(read, "k", std::string("g")));
    ledger.completed(groupWipe);
    ledger.endRead(read);

    auto wipe = ledger.issueForAll();
    read = ledger.beginRead();
    EXPECT_FALSE(ledger.isCurrent(read, "k", noGroup));
    EXPECT_FALSE(ledger.isCurrent(read, "x", std::string("g")));
    ledger.completed(wipe);
    ledger.endRead(read);
    EXPECT_TRUE(ledger.isCurrent(ledger.beginRead(), "k", noGroup));
}

TEST(CacheWriteLedger, MarksAreKeptExactlyAsLongAsARunningReadCanNeedThem)
{
    CacheWriteLedger ledger;
    auto first = ledger.issueForKey("a");
    auto second = ledger.issueForKey("a");
    auto third = ledger.issueForGroup("g");
    ledger.completed(first);
    EXPECT_EQ(ledger.markCount(), 2u) << "the later operation on the key keeps its own mark";

    auto early = ledger.beginRead(); // began after `first` only
    ledger.completed(third);
    EXPECT_EQ(ledger.markCount(), 2u) << "the early read still needs them";
    EXPECT_FALSE(ledger.isCurrent(early, "a", noGroup));
    EXPECT_FALSE(ledger.isCurrent(early, "b", std::string("g")));

    auto late = ledger.beginRead();
    EXPECT_TRUE(ledger.isCurrent(late, "a", std::string("g")));
    ledger.endRead(early);
    EXPECT_EQ(ledger.markCount(), 0u);
    ledger.endRead(late);
    EXPECT_EQ(ledger.lastIssued(), third);
    EXPECT_EQ(ledger.lastCompleted(), third);
    (void)second;
}
