/*
 * Drives a button through its public setters and through simulated touches, then compares what the
 * underlying view shows with expected colours, and what the closures recorded with expected call
 * lists. Colours are kept per control state, and setting the normal one also fills the highlighted
 * and disabled entries with darker derivatives, so the order of the setters matters. Two readers
 * are therefore used side by side: the button's own, which gives the normal entry, and the view's,
 * which gives the colour on show. One test also covers three other controls, checking the report
 * made when an entry runs off the main thread.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/Testing/MainActorReports.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Controls/Button.h"
#include "QVFrameworkCoreUI/Controls/InfiniteCarouselView.h"
#include "QVFrameworkCoreUI/Controls/TimePicker.h"
#include "QVFrameworkCoreUI/Controls/Toast.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using QVFrameworkCoreUI::Button;
using UIKit::Color;
using UIKit::ControlState;

namespace {

const std::shared_ptr<Color> red = Color::create(1, 0, 0, 1);
const std::shared_ptr<Color> green = Color::create(0, 1, 0, 1);
const std::shared_ptr<Color> blue = Color::create(0, 0, 1, 1);
const std::shared_ptr<Color> grey = Color::create(0.5, 0.5, 0.5, 1);

// The brightness the button shows, or -1 for no colour.
double shownBrightness(const Button& button)
{
    // The qualified call is needed because the button's own backgroundColor() returns the normal
    // entry whatever the current state.
    const auto& shown = button.UIKit::View::backgroundColor();
    return shown ? shown->hsba()->brightness : -1;
}

TEST(QVButton, TheShownColourFollowsTheStateRulesInOrder)
{
    struct Entry {
        // Raw state bits, added together: 1 highlighted, 2 disabled, 4 selected. So 5 is
        // highlighted and selected, 6 is selected and disabled, and 0 is normal.
        unsigned state;
        std::shared_ptr<Color> color;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries; // set in this order
        bool highlighted, selected, enabled;
        // An optional that holds a null pointer is a third outcome: the view must show no colour
        // at all. The brightness field is compared only for nullopt.
        std::optional<std::shared_ptr<Color>> shown; // nullopt: derived, see brightness
        double brightness;
    };
    // The last two rows pin the order of setting. Blue stored for state 1 gives way when green
    // becomes normal, so a press shows 0.6 and not blue's 1. A null normal colour derives nothing,
    // so the 0.6 taken from red stays in place.
    const Case cases[] = {
        { "nothing set: clear", {}, false, false, true, Color::create(0, 0, 0, 0), 0 },
        { "normal", { { 0, red } }, false, false, true, red, 1 },
        { "pressed: derived 0.6", { { 0, red } }, true, false, true, std::nullopt, 0.6 },
        { "disabled: derived 0.3", { { 0, red } }, false, false, false, std::nullopt, 0.3 },
        { "disabled and highlighted: rule 3 before 5", { { 0, red } }, true, false, false, std::nullopt,
            0.6 },
        { "selected without its own: normal", { { 0, red } }, false, true, true, red, 1 },
        { "selected and disabled, no 6: selected (rule 4 before 5)", { { 0, red }, { 4, blue } }, false, true,
            false, blue, 1 },
        { "selected and disabled with 6", { { 0, red }, { 4, blue }, { 6, green } }, false, true, false,
            green, 1 },
        { "highlighted and selected, no 5: highlighted", { { 1, blue }, { 4, green } }, true, true, true,
            blue, 1 },
        { "highlighted and selected with 5", { { 1, blue }, { 5, grey } }, true, true, true, grey, 0.5 },
        { "an absent normal colour: an empty entry, no colour", { { 0, nullptr } }, false, false, true,
            nullptr, -1 },
        { "highlighted set first is replaced by the normal one's derivative", { { 1, blue }, { 0, green } },
            true, false, true, std::nullopt, 0.6 },
        { "a later absent normal keeps the derived entries", { { 0, red }, { 0, nullptr } }, true, false,
            true, std::nullopt, 0.6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = Button::create({ 0, 0, 100, 40 });
        for (const auto& entry : c.entries)
            button->setBackgroundColor(entry.color, ControlState { entry.state });
        button->setHighlighted(c.highlighted);
        button->setSelected(c.selected);
        button->setEnabled(c.enabled);
        // Fixed colours are compared by components, since the clear colour of the first row is a
        // separate object from the one the button shows.
        if (c.shown) {
            if (*c.shown)
                EXPECT_EQ(button->UIKit::View::backgroundColor()->rgba(), (*c.shown)->rgba());
            else
                EXPECT_EQ(button->UIKit::View::backgroundColor(), nullptr);
        } else {
            EXPECT_NEAR(shownBrightness(*button), c.brightness, 1e-9);
        }
    }
}

TEST(QVButton, DerivedColoursKeepHueSaturationAndAlphaAndTitlesDeriveToo)
{
    auto button = Button::create();
    // With brightness 0.8 the derived values are 0.8 x 0.6 = 0.48 and 0.8 x 0.3 = 0.24; hue,
    // saturation and alpha must come through unscaled.
    auto translucent = Color::createWithHue(0.25, 0.5, 0.8, 0.4);
    button->setBackgroundColor(translucent);
    EXPECT_EQ(button->backgroundColor(), translucent) << "reads the normal entry";
    auto highlighted = button->backgroundColors().at(1)->hsba();
    EXPECT_NEAR(highlighted->hue, 0.25, 1e-9);
    EXPECT_NEAR(highlighted->saturation, 0.5, 1e-9);
    EXPECT_NEAR(highlighted->brightness, 0.48, 1e-9);
    EXPECT_NEAR(highlighted->alpha, 0.4, 1e-9);
    EXPECT_NEAR(button->backgroundColors().at(2)->hsba()->brightness, 0.24, 1e-9);

    auto pattern = Color::createWithPatternImage(nullptr);
    EXPECT_EQ(Button::derivedColor(pattern, 0.6), pattern) << "no components: the colour itself";

    button->setTitleColor(red, ControlState::normal());
    EXPECT_NEAR(button->titleColor(ControlState::highlighted())->hsba()->brightness, 0.6, 1e-9);
    EXPECT_NEAR(button->titleColor(ControlState::disabled())->hsba()->brightness, 0.3, 1e-9);
    // An explicit colour replaces just its own entry. The disabled title stays at 0.3; had blue
    // been written there too, it would read 1.
    button->setTitleColor(blue, ControlState::highlighted());
    EXPECT_EQ(button->titleColor(ControlState::highlighted()), blue);
    EXPECT_NEAR(button->titleColor(ControlState::disabled())->hsba()->brightness, 0.3, 1e-9) << "untouched";
}

// Touches on a window holding the button: each lift inside is one touch up inside.
class QVButtonTouches : public ::testing::Test {
protected:
    // The button needs a frame covering window point (20, 20) before this is called. The touch
    // ends where it began, so the lift counts as inside, and the highlight is checked while the
    // finger is still down.
    void tap(const std::shared_ptr<Button>& button)
    {
        window->addSubview(button);
        window->makeKeyAndVisible();
        UIKit::TouchSequence touch { window };
        touch.began({ 20, 20 });
        EXPECT_TRUE(button->isHighlighted());
        touch.ended();
    }
    // Runs before the fixture's members are destroyed, so work still queued on the main loop finds
    // the clock and the window alive.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    Testing::FakeClock clock;
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 200, 200 });
};

TEST_F(QVButtonTouches, ClosuresRunInInsertionOrderOverTheListAsItWasAlsoFromAnArchive)
{
    // A button can come from create(), from an archive or from the class registry by name; all
    // three must end up with a working touch handler, so the same steps run on each.
    auto archived = Foundation::KeyedArchiver::archivedData(Button::create());
    auto fromArchive = Foundation::KeyedUnarchiver::safeUnarchivedObjectOfClass<Button>(archived);
    ASSERT_NE(fromArchive, nullptr);
    auto fromRegistry
        = std::dynamic_pointer_cast<Button>(Foundation::classFromString("QVButton")->createInstance());
    ASSERT_NE(fromRegistry, nullptr);

    for (const auto& button : { Button::create(), fromArchive, fromRegistry }) {
        // Gives all three the same frame around the tapped point, however they were made.
        button->setFrame({ 0, 0, 100, 40 });
        std::vector<std::string> calls;
        // This closure adds another while the list is being run, and the third one empties the
        // list. The first tap must still give first, second, third, without "added".
        button->addOnTouchUp([&](Button& sender) {
            calls.push_back("first");
            sender.addOnTouchUp([&](Button&) { calls.push_back("added"); });
        });
        button->addOnTouchUp([&](Button&) { calls.push_back("second"); });
        button->addOnTouchUp([&](Button& sender) {
            calls.push_back("third");
            sender.removeAllOnTouchUp();
        });
        tap(button);
        EXPECT_EQ(calls, (std::vector<std::string> { "first", "second", "third" }))
            << "over the list as it was";
        // The second tap records nothing, because the removal in the first tap also dropped the
        // closure added during it.
        calls.clear();
        tap(button);
        EXPECT_TRUE(calls.empty());
        // Takes the button out of the shared window before the next one is placed at the same
        // spot.
        button->removeFromSuperview();
    }
}

} // namespace

namespace {

// Minimal cell for instantiating the carousel template: it drops the item it is given and reports
// none.
class ItemCell : public UIKit::CollectionViewCell {
public:
    using ItemType = int;
    static constexpr std::string_view reuseIdentifier = "ItemCell";
    // The private constructor rules out make_shared, so the object is created with new inside the
    // class.
    static std::shared_ptr<ItemCell> create() { return std::shared_ptr<ItemCell>(new ItemCell()); }
    std::optional<int> item() const { return std::nullopt; }
    void setItem(std::optional<int>) { }

private:
    ItemCell()
        : UIKit::CollectionViewCell(CoreGraphics::Rect::zero())
    { }
};

TEST(QVControls, EntriesOffTheMainThreadReportTheirFileAndGoOn)
{
    Testing::FakeClock clock;
    // All controls are built here on the main thread, so that each case counts just the report of
    // its one entry.
    auto toast = QVFrameworkCoreUI::Toast::create("x", QVFrameworkCoreUI::ToastSettings::create());
    auto picker = QVFrameworkCoreUI::TimePicker::create();
    auto button = Button::create();
    auto carousel = QVFrameworkCoreUI::InfiniteCarouselView<int, ItemCell>::create();
    struct Case {
        std::string_view file;
        std::function<void()> entry;
    };
    const Case cases[] = {
        { "QVFrameworkCoreUI/Toast", [&] { toast->hideToast(); } },
        { "QVFrameworkCoreUI/TimePicker", [&] { (void)picker->is24HourMode(); } },
        { "QVFrameworkCoreUI/Button", [&] { (void)button->backgroundColor(); } },
        { "QVFrameworkCoreUI/InfiniteCarouselView", [&] { (void)carousel->scrollViewDelegate(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Testing::MainActorReports reports;
        // Joining first means the worker has finished before the counts are read. The second count
        // shows that no other file reported.
        std::thread(c.entry).join();
        EXPECT_EQ(reports.count(c.file), 1u);
        EXPECT_EQ(reports.count(), 1u);
    }
    Dispatch::MainLoop::runUntilIdle();
}

TEST(QVButton, AColourWrittenThroughAPlainViewIsTheNormalOneAndSurvivesPresses)
{
    struct Case {
        const char* name;
        std::shared_ptr<Color> earlierNormal; // set through the button first, or none
        std::function<void(Button&)> before; // what comes between the plain write and the press
    };
    const Case cases[] = {
        { "on a new button", nullptr, [](Button&) {} },
        { "over a normal colour of the button", blue, [](Button&) {} },
        { "then a selected colour", blue,
            [](Button& button) { button.setBackgroundColor(green, ControlState::selected()); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = Button::create({ 0, 0, 100, 40 });
        if (c.earlierNormal)
            button->setBackgroundColor(c.earlierNormal);
        // A View reference hides the button's state-taking overload, so the colour arrives as it
        // would from code that knows nothing of buttons.
        UIKit::View& plain = *button;
        plain.setBackgroundColor(red);
        EXPECT_EQ(button->backgroundColor(), red) << "read through the button at once";
        c.before(*button);
        button->setHighlighted(true);
        EXPECT_NEAR(shownBrightness(*button), 0.6, 1e-9) << "pressed: derived from it";
        button->setHighlighted(false);
        // Red must return as the same object. Brightness alone could not tell, since a derivative
        // of the earlier blue would also read 0.6.
        EXPECT_EQ(button->UIKit::View::backgroundColor(), red);
        button->setEnabled(false);
        EXPECT_NEAR(shownBrightness(*button), 0.3, 1e-9);
        button->setEnabled(true);
        EXPECT_EQ(button->backgroundColor(), red);
        EXPECT_EQ(button->UIKit::View::backgroundColor(), red);
    }

    auto button = Button::create({ 0, 0, 100, 40 });
    button->setBackgroundColor(red);
    UIKit::View& plain = *button;
    plain.setBackgroundColor(nullptr);
    // Pressing and releasing makes the button apply its stored colours again; if the null had not
    // been stored, red would reappear here.
    button->setHighlighted(true);
    button->setHighlighted(false);
    EXPECT_EQ(button->UIKit::View::backgroundColor(), nullptr) << "no colour, kept as an empty entry";
    EXPECT_EQ(button->backgroundColor(), nullptr);
}

} // namespace
