/*
 * Pins the numbers and texts of the popup enumerations, and how the short forms of present and
 * dismissed pass their call on to the full ones. A mock coordinator takes the place of a real one,
 * so a test can see which full operation is reached and with what arguments. Two minimal popups,
 * one that can close and one that cannot, supply the arguments and show how the ability to close
 * is discovered.
 */
#include "OrvaneContracts/Popup/DismissablePopup.h"
#include "OrvaneContracts/Popup/PopupCoordinator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace OrvaneContracts;
using testing::Eq;
using testing::Return;

namespace {

// Overrides the coordinator's virtual operations and leaves its short forms to the base class.
// Declaring dismissed here would hide the base's one-argument form of that name, which is why the
// using declaration brings it back into view.
class MockPopupCoordinator : public PopupCoordinator {
public:
    using PopupCoordinator::dismissed;

    MOCK_METHOD(std::optional<PopupCoordinatorSource>, currentPopupSource, (), (const, override));
    MOCK_METHOD(bool, blockAdvertisementPopups, (), (const, override));
    MOCK_METHOD(void, setBlockAdvertisementPopups, (bool), (override));
    MOCK_METHOD(bool, blockInAppMarketingPopups, (), (const, override));
    MOCK_METHOD(void, setBlockInAppMarketingPopups, (bool), (override));
    MOCK_METHOD(int, queueCount, (), (override));
    MOCK_METHOD(bool, canShowNonUrgentPopups, (), (const, override));
    MOCK_METHOD(bool, isShowingPopup, (), (override));
    MOCK_METHOD(void, addDelegate, (const std::shared_ptr<PopupCoordinatorDelegate>&), (override));
    MOCK_METHOD(void, removeDelegate, (const std::shared_ptr<PopupCoordinatorDelegate>&), (override));
    MOCK_METHOD(void, addObserver, (const std::shared_ptr<PopupCoordinatorObserver>&), (override));
    MOCK_METHOD(void, removeObserver, (const std::shared_ptr<PopupCoordinatorObserver>&), (override));
    // The two ways of presenting have separate names, so an expectation can tell which of them a
    // short form chose.
    MOCK_METHOD(PopupCoordinatorPresentResult, presentQueueable,
        (const std::shared_ptr<PresentablePopup>&, PopupCoordinatorSource, bool), (override));
    MOCK_METHOD(PopupCoordinatorPresentResult, presentExpirationInterval,
        (const std::shared_ptr<PresentablePopup>&, PopupCoordinatorSource, std::optional<double>),
        (override));
    MOCK_METHOD(PopupCoordinatorCancelResult, cancel, (const std::shared_ptr<PresentablePopup>&), (override));
    MOCK_METHOD(int, cancel, (PopupCoordinatorSource), (override));
    MOCK_METHOD(void, dismissed, (const std::shared_ptr<PresentablePopup>&, bool), (override));
    MOCK_METHOD(bool, isShowingPopup, (PopupCoordinatorSource), (override));
    MOCK_METHOD(bool, isShowing, (const std::shared_ptr<PresentablePopup>&), (override));
    MOCK_METHOD(PopupCoordinatorForceDismissResult, forceDismissCurrentVisiblePopup, (), (override));
    MOCK_METHOD(void, blockNonUrgentPopups, (double), (override));
};

// Reports 0, which presentablePopupResult reads as presented, and offers no way to be closed.
class Popup : public PresentablePopup {
public:
    int presentPopup() override { return 0; }
};

// Takes up closing as a second, independent interface, so holders of a PresentablePopup have to
// ask for it at run time.
class ClosablePopup : public PresentablePopup, public DismissablePopup {
public:
    int presentPopup() override { return 0; }
    void dismissPopup() override { ++dismissCount; }
    int dismissCount = 0;
};

} // namespace

TEST(PopupCoordinatorSource, RawValuesAreTheSourcePriorities)
{
    struct Case {
        PopupCoordinatorSource source;
        int rawValue;
        const char* description;
        bool urgent;
    };
    // The numbers are not consecutive: 1 and 2 name no source. Only the alarm counts as urgent.
    const Case cases[] = {
        { PopupCoordinatorSource::alarm, 0, "Alarm", true },
        { PopupCoordinatorSource::consent, 3, "Consent", false },
        { PopupCoordinatorSource::app, 4, "App", false },
        { PopupCoordinatorSource::engagement, 5, "Engagement", false },
        { PopupCoordinatorSource::advertisement, 6, "Advertisement", false },
        { PopupCoordinatorSource::inAppMarketing, 7, "InAppMarketing", false },
        { PopupCoordinatorSource::reviewDialog, 8, "ReviewDialog", false },
        { PopupCoordinatorSource::onboarding, 9, "Onboarding", false },
    };
    // Stops the test when a source is added without a row here, since the loop could not notice
    // the gap.
    ASSERT_EQ(Swift::allCases<PopupCoordinatorSource>().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(Swift::rawValue(c.source), c.rawValue);
        // Checks the way back as well, so 3 must give consent just as consent gives 3.
        EXPECT_EQ(Swift::fromRaw<PopupCoordinatorSource>(c.rawValue), c.source);
        EXPECT_EQ(description(c.source), c.description);
        EXPECT_EQ(isUrgent(c.source), c.urgent);
    }
}

TEST(PopupCoordinatorSource, RawValuesThatNameNoCaseGiveNothing)
{
    // Covers both sides of the range and the gap inside it. Because 1 and 2 lie between valid
    // numbers, a range check alone would not do.
    for (int raw : { -1, 1, 2, 10, 1000 }) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(Swift::fromRaw<PopupCoordinatorSource>(raw), std::nullopt);
    }
}

TEST(PopupCoordinatorResults, RawValues)
{
    EXPECT_EQ(Swift::rawValue(PopupCoordinatorPresentResult::rejected), 0);
    EXPECT_EQ(Swift::rawValue(PopupCoordinatorPresentResult::presented), 1);
    EXPECT_EQ(Swift::rawValue(PopupCoordinatorPresentResult::queued), 2);
    // One past the last value must give nothing; the same edge is tried for the other results,
    // with -1 for the force-dismiss one.
    EXPECT_EQ(Swift::fromRaw<PopupCoordinatorPresentResult>(3), std::nullopt);

    EXPECT_EQ(Swift::rawValue(PopupCoordinatorCancelResult::cancelled), 0);
    EXPECT_EQ(Swift::rawValue(PopupCoordinatorCancelResult::notFound), 1);
    EXPECT_EQ(Swift::fromRaw<PopupCoordinatorCancelResult>(2), std::nullopt);

    EXPECT_EQ(Swift::rawValue(PopupCoordinatorForceDismissResult::nothingShowing), 0);
    EXPECT_EQ(Swift::rawValue(PopupCoordinatorForceDismissResult::notDismissable), 1);
    EXPECT_EQ(Swift::rawValue(PopupCoordinatorForceDismissResult::dismissed), 2);
    EXPECT_EQ(Swift::fromRaw<PopupCoordinatorForceDismissResult>(-1), std::nullopt);

    // Here presented is 0, whereas in PopupCoordinatorPresentResult it is 1 and 0 means rejected,
    // so the raw numbers of the two must not be mixed.
    EXPECT_EQ(Swift::rawValue(PresentablePopupResult::presented), 0);
    EXPECT_EQ(Swift::rawValue(PresentablePopupResult::failed), 1);
    EXPECT_EQ(Swift::fromRaw<PresentablePopupResult>(2), std::nullopt);
}

TEST(PresentablePopupResult, OnlyZeroMeansShown)
{
    EXPECT_EQ(presentablePopupResult(0), PresentablePopupResult::presented);
    // The number is judged, not converted: 2 and 42 are no raw values of the result type and still
    // come out as failed.
    for (int raw : { 1, 2, -1, 42 }) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(presentablePopupResult(raw), PresentablePopupResult::failed);
    }
}

TEST(PopupCoordinator, PresentWithoutIntervalAsksWithNoExpirationInterval)
{
    MockPopupCoordinator coordinator;
    auto popup = std::make_shared<Popup>();
    // The short form must pass an empty optional, meaning no interval was given, and hand back the
    // coordinator's answer unchanged. The expectation has to be set before the call it describes.
    EXPECT_CALL(coordinator,
        presentExpirationInterval(Eq(popup), PopupCoordinatorSource::engagement, Eq(std::optional<double>())))
        .WillOnce(Return(PopupCoordinatorPresentResult::queued));
    // Named without arguments, this forbids the call for any popup, source or flag.
    EXPECT_CALL(coordinator, presentQueueable).Times(0);
    EXPECT_EQ(coordinator.present(popup, PopupCoordinatorSource::engagement),
        PopupCoordinatorPresentResult::queued);
}

TEST(PopupCoordinator, DismissedWithoutRequeueNeverRequeues)
{
    MockPopupCoordinator coordinator;
    auto popup = std::make_shared<Popup>();
    // Expects the flag to be false exactly. The mock verifies this when it is destroyed at the end
    // of the test.
    EXPECT_CALL(coordinator, dismissed(Eq(popup), false));
    // Calls through the base type, as code that knows only the contract would.
    PopupCoordinator& contract = coordinator;
    contract.dismissed(popup);
}

TEST(PopupContracts, APopupThatCanCloseIsFoundAtRunTime)
{
    std::shared_ptr<PresentablePopup> plain = std::make_shared<Popup>();
    std::shared_ptr<PresentablePopup> closable = std::make_shared<ClosablePopup>();
    // The cast goes from one interface to the other through the object's actual type and gives
    // null where the popup does not implement closing, so the result must be tested before use.
    EXPECT_EQ(std::dynamic_pointer_cast<DismissablePopup>(plain), nullptr);
    auto dismissable = std::dynamic_pointer_cast<DismissablePopup>(closable);
    ASSERT_NE(dismissable, nullptr);
    dismissable->dismissPopup();
    // All these pointers share one object, so the counter shows that the call made through the
    // other interface reached it.
    EXPECT_EQ(std::static_pointer_cast<ClosablePopup>(closable)->dismissCount, 1);
}
