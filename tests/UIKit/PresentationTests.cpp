/*
 * Exercises how view controllers are presented, dismissed, refused and customised, and how a
 * navigation controller keeps its stack. The fixture shows a root controller in a window, and the
 * controllers it makes append their appearance hooks to one shared log, so order can be compared
 * across controllers. A present or dismiss call links or begins the change. The test then drains
 * the main loop, or moves a fake clock when the transition is animated, before it checks the end
 * state. Refused presentations are read back from a diagnostics capture.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/DiagnosticsCapture.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Presentation/AlertController.h"
#include "Platform/UIKit/Presentation/NavigationController.h"
#include "Platform/UIKit/Presentation/PresentationController.h"
#include "Platform/UIKit/Views/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using UIKit::ModalPresentationStyle;
using UIKit::ViewController;

namespace {

// Records its appearance hooks.
class RecordingController : public ViewController {
public:
    explicit RecordingController(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name))
        , m_log(log)
    { }
    // The four hooks drop the animated flag and do not call the base class, so an entry tells
    // which hook ran on which controller and nothing more.
    void viewWillAppear(bool) override { m_log->push_back(m_name + " willAppear"); }
    void viewDidAppear(bool) override { m_log->push_back(m_name + " didAppear"); }
    void viewWillDisappear(bool) override { m_log->push_back(m_name + " willDisappear"); }
    void viewDidDisappear(bool) override { m_log->push_back(m_name + " didDisappear"); }

private:
    std::string m_name;
    // Not owned: the vector must outlive every controller that writes to it.
    std::vector<std::string>* m_log;
};

// Members are built in the order they are declared and destroyed in reverse, so the log and the
// refusal capture exist before the window and the root, and outlast them.
class Presentation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first test compares the whole log without clearing it, so it relies on these two
        // calls leaving no entries there.
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // Runs queued turns while the log, window and root still exist, so that none carry over into
    // the next test. The locals of the test body are gone by now, so a block that captures them by
    // reference must have run before the body returns.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    std::shared_ptr<RecordingController> make(const std::string& name)
    {
        return std::make_shared<RecordingController>(name, &log);
    }

    std::vector<std::string> log;
    Testing::DiagnosticsCapture<UIKit::PresentationRefusal> refusals;
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 400, 800 });
    // Calls make() during member initialisation, which hands out the address of log; keep it
    // declared below log.
    std::shared_ptr<RecordingController> root = make("root");
};

TEST_F(Presentation, LinksAtOnceAndCompletesOnTheNextTurn)
{
    auto a = make("a");
    a->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    int completions = 0;
    // Both links, the window and the frame are in place when this returns. The "will" hooks have
    // run too, while the "did" hooks and the completion wait for the main loop.
    root->present(a, false, [&] { ++completions; });
    EXPECT_EQ(root->presentedViewController(), a);
    EXPECT_EQ(a->presentingViewController(), root);
    EXPECT_TRUE(a->isBeingPresented());
    // An unanimated presentation has a coordinator as well, but only until it ends: it is null
    // again after the loop has run.
    ASSERT_NE(a->transitionCoordinator(), nullptr);
    EXPECT_EQ(a->view()->window(), window);
    EXPECT_EQ(a->view()->frame(), window->bounds());
    EXPECT_EQ(completions, 0) << "never inside present";
    EXPECT_EQ(log, (std::vector<std::string> { "a willAppear", "root willDisappear" }));

    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(a->isBeingPresented());
    EXPECT_EQ(a->transitionCoordinator(), nullptr);
    EXPECT_EQ(log.back(), "root didDisappear");

    // Emptied so that the comparison below covers the dismissal alone.
    log.clear();
    // Asked of the presenter: root has a controller on top of it, so that one goes and root stays.
    root->dismiss(false, [&] { ++completions; });
    EXPECT_EQ(root->presentedViewController(), a) << "until the dismissal ends";
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(a->presentingViewController(), nullptr);
    EXPECT_EQ(a->view()->window(), nullptr);
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "a willDisappear", "root willAppear", "a didDisappear", "root didAppear" }));
    EXPECT_TRUE(refusals.reports().empty());
}

TEST_F(Presentation, RefusedPresentationsAreReportedAndChangeNothing)
{
    auto a = make("a");
    auto b = make("b");
    int completions = 0;
    root->present(a, false);
    root->present(b, false, [&] { ++completions; });
    // An assertion rather than an expectation, because the next lines index the first report.
    ASSERT_EQ(refusals.count(), 1u);
    EXPECT_EQ(refusals.reports()[0].presenting, root);
    EXPECT_EQ(refusals.reports()[0].presented, b);
    EXPECT_NE(refusals.reports()[0].reason.find("already presenting"), std::string::npos)
        << refusals.reports()[0].reason;
    EXPECT_EQ(root->presentedViewController(), a);
    EXPECT_EQ(b->presentingViewController(), nullptr);

    // Itself, an already presented controller, and a presenter outside every window.
    a->present(a, false);
    // By now a is held by root, so b cannot present it.
    b->present(a, false);
    auto detached = make("detached");
    // Asking for the view first gives the presenter a view, so what it lacks is a window. Its
    // candidate b is still free, because the earlier attempt to present it was refused.
    detached->view();
    detached->present(b, false);
    // One refusal from above plus these three. Only the count is checked here, not the reasons.
    EXPECT_EQ(refusals.count(), 4u);
    // Drained before the count is read, so that a completion that was merely late would show up.
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(completions, 0) << "a refused presentation never completes";
}

TEST_F(Presentation, DismissingTheBottomTakesTheWholeChain)
{
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    // Builds root, a, b, c without draining in between: a controller can present another while its
    // own presentation is still under way.
    root->present(a, false);
    a->present(b, false);
    b->present(c, false);
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(c->view()->window(), window);

    bool done = false;
    // Since a presents b, the request removes what is above a: b goes, and c with it.
    a->dismiss(false, [&] { done = true; });
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    EXPECT_EQ(root->presentedViewController(), a) << "a itself stays";
    EXPECT_EQ(b->view()->window(), nullptr);
    EXPECT_EQ(c->view()->window(), nullptr);

    // Nothing to dismiss: the completion still runs, later.
    auto lone = make("lone");
    bool loneDone = false;
    // This controller neither presents nor is presented, yet its completion is still queued rather
    // than run inside the call.
    lone->dismiss(false, [&] { loneDone = true; });
    EXPECT_FALSE(loneDone);
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_TRUE(loneDone);
}

TEST_F(Presentation, AnAnimatedTransitionEndsOnTheClockWithItsAlongsideWork)
{
    Testing::FakeClock clock;
    auto a = make("a");
    // Starts at 0.5 so that the change to 1 made by the alongside block can be seen.
    a->view()->setAlpha(0.5);
    bool presented = false;
    std::vector<std::string> order;
    root->present(a, true, [&] { presented = true; });
    ASSERT_NE(a->transitionCoordinator(), nullptr);
    EXPECT_TRUE(a->transitionCoordinator()->isAnimated());
    EXPECT_EQ(root->transitionCoordinator(), a->transitionCoordinator()) << "the presenter sees it too";
    // Has to be registered after present has created the coordinator and before the transition
    // ends. The first block runs within this call, the second when the transition ends.
    a->transitionCoordinator()->animateAlongsideTransition(
        [&](UIKit::TransitionCoordinator&) { a->view()->setAlpha(1); },
        [&](UIKit::TransitionCoordinator&) { order.push_back("alongside completion"); });
    EXPECT_EQ(a->view()->alpha(), 1) << "the model value is set at once";
    // Draining the loop finishes an unanimated transition, but an animated one also needs the
    // clock to move.
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_FALSE(presented);
    // The two steps reach 0.29 and then 0.31 seconds, so the end is pinned between them without
    // depending on an exact floating-point sum.
    clock.advanceSeconds(0.29);
    EXPECT_FALSE(presented);
    clock.advanceSeconds(0.02);
    EXPECT_TRUE(presented);
    EXPECT_EQ(order, (std::vector<std::string> { "alongside completion" }));
}

// Lists the callbacks in the order they arrive, so one comparison checks both their order and how
// often each came.
class SheetPresentation final : public UIKit::PresentationController {
public:
    using PresentationController::PresentationController;
    CoreGraphics::Rect frameOfPresentedViewInContainerView() const override { return { 10, 20, 100, 200 }; }
    void presentationTransitionWillBegin() override { stages.push_back("willBegin"); }
    void presentationTransitionDidEnd(bool completed) override
    {
        // The flag is kept in the entry, so "didEnd" also shows that the presentation was reported
        // as completed.
        stages.push_back(completed ? "didEnd" : "cancelled");
    }
    void dismissalTransitionWillBegin() override { stages.push_back("dismissWillBegin"); }
    void dismissalTransitionDidEnd(bool) override { stages.push_back("dismissDidEnd"); }
    void containerViewWillLayoutSubviews() override { stages.push_back("layout"); }
    std::vector<std::string> stages;
};

// Supplies the custom presentation controller and keeps hold of it, since the test reads its
// stages after the presented controller has let go of it.
class SheetDelegate final : public UIKit::ViewControllerTransitioningDelegate {
public:
    std::shared_ptr<UIKit::PresentationController> presentationController(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>&) override
    {
        made = std::make_shared<SheetPresentation>(presented, presenting);
        return made;
    }
    std::shared_ptr<SheetPresentation> made;
};

TEST_F(Presentation, ACustomStyleUsesTheTransitioningDelegatesController)
{
    auto delegate = std::make_shared<SheetDelegate>();
    auto a = make("a");
    a->setModalPresentationStyle(ModalPresentationStyle::custom);
    a->setTransitioningDelegate(delegate);
    root->present(a, false);
    // Checked first because the lines below dereference it.
    ASSERT_NE(delegate->made, nullptr);
    EXPECT_EQ(a->presentationController(), delegate->made);
    ASSERT_NE(delegate->made->containerView(), nullptr);
    EXPECT_EQ(delegate->made->containerView()->superview(), window);
    EXPECT_EQ(a->view()->frame(), (CoreGraphics::Rect { 10, 20, 100, 200 }));
    Dispatch::MainLoop::runUntilIdle(); // the turn's commit lays the container out
    // Here a presents nothing itself, so the request dismisses a, unlike in the chain test where
    // it removed the controllers above.
    a->dismiss(false);
    Dispatch::MainLoop::runUntilIdle();
    // The single "layout" comes from the first drain, between the beginning and the end of the
    // presentation; the dismissal adds none.
    EXPECT_EQ(delegate->made->stages,
        (std::vector<std::string> { "willBegin", "layout", "didEnd", "dismissWillBegin", "dismissDidEnd" }));
    EXPECT_EQ(a->presentationController(), nullptr);
}

TEST_F(Presentation, AnAlertDismissesThenRunsTheChosenAction)
{
    Testing::FakeClock clock;
    auto alert = UIKit::AlertController::create("Title", "Message");
    std::vector<std::string> chosen;
    // The handler looks at root when it runs, which proves that the alert has gone before the
    // action is called.
    auto ok = UIKit::AlertAction::create(
        "OK", UIKit::AlertActionStyle::default_, [&](UIKit::AlertAction& action) {
            chosen.push_back(action.title());
            EXPECT_EQ(root->presentedViewController(), nullptr) << "already dismissed";
        });
    auto cancel = UIKit::AlertAction::create("Cancel", UIKit::AlertActionStyle::cancel);
    alert->addAction(ok);
    alert->addAction(cancel);
    alert->setPreferredAction(ok);
    // This action was never added to the alert, so the earlier preference stands.
    alert->setPreferredAction(UIKit::AlertAction::create("Other", UIKit::AlertActionStyle::default_));
    EXPECT_EQ(alert->preferredAction(), ok) << "an action of another alert is ignored";
    EXPECT_EQ(alert->actions().size(), 2u);

    root->present(alert, false);
    Dispatch::MainLoop::runUntilIdle();
    cancel->setEnabled(false);
    // Choosing a disabled action returns false and leaves the alert up, so the next choice can
    // still succeed.
    EXPECT_FALSE(alert->selectAction(cancel));
    EXPECT_TRUE(alert->selectAction(ok));
    // A successful choice only starts the dismissal; the handler waits for its end.
    EXPECT_TRUE(chosen.empty());
    clock.advanceSeconds(0.3); // the alert leaves animated
    EXPECT_EQ(chosen, (std::vector<std::string> { "OK" }));
}

// Needs neither window nor main loop: with animation off, each push and pop has taken full effect
// when it returns.
TEST(NavigationController, PushAndPopKeepTheStackTheChildrenAndTheShownView)
{
    auto root = std::make_shared<ViewController>();
    auto second = std::make_shared<ViewController>();
    auto third = std::make_shared<ViewController>();
    auto navigation = UIKit::NavigationController::create(root);
    navigation->view()->setFrame({ 0, 0, 320, 480 });
    EXPECT_EQ(root->parent(), navigation);
    EXPECT_EQ(root->navigationController(), navigation);
    EXPECT_EQ(root->view()->superview(), navigation->view());

    navigation->pushViewController(second, false);
    navigation->pushViewController(third, false);
    EXPECT_EQ(navigation->topViewController(), third);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(third->view()->superview(), navigation->view());
    // Only the top controller's view stays in the hierarchy; covered ones are taken out and put
    // back when they surface again.
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(navigation->navigationBar()->superview(), navigation->view());
    // The last subview is the frontmost, so a push must insert the new view beneath the bar.
    EXPECT_EQ(navigation->view()->subviews().back(), navigation->navigationBar()) << "the bar stays in front";

    EXPECT_EQ(navigation->popViewController(false), third);
    EXPECT_EQ(third->parent(), nullptr);
    // With third already popped, second is all that lies above the root, and the removed
    // controllers are what is returned.
    EXPECT_EQ(navigation->popToRootViewController(false),
        (std::vector<std::shared_ptr<ViewController>> { second }));
    EXPECT_EQ(navigation->popViewController(false), nullptr) << "the root stays";
    EXPECT_EQ(navigation->visibleViewController(), root);
    EXPECT_EQ(root->view()->superview(), navigation->view());
}

} // namespace
