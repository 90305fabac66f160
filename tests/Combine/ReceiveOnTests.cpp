/*
 * Exercises receiveOn with the main queue as its target: values are sent to a subject, sometimes
 * from other threads, and reach subscribers when the main loop runs. Each test therefore sends
 * first, then calls runUntilIdle, and looks at the results after that. Along the way the tests
 * cover order, demand, cancellation and subscribing while another thread sends.
 */
#include "Platform/Combine/AnyPublisher.h"
#include "Platform/Combine/PassthroughSubject.h"
#include "Platform/Combine/ReceiveOn.h"
#include "Platform/Combine/Sink.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "tests/Combine/RecordingSubscriber.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Combine;
using CombineTesting::RecordingSubscriber;
using Subscribers::Demand;

namespace {

struct TestError {
    std::string text;
    bool operator==(const TestError&) const = default;
};

using IntSubject = PassthroughSubject<int, TestError>;
using Recorder = RecordingSubscriber<int, TestError>;

} // namespace

TEST(ReceiveOn, DeliversValuesAndTheCompletionOnTheMainQueueInOrderWithinTheDemand)
{
    auto subject = IntSubject::create();
    // Starts with a demand for two and returns one more after each value, which makes it visible
    // when returned demand gets back to the subject.
    auto subscriber = std::make_shared<Recorder>(Demand::max(2), Demand::max(1));
    receiveOn(eraseToAnyPublisher(subject), Dispatch::Queue::main()).subscribe(subscriber);
    EXPECT_EQ(subscriber->subscriptions(), 1); // the subscription itself is passed at once

    std::thread sender([&] {
        for (int value = 1; value <= 4; ++value)
            subject->send(value);
    });
    // Joining first means all four sends are over before the main loop runs, so 3 and 4 find the
    // initial demand of two already spent and are dropped.
    sender.join();
    EXPECT_TRUE(subscriber->values().empty()); // nothing until the main loop runs
    Dispatch::MainLoop::runUntilIdle();
    // Two were asked for at first; the demand each delivery returns reaches the subject only then.
    EXPECT_EQ(subscriber->values(), (std::vector<int> { 1, 2 }));

    // Delivering 1 and 2 returned a demand of one each, so the subject now has room for 5.
    subject->send(5);
    subject->send(Subscribers::Completion<TestError>::failure({ "gone" }));
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(subscriber->values(), (std::vector<int> { 1, 2, 5 }));
    ASSERT_EQ(subscriber->completions().size(), 1u);
    EXPECT_EQ(subscriber->completions()[0].error()->text, "gone");
}

TEST(ReceiveOn, ACancelledSubscriptionGetsNothingThatWasStillQueued)
{
    auto subject = IntSubject::create();
    std::vector<int> received;
    auto cancellable = sink(receiveOn(eraseToAnyPublisher(subject), Dispatch::Queue::main()), nullptr,
        [&](const int& value) { received.push_back(value); });
    // Here 1 is sent before the cancel and 2 after it, and the main loop runs only afterwards, so
    // neither may arrive.
    subject->send(1);
    cancellable.cancel();
    subject->send(2);
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_TRUE(received.empty());
}

TEST(ReceiveOn, SendingFromOneThreadWhileAnotherSubscribesKeepsEachSubscribersOrderOnTheMainThread)
{
    auto subject = PassthroughSubject<int, Never>::create();
    auto delivered = receiveOn(eraseToAnyPublisher(subject), Dispatch::Queue::main());
    constexpr int subscribers = 20;
    // Each list is written only by main-queue blocks, so only on the main thread.
    std::vector<std::vector<int>> values(subscribers);
    bool allOnMain = true;
    // Sized up front so that each sink has its own slot, and kept to the end of the test because a
    // sink stops when its cancellable goes away.
    std::vector<AnyCancellable> cancellables(subscribers);
    std::thread sender([&] {
        for (int value = 0; value < 200; ++value)
            subject->send(value);
    });
    std::thread subscriber([&] {
        for (int i = 0; i < subscribers; ++i) {
            cancellables[static_cast<std::size_t>(i)]
                = sink(delivered, [&values, &allOnMain, i](const int& value) {
                      allOnMain = allOnMain && Dispatch::MainLoop::isMainThread();
                      values[static_cast<std::size_t>(i)].push_back(value);
                  });
        }
    });
    sender.join();
    subscriber.join();
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_TRUE(allOnMain);
    // The two threads race, so a list may start at any value or be empty at this point; what is
    // checked is that its values strictly rise.
    for (const auto& list : values) {
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_LT(list[i - 1], list[i]);
    }
    // This lies above the 0 to 199 sent before and must come last in each list.
    subject->send(200); // every subscriber is there now
    Dispatch::MainLoop::runUntilIdle();
    for (const auto& list : values)
        EXPECT_EQ(list.back(), 200);
}
