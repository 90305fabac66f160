/*
 * Exercises the ledger that decides whether a row read from a back store may be believed while
 * operations on that store are still queued. The tests play both sides by hand: an operation is
 * issued and later completed with the number it was given, while a read runs from beginRead to
 * endRead and asks isCurrent about a key and its optional group. A row counts only if the
 * operations reaching it, by key, by group or by a whole wipe, had completed before the read
 * began. An operation the store did not take leaves a stale mark that outlasts its completion.
 */
#include "QVFrameworkCoreLogic/Cache/CacheWriteLedger.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;

namespace {
// No group at all, which is distinct from the empty string: that one names a real group.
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
    // The wipe had completed before this read began, so it no longer counts against the row.
    EXPECT_TRUE(ledger.isCurrent(ledger.beginRead(), "k", noGroup));
}

TEST(CacheWriteLedger, MarksAreKeptExactlyAsLongAsARunningReadCanNeedThem)
{
    CacheWriteLedger ledger;
    auto first = ledger.issueForKey("a");
    auto second = ledger.issueForKey("a");
    auto third = ledger.issueForGroup("g");
    // Three operations need only two marks: key "a", held by `second` since it is the later one,
    // and group "g".
    ledger.completed(first);
    EXPECT_EQ(ledger.markCount(), 2u) << "the later operation on the key keeps its own mark";

    auto early = ledger.beginRead(); // began after `first` only
    // `second` is never completed on its own. Completing `third` covers the numbers before it too,
    // which is why the late read below finds "a" current.
    ledger.completed(third);
    EXPECT_EQ(ledger.markCount(), 2u) << "the early read still needs them";
    EXPECT_FALSE(ledger.isCurrent(early, "a", noGroup));
    EXPECT_FALSE(ledger.isCurrent(early, "b", std::string("g")));

    auto late = ledger.beginRead();
    EXPECT_TRUE(ledger.isCurrent(late, "a", std::string("g")));
    // The late read began after all three operations, so once the early one ends no running read
    // needs the marks and both go.
    ledger.endRead(early);
    EXPECT_EQ(ledger.markCount(), 0u);
    ledger.endRead(late);
    EXPECT_EQ(ledger.lastIssued(), third);
    EXPECT_EQ(ledger.lastCompleted(), third);
    (void)second;
}

TEST(CacheWriteLedger, WhatTheBackStoreDidNotTakeStaysStaleUntilALaterOperationIsTaken)
{
    CacheWriteLedger ledger;
    auto removal = ledger.issueForKey("removed");
    // Reporting the refusal before the completion leaves no moment at which a new read could begin
    // and take the old row for current.
    ledger.keyNotTaken("removed", removal);
    ledger.completed(removal);
    auto wipe = ledger.issueForGroup("g");
    ledger.groupNotTaken("g", wipe);
    ledger.completed(wipe);

    auto read = ledger.beginRead();
    EXPECT_FALSE(ledger.isCurrent(read, "removed", noGroup)) << "its row is what the caller removed";
    EXPECT_FALSE(ledger.isCurrent(read, "in g", std::string("g"))) << "its row is what the wipe removed";
    EXPECT_TRUE(ledger.isCurrent(read, "elsewhere", std::string("h")));
    ledger.endRead(read);
    EXPECT_EQ(ledger.staleKeys(), std::vector<std::string> { "removed" });

    // Written again and taken: current again, also in the group whose wipe failed before.
    auto rewrite = ledger.issueForKey("in g");
    // The newer success of this one key outweighs the stale mark of its group; the other rows of
    // "g" stay stale.
    ledger.keyTaken("in g", rewrite);
    ledger.completed(rewrite);
    auto again = ledger.beginRead();
    EXPECT_TRUE(ledger.isCurrent(again, "in g", std::string("g")));
    EXPECT_FALSE(ledger.isCurrent(again, "other in g", std::string("g")));
    ledger.endRead(again);

    // A taken operation older than the stale mark does not clear it; a newer one does.
    ledger.keyTaken("removed", removal - 1);
    EXPECT_TRUE(ledger.isStale("removed", noGroup));
    // The last number issued is that of `rewrite`, which came after `removal`, so it is new enough
    // to clear the mark.
    ledger.keyTaken("removed", ledger.lastIssued());
    EXPECT_FALSE(ledger.isStale("removed", noGroup));
    EXPECT_EQ(ledger.staleKeyCount(), 0u);
}
