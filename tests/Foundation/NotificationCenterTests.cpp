/*
 * Checks who receives a posted notification, how registrations end, and on which thread a callback
 * runs. Block observers are removed through the token that addObserver returns, while the other
 * form ties a callback to an object that the center holds weakly. Each test has its own center, so
 * registrations do not carry over.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace Foundation;

TEST(NotificationCenter, DeliversByNameAndSenderUntilRemoved)
{
    NotificationCenter center;
    auto sender = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    int anySender = 0, fromSender = 0, everything = 0;
    auto t1 = center.addObserver("changed", nullptr, nullptr, [&](const Notification&) { ++anySender; });
    auto t2 = center.addObserver("changed", sender.get(), nullptr, [&](const Notification& n) {
        EXPECT_EQ(n.object.get(), sender.get());
        ++fromSender;
    });
    // With no name and no sender this observer matches each of the three posts below, including
    // "other".
    auto t3 = center.addObserver(std::nullopt, nullptr, nullptr, [&](const Notification&) { ++everything; });

    center.post("changed", sender);
    center.post("changed", other);
    center.post("other");
    EXPECT_EQ(anySender, 2);
    EXPECT_EQ(fromSender, 1);
    EXPECT_EQ(everything, 3);

    center.removeObserver(t1.get());
    center.post("changed", sender);
    EXPECT_EQ(anySender, 2);
    EXPECT_EQ(fromSender, 2);
}

TEST(NotificationCenter, SelectorStyleObserversAreHeldWeaklyAndRemovedByNameAndSender)
{
    NotificationCenter center;
    auto observer = std::make_shared<int>(0);
    int calls = 0;
    center.addObserver(
        observer, [&](const Notification&) { ++calls; }, "a", nullptr);
    center.addObserver(
        observer, [&](const Notification&) { ++calls; }, "b", nullptr);
    center.post("a");
    center.post("b");
    EXPECT_EQ(calls, 2);

    // Only the registration for "a" goes. The next two posts therefore add one call, from "b", and
    // the total moves from 2 to 3.
    center.removeObserver(observer.get(), std::string("a"), nullptr);
    center.post("a");
    center.post("b");
    EXPECT_EQ(calls, 3);

    observer.reset(); // gone without removing itself: never called, and dropped
    center.post("b");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(center.registrationCount(), 0u);
}

TEST(NotificationCenter, CallbacksMayChangeRegistrationsWhileBeingDelivered)
{
    NotificationCenter center;
    std::shared_ptr<NotificationObserverToken> token;
    int calls = 0;
    // The token is captured by reference because it is assigned only after addObserver returns.
    // The callback removes itself and posts again during delivery, so the center must not hold a
    // non-recursive lock around callbacks.
    token = center.addObserver("once", nullptr, nullptr, [&](const Notification&) {
        ++calls;
        center.removeObserver(token.get());
        center.post("nested");
    });
    center.post("once");
    center.post("once");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, ARegistrationWithTheMainQueueRunsOnTheMainThread)
{
    NotificationCenter center;
    std::atomic<bool> onMain { false };
    auto token = center.addObserver("ping", nullptr, OperationQueue::main(),
        [&](const Notification&) { onMain = Dispatch::MainLoop::isMainThread(); });
    std::atomic<bool> posted { false };
    std::thread poster([&] {
        center.post("ping");
        posted = true;
    });
    // The main loop has to run before the join: the poster may be waiting for the callback, which
    // needs this thread. Reading onMain once `posted` is set relies on post() returning after the
    // callback has run.
    EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] { return posted.load(); }));
    poster.join();
    EXPECT_TRUE(onMain);
}
