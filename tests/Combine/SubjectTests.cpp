/*
 * Tests the two subjects, type erasure and sink by sending values and completions and checking
 * what subscribers saw. Most tests need no waiting, because a subject delivers inside send() on
 * the calling thread. RecordingSubscriber controls demand exactly, while sink serves where the
 * handler's own behaviour or lifetime matters. FakeSubscription stands on the other side, as the
 * upstream that feeds a subject.
 */
#include "Platform/Combine/AnyPublisher.h"
#include "Platform/Combine/CurrentValueSubject.h"
#include "Platform/Combine/Never.h"
#include "Platform/Combine/PassthroughSubject.h"
#include "Platform/Combine/Sink.h"
#include "tests/Combine/RecordingSubscriber.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace Combine;
using CombineTesting::RecordingSubscriber;
using Subscribers::Completion;
using Subscribers::Demand;

namespace {

struct SubjectError {
    std::string text;
    bool operator==(const SubjectError&) const = default;
};

using SubjectRecorder = RecordingSubscriber<int, SubjectError>;

// Delivers nothing and just records the demands and cancels it receives, so a test can see how a
// subject treats an upstream subscription.
class FakeSubscription final : public Subscription {
public:
    void request(Demand demand) override { requests.push_back(demand); }
    void cancel() override { ++cancels; }
    std::vector<Demand> requests;
    int cancels = 0;
};

} // namespace

TEST(PassthroughSubject, DeliversOnlyWhatWasAskedForAndOnlyAfterSubscribing)
{
    auto subject = PassthroughSubject<int, SubjectError>::create();
    subject->send(0); // nobody there: lost
    auto subscriber = std::make_shared<SubjectRecorder>(Demand::max(2));
    subject->subscribe(subscriber);
    for (int value = 1; value <= 5; ++value)
        subject->send(value);
    EXPECT_EQ(subscriber->values(), (std::vector<int> { 1, 2 }));

    // Values sent without demand are dropped, not queued.
    subscriber->request(Demand::max(1));
    EXPECT_EQ(subscriber->values(), (std::vector<int> { 1, 2 }));
    // The single value asked for above is used up by 6, so 7 is dropped.
    subject->send(6);
    subject->send(7);
    EXPECT_EQ(subscriber->values(), (std::vector<int> { 1, 2, 6 }));
}

TEST(PassthroughSubject, DemandReturnedFromReceiveAddsUp)
{
    auto subject = PassthroughSubject<int, SubjectError>::create();
    // The demand goes from 1 to 0 with each value and back to 1 when receive() returns, so four
    // sends in a row all get through without an explicit request.
    auto subscriber = std::make_shared<SubjectRecorder>(Demand::max(1), Demand::max(1));
    subject->subscribe(subscriber);
    for (int value = 1; value <= 4; ++value)
        subject->send(value);
    EXPECT_EQ(subscriber->values(), (std::vector<int> { 1, 2, 3, 4 }));
}

TEST(PassthroughSubject, CompletionEndsTheStreamForCurrentAndLaterSubscribers)
{
    auto subject = PassthroughSubject<int, SubjectError>::create();
    auto first = std::make_shared<SubjectRecorder>();
    subject->subscribe(first);
    subject->send(Completion<SubjectError>::failure({ "broken" }));
    // After the failure the subject is closed: this value and the second completion must both have
    // no effect, leaving one completion recorded.
    subject->send(1);
    subject->send(Completion<SubjectError>::finished());
    EXPECT_TRUE(first->values().empty());
    ASSERT_EQ(first->completions().size(), 1u);
    EXPECT_EQ(first->completions()[0], Completion<SubjectError>::failure({ "broken" }));

    // A subscriber that comes after the end still gets a subscription first, then the stored
    // failure at once, not a plain finish.
    auto late = std::make_shared<SubjectRecorder>();
    subject->subscribe(late);
    EXPECT_EQ(late->subscriptions(), 1);
    ASSERT_EQ(late->completions().size(), 1u);
    EXPECT_EQ(late->completions()[0], Completion<SubjectError>::failure({ "broken" }));
}

TEST(PassthroughSubject, CancelledSubscriberGetsNothingMore)
{
    auto subject = PassthroughSubject<int, SubjectError>::create();
    auto cancelled = std::make_shared<SubjectRecorder>();
    auto other = std::make_shared<SubjectRecorder>();
    subject->subscribe(cancelled);
    subject->subscribe(other);
    subject->send(1);
    // Cancelling concerns this subscriber alone; the other one goes on to receive 2 and the
    // completion.
    cancelled->cancel();
    subject->send(2);
    subject->send(Completion<SubjectError>::finished());
    EXPECT_EQ(cancelled->values(), (std::vector<int> { 1 }));
    EXPECT_TRUE(cancelled->completions().empty());
    EXPECT_EQ(other->values(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(other->completions().size(), 1u);
}

TEST(PassthroughSubject, SubscribersMaySendAndCancelFromInsideTheirCallbacks)
{
    auto subject = PassthroughSubject<int, Never>::create();
    std::vector<int> seen;
    // Declared before the sink is made so that the handler can capture it by reference and cancel
    // itself while running.
    AnyCancellable cancellable;
    cancellable = sink(*subject, [&](const int& value) {
        // Recorded before the handler reacts, which fixes the order: sending 1 stores 1 and then,
        // from the nested send, 2; sending 3 stores 3 and cancels, so 4 finds nobody. A subject
        // that held a non-recursive lock while calling handlers would hang here.
        seen.push_back(value);
        if (value == 1)
            subject->send(2); // nested delivery
        if (value == 3)
            cancellable.cancel();
    });
    subject->send(1);
    subject->send(3);
    subject->send(4);
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 3 }));
}

TEST(PassthroughSubject, AskedForEverythingByASubjectItFeeds)
{
    auto subject = PassthroughSubject<int, SubjectError>::create();
    auto upstream = std::make_shared<FakeSubscription>();
    // The subject asks its upstream for everything straight away, although nobody has subscribed
    // to the subject yet.
    subject->send(std::shared_ptr<Subscription>(upstream));
    ASSERT_EQ(upstream->requests.size(), 1u);
    EXPECT_EQ(upstream->requests[0], Demand::unlimited());

    subject->send(Completion<SubjectError>::finished());
    // A finished subject has no use for another upstream, so it cancels the new one without
    // requesting anything.
    auto late = std::make_shared<FakeSubscription>();
    subject->send(std::shared_ptr<Subscription>(late));
    EXPECT_TRUE(late->requests.empty());
    EXPECT_EQ(late->cancels, 1);
}

TEST(PassthroughSubject, ValuesSentFromManyThreadsAllArrive)
{
    auto subject = PassthroughSubject<int, Never>::create();
    std::atomic<int> count { 0 };
    std::atomic<long> sum { 0 };
    // The handler runs on whichever of the four threads is sending, hence the atomics.
    auto cancellable = sink(*subject, [&](const int& value) {
        count.fetch_add(1);
        sum.fetch_add(value);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&subject] {
            for (int value = 1; value <= 1000; ++value)
                subject->send(value);
        });
    for (auto& thread : threads)
        thread.join();
    // Four threads send 1 to 1000 each, which makes 4000 values; one thread's values add up to
    // 1000 * 1001 / 2 = 500500. The sum would show a value that was lost while another came twice,
    // which the count alone would miss.
    EXPECT_EQ(count.load(), 4000);
    EXPECT_EQ(sum.load(), 4 * 500500L);
}

TEST(CurrentValueSubject, GivesTheHeldValueOnFirstDemandThenTheLatestWhenDemandReturns)
{
    auto subject = CurrentValueSubject<int, SubjectError>::create(1);
    EXPECT_EQ(subject->value(), 1);

    // With no demand, 2 and 3 are held back while the subject's own value moves on. The later
    // request for one yields 3, the latest, and 2 is skipped rather than queued.
    auto lazy = std::make_shared<SubjectRecorder>(Demand::none());
    subject->subscribe(lazy);
    subject->send(2);
    subject->send(3);
    EXPECT_TRUE(lazy->values().empty());
    EXPECT_EQ(subject->value(), 3);
    lazy->request(Demand::max(1));
    EXPECT_EQ(lazy->values(), (std::vector<int> { 3 }));

    // Unlimited demand on subscribing brings the held 3 at once, then 4 when it is set. The lazy
    // subscriber has spent its one demand on 3, so it doesn't see 4.
    auto eager = std::make_shared<SubjectRecorder>();
    subject->subscribe(eager);
    subject->setValue(4);
    EXPECT_EQ(eager->values(), (std::vector<int> { 3, 4 }));
    EXPECT_EQ(lazy->values(), (std::vector<int> { 3 }));
}

TEST(AnyPublisher, ErasesAndKeepsTheSubjectAlive)
{
    std::vector<int> seen;
    std::shared_ptr<PassthroughSubject<int, Never>> subject = PassthroughSubject<int, Never>::create();
    AnyPublisher<int, Never> publisher = eraseToAnyPublisher(subject);
    std::weak_ptr<PassthroughSubject<int, Never>> weak = subject;
    auto cancellable = sink(publisher, [&](const int& value) { seen.push_back(value); });
    subject->send(5);
    // Drops the test's own strong reference; the subject has to live on through the erased
    // publisher and what was built from it. The weak pointer checks that and gives access for one
    // more send.
    subject.reset();
    EXPECT_FALSE(weak.expired());
    weak.lock()->send(6);
    EXPECT_EQ(seen, (std::vector<int> { 5, 6 }));
}

TEST(Sink, StopsWhenItsCancellableGoesAway)
{
    auto subject = PassthroughSubject<int, SubjectError>::create();
    std::vector<int> seen;
    std::vector<Completion<SubjectError>> completions;
    {
        // Lives only for this block. Leaving it ends the subscription, so neither the value 2 nor
        // the completion sent afterwards reaches the handlers.
        auto cancellable = sink(
            *subject, [&](Completion<SubjectError> c) { completions.push_back(c); },
            [&](const int& value) { seen.push_back(value); });
        subject->send(1);
    }
    subject->send(2);
    subject->send(Completion<SubjectError>::finished());
    EXPECT_EQ(seen, (std::vector<int> { 1 }));
    EXPECT_TRUE(completions.empty());
}
