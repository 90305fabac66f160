/*
 * Checks a subject that works in one of two ways, depending on its constructor. Given a value, it
 * holds the latest one and replays it to a new subscriber; without one, it passes on only what is
 * sent after subscribing. Values and completions go in through `send`, and subscribers attach to
 * the publisher read from `wrappedValue`.
 */
#include "Platform/Combine/Never.h"
#include "Platform/Combine/Sink.h"
#include "QVFrameworkCoreLogic/Combine/CustomError.h"
#include "QVFrameworkCoreLogic/Combine/ErasedSubject.h"
#include "tests/Combine/RecordingSubscriber.h"

#include <gtest/gtest.h>
#include <vector>

using namespace QVFrameworkCoreLogic;
using Combine::Never;
using Combine::Subscribers::Completion;

TEST(ErasedSubject, WithAValueHoldsItAndReplaysItToSubscribers)
{
    ErasedSubject<int, Never> subject(1);
    EXPECT_EQ(subject.value(), 1);
    std::vector<int> seen;
    // Subscribing delivers the held 1 at once, and the later send adds 2.
    auto cancellable
        = Combine::sink(subject.wrappedValue(), [&](const int& value) { seen.push_back(value); });
    subject.send(2);
    EXPECT_EQ(subject.value(), 2);
    EXPECT_EQ(seen, (std::vector<int> { 1, 2 }));
}

TEST(ErasedSubject, WithoutAValueDeliversOnlyWhatIsSentAfterSubscribing)
{
    ErasedSubject<int, CustomError> subject;
    // Nobody is subscribed yet and no value is held, so 1 is lost.
    subject.send(1);
    auto subscriber = std::make_shared<CombineTesting::RecordingSubscriber<int, CustomError>>();
    subject.wrappedValue().subscribe(subscriber);
    subject.send(2);
    subject.send(Completion<CustomError>::finished());
    // Comes after the completion, so it must not reach the subscriber.
    subject.send(3);
    EXPECT_EQ(subscriber->values(), (std::vector<int> { 2 }));
    ASSERT_EQ(subscriber->completions().size(), 1u);
    EXPECT_TRUE(subscriber->completions()[0].isFinished());

    // Each read gives a new erased publisher over the same, now finished, subject.
    auto late = std::make_shared<CombineTesting::RecordingSubscriber<int, CustomError>>();
    subject.wrappedValue().subscribe(late);
    // Subscribing after the end still delivers the completion, so a late subscriber is not left
    // waiting.
    EXPECT_EQ(late->completions().size(), 1u);
}

TEST(ErasedSubject, PassesAFailureThrough)
{
    ErasedSubject<int, CustomError> subject;
    auto subscriber = std::make_shared<CombineTesting::RecordingSubscriber<int, CustomError>>();
    subject.wrappedValue().subscribe(subscriber);
    subject.send(Completion<CustomError>::failure(CustomError("value is nil.")));
    ASSERT_EQ(subscriber->completions().size(), 1u);
    // Ends the test on null, because the next checks dereference the pointer.
    ASSERT_NE(subscriber->completions()[0].error(), nullptr);
    EXPECT_EQ(subscriber->completions()[0].error()->localizedDescription(), "value is nil.");
    EXPECT_STREQ(subscriber->completions()[0].error()->what(), "value is nil.");
}

TEST(ErasedSubjectDeathTest, ValueWithoutAnInitialValueStops)
{
    ErasedSubject<int, Never> subject;
    // Matched as a regular expression, so the full stop after the sentence is escaped.
    EXPECT_DEATH((void)subject.value(),
        "Fatal error: Create subject with an initial value to use as CurrentValueSubject\\.: file "
        "QVFrameworkCoreLogic/ErasedPublisher, line 39");
}
