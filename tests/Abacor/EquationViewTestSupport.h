/*
 * Supplies what the equation view tests share: cells that count what is done to them, data sources
 * with fixed or engine-made contents, a delegate that records its calls, and a fixture that sets
 * up the device. A test gives a view one of the sources, and the view asks it for cells, which the
 * source in turn takes from the view's own pool. The helpers then read the cells back through the
 * cell interface. The application, device and screen are shared objects, so the fixture sets them
 * before a test and puts them back afterwards.
 */
#pragma once

// Cells, data sources and delegates for the equation views' tests.

#include "Abacor/Device/ApplicationService.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Views/EquationViewBase.h"
#include "Abacor/Views/EquationViewCell.h"
#include "Abacor/Views/EquationViewDataSource.h"
#include "EngineTestSupport.h"
#include "FakeApplication.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace EquationViewTesting {

using namespace Abacor;
using CoreGraphics::Point;
using CoreGraphics::Rect;

// Reads the shown cells in the order the view holds them. A label without text gives an empty
// string here, so this cannot tell the two apart.
inline std::vector<std::string> texts(const EquationViewBase& view)
{
    std::vector<std::string> result;
    for (const auto& cell : view.visibleCells())
        result.push_back(cell->label()->text().value_or(""));
    return result;
}

// The cell interface is not itself a view, hence the cast across. It throws std::bad_cast for a
// cell that is no view, and the reference lives only as long as the cell does.
inline UIKit::View& viewOf(const std::shared_ptr<EquationViewCellType>& cell)
{
    return dynamic_cast<UIKit::View&>(*cell);
}

// The cell's tap recognizer recognises (a tap at the window's origin).
inline void tap(const std::shared_ptr<EquationViewCellType>& cell)
{
    // The cell must already have a recognizer, as front() of an empty list is undefined.
    auto& recognizer = *viewOf(cell).gestureRecognizers().front();
    // Going back to possible first makes every call a real change of state, even when an earlier
    // tap left the recognizer at ended.
    recognizer.setState(UIKit::GestureRecognizerState::possible);
    recognizer.setState(UIKit::GestureRecognizerState::ended);
}

// A cell with settable answers: the cursor fills it, or stands 10 points per character in (and 3
// points down, for views that place it by both coordinates); a tap
// selects the character under it; it counts its measurements, its layouts and the changes of its
// traits.
class ProbeCell : public EquationViewCell {
public:
    // The constructor is protected, so make_shared cannot reach it. The setup takes the shared
    // pointer, which is why it runs after construction and not inside it.
    static std::shared_ptr<ProbeCell> create(QVCalculatorOperatorType type, std::shared_ptr<UIKit::Font> font)
    {
        auto cell = std::shared_ptr<ProbeCell>(new ProbeCell(type, std::move(font)));
        setUp(cell);
        return cell;
    }
    bool cursorShouldFillView() const override { return fills; }
    std::int64_t selectableIndices() const override { return selectable; }
    // Truncates to whole characters: a point 25 in gives index 2.
    std::int64_t cursorIndex(Point point) const override { return static_cast<std::int64_t>(point.x / 10); }
    Point cursorOrigin(std::int64_t offset) const override
    {
        // Offset 2 stands at (20, 6). The two factors differ so that a mix-up of the coordinates
        // shows.
        return { 10.0 * static_cast<double>(offset), 3.0 * static_cast<double>(offset) };
    }
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override
    {
        ++measurements;
        return EquationViewCell::sizeThatFits(size);
    }
    // Only counts; the inherited reaction is not run.
    void traitCollectionDidChange(const UIKit::TraitCollection&) override { ++traitChanges; }
    void layoutSubviews() override
    {
        // Counts and then does the real layout, so frames stay meaningful in tests that count.
        ++layouts;
        EquationViewCell::layoutSubviews();
    }

    bool fills = false;
    std::int64_t selectable = 0;
    // Mutable because measuring is a const call.
    mutable int measurements = 0;
    int traitChanges = 0;
    int layouts = 0;

protected:
    using EquationViewCell::EquationViewCell;
};

// Behaves like its base and differs only in type, so a cast tells which registered class a cell
// was made from. It needs a create of its own: the inherited one would build the base class.
class OtherCell final : public ProbeCell {
public:
    static std::shared_ptr<OtherCell> create(QVCalculatorOperatorType type, std::shared_ptr<UIKit::Font> font)
    {
        auto cell = std::shared_ptr<OtherCell>(new OtherCell(type, std::move(font)));
        setUp(cell);
        return cell;
    }

protected:
    using ProbeCell::ProbeCell;
};

// A view that fulfils the cell contract without being an EquationViewCell.
class ForeignCell final : public UIKit::View, public EquationViewCellType {
public:
    ForeignCell()
        : UIKit::View(Rect::zero())
    { }
    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeAddition; }
    std::shared_ptr<EquationItem> equationItem() const override { return nullptr; }
    void setEquationItem(std::shared_ptr<EquationItem>) override { }
    bool isHighlighted() const override { return false; }
    void setIsHighlighted(bool) override { }
    std::optional<std::int64_t> index() const override { return std::nullopt; }
    void setIndex(std::optional<std::int64_t>) override { }
    std::int64_t selectableIndices() const override { return 0; }
    bool cursorShouldFillView() const override { return false; }
    std::int64_t cursorIndex(Point) const override { return 0; }
    Point cursorOrigin(std::int64_t) const override { return {}; }
    void prepareForReuse() override { }
    // The interface returns a reference to the pointer, so a real member must stand behind it.
    const std::shared_ptr<UIKit::Label>& label() const override { return m_label; }

private:
    std::shared_ptr<UIKit::Label> m_label = UIKit::Label::create();
};

// A data source of fixed counts whose cells show their position ("c0", "c1", ...); a position may
// be given a foreign cell.
class FixedDataSource final : public EquationViewDataSourceType {
public:
    // The count includes the extra cells: a count of 4 with 2 extra means two equation items
    // followed by two others.
    FixedDataSource(std::int64_t count, std::int64_t extra, bool finished = false)
        : count(count)
        , m_extra(extra)
        , m_finished(finished)
    { }
    bool equationFinished() const override { return m_finished; }
    std::int64_t extraNonEquationCellsAddedAtTheEnd() const override { return m_extra; }
    std::int64_t numberOfItems() const override { return count; }
    std::shared_ptr<EquationViewCellType> cell(std::int64_t index, EquationViewType& view) override
    {
        // The default of -1 matches no position from 0 up, so ordinarily no foreign cell appears.
        if (index == foreignAt)
            return std::make_shared<ForeignCell>();
        // One type is asked for at every position, so any pooled cell of that type can serve any
        // position.
        auto cell = view.dequeCell(QVCalculatorOperatorTypeDigitOne);
        cell->label()->setText("c" + std::to_string(index));
        return cell;
    }
    std::int64_t count;
    std::int64_t foreignAt = -1;

private:
    std::int64_t m_extra;
    bool m_finished;
};

class RecordingDelegate final : public EquationViewDelegate {
public:
    void equationDidSelect(EquationViewType&, const AbacorIndex& index) override
    {
        selected.push_back(index);
    }
    void equationWillDisplay(EquationViewType&, EquationViewCellType&, std::int64_t index) override
    {
        displayed.push_back(index);
    }
    void equationDidLongPress(UIKit::LongPressGestureRecognizer& recognizer) override
    {
        // The state is stored, not the recognizer, which goes on changing after the call.
        longPresses.push_back(recognizer.state());
    }
    std::vector<AbacorIndex> selected;
    std::vector<std::int64_t> displayed;
    std::vector<UIKit::GestureRecognizerState> longPresses;
};

// A phone in portrait with the framework's Application service, as the views need; its data
// sources are engines' equations after keys.
class EquationViewEnvironment : public testing::Test {
protected:
    void SetUp() override
    {
        AbacorTesting::sharedApplication()->reset(nullptr, UIKit::InterfaceOrientation::portrait);
        setApplicationServiceProvider([] { return AbacorTesting::sharedApplication(); });
        UIKit::Device::current()->setUserInterfaceIdiom(UIKit::UserInterfaceIdiom::phone);
        UIKit::Screen::main()->setBounds({ 0, 0, 390, 844 });
    }
    void TearDown() override
    {
        // Work still queued may ask for the application service, and a view without that service
        // stops the program. So the queue is emptied before the provider is removed.
        Dispatch::MainLoop::runUntilIdle();
        setApplicationServiceProvider(nullptr);
        AbacorTesting::sharedApplication()->reset(nullptr, UIKit::InterfaceOrientation::portrait);
        UIKit::Device::current()->setUserInterfaceIdiom(UIKit::UserInterfaceIdiom::phone);
        UIKit::Screen::main()->setBounds({ 0, 0, 390, 844 });
    }

    // The engine's current equation after the keys.
    std::shared_ptr<EquationViewDataSource> dataSource(std::string_view keys)
    {
        auto engine = QVAbacor::create();
        // The source is handed only the equation, so the fixture keeps each engine alive until the
        // test ends.
        m_engines.push_back(engine);
        EngineTesting::press(*engine, keys);
        auto source = EquationViewDataSource::create();
        source->setEquation(engine->engineState()->currentEquation());
        return source;
    }
    // Fits only views whose cells are probe cells, as the views of the tests are by default. Any
    // other cell class throws std::bad_cast.
    static ProbeCell& probe(const std::shared_ptr<EquationViewCellType>& cell)
    {
        return dynamic_cast<ProbeCell&>(*cell);
    }

    // Declared before the engines and therefore destroyed after them, so the engines never outlive
    // their environment.
    EngineTesting::EngineEnvironment m_environment;
    std::vector<std::shared_ptr<QVAbacor>> m_engines;
};

} // namespace EquationViewTesting
