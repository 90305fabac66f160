/*
 * Checks that the debug print stage is transparent: a subscriber behind it must record the same
 * values and completions as one attached directly. The same script is run twice, on two fresh
 * subjects, under several demand settings. The second test looks at the stage's prefix and at the
 * identifiers of its subscriber wrappers.
 */
#include "Platform/Combine/AnyPublisher.h"
#include "Platform/Combine/CurrentValueSubject.h"
#include "Platform/Combine/PassthroughSubject.h"
#include "QVFrameworkCoreLogic/Combine/DebugPrintPublisher.h"
#include "tests/Combine/RecordingSubscriber.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace QVFrameworkCoreLogic;
using Combine::Subscribers::Completion;
using Combine::Subscribers::Demand;

namespace {

struct Failure {
    int code;
    // Lets recorded completions that carry a failure be compared with EXPECT_EQ.
    bool operator==(const Failure&) const = default;
};

using Recorder = CombineTesting::RecordingSubscriber<int, Failure>;

// Feeds the same script to a subscriber straight on the subject and to one behind the debug stage.
struct Recorded {
    std::vector<int> values;
    std::vector<Completion<Failure>> completions;
};

// The attach callable is the one difference between the two runs. With a passthrough subject and a
// demand of two, 2 and 3 arrive while 4 to 6 are dropped for lack of demand; the later request
// then lets 7 through.
template<class Subject, class Attach>
Recorded run(std::shared_ptr<Subject> subject, Demand initial, Demand perValue, Attach attach)
{
    auto subscriber = std::make_shared<Recorder>(initial, perValue);
    attach(Combine::eraseToAnyPublisher(subject), subscriber);
    for (int value = 2; value <= 6; ++value)
        subject->send(value);
    // Asking again after the burst checks that late demand also travels up through the stage.
    subscriber->request(Demand::max(1));
    subject->send(7);
    subject->send(Completion<Failure>::failure({ 9 }));
    return { subscriber->values(), subscriber->completions() };
}

} // namespace

TEST(DebugPrintPublisher, ChangesNothingInTheStream)
{
    struct Case {
        const char* name;
        bool currentValue;
        Demand initial;
        Demand perValue;
    } cases[] = {
        { "unlimited", false, Demand::unlimited(), Demand::none() },
        { "limited to two", false, Demand::max(2), Demand::none() },
        { "one more per value", false, Demand::max(1), Demand::max(1) },
        { "current value, limited", true, Demand::max(2), Demand::none() },
        { "current value, nothing asked", true, Demand::none(), Demand::none() },
    };
    auto direct = [](Combine::AnyPublisher<int, Failure> publisher, std::shared_ptr<Recorder> subscriber) {
        publisher.subscribe(subscriber);
    };
    auto throughStage
        = [](Combine::AnyPublisher<int, Failure> publisher, std::shared_ptr<Recorder> subscriber) {
              debugPrint(publisher, "stage").subscribe(subscriber);
          };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded plain, staged;
        if (c.currentValue) {
            // Each run needs a new subject, because the script ends by completing it.
            plain = run(Combine::CurrentValueSubject<int, Failure>::create(1), c.initial, c.perValue, direct);
            staged = run(
                Combine::CurrentValueSubject<int, Failure>::create(1), c.initial, c.perValue, throughStage);
        } else {
            plain = run(Combine::PassthroughSubject<int, Failure>::create(), c.initial, c.perValue, direct);
            staged = run(
                Combine::PassthroughSubject<int, Failure>::create(), c.initial, c.perValue, throughStage);
        }
        EXPECT_EQ(staged.values, plain.values);
        EXPECT_EQ(staged.completions, plain.completions);
        // Two empty recordings would also be equal, so this makes sure that the completion really
        // arrived, and just once.
        EXPECT_EQ(staged.completions.size(), 1u);
    }
}

TEST(DebugPrintPublisher, KeepsItsPrefixAndGivesEachSubscriberItsOwnIdentifier)
{
    auto subject = Combine::PassthroughSubject<int, Failure>::create();
    auto stage = debugPrint(Combine::eraseToAnyPublisher(subject), "values");
    EXPECT_EQ(stage.prefix, "values");
    using Wrapper = decltype(stage)::DebugPrintSubscriber<Combine::Subscriber<int, Failure>>;
    // The wrappers are built directly, without subscribing to the subject, to compare their
    // identifiers.
    Wrapper a("a", std::make_shared<Recorder>());
    Wrapper b("b", std::make_shared<Recorder>());
    EXPECT_NE(a.combineIdentifier(), b.combineIdentifier());
    // The identifier must also stay the same from one call to the next.
    EXPECT_EQ(a.combineIdentifier(), a.combineIdentifier());
    EXPECT_EQ(a.prefix, "a");
}
