#pragma once

// The cell bookkeeping all equation views share: cells (and accessory views) are views by contract,
// shown in a list in item order or kept in a pool in the order they were detached, never dropped.

#include "Platform/QuartzCore/Transaction.h"
#include "Platform/Swift/FatalError.h"
#include "Platform/UIKit/Views/View.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Abacor::EquationViewCellPool {

// Whether a change made now is animated: a set to the value a view has is then not nothing, outside
// an animation it is (so the views skip it).
inline bool changesAnimate()
{
    return QuartzCore::Transaction::animationDuration() > 0 && !QuartzCore::Transaction::disableActions();
}

// The view a cell is (the cell classes make only views).
template<class Cell> UIKit::View& viewOf(Cell& cell)
{
    auto* view = dynamic_cast<UIKit::View*>(&cell);
    if (!view)
        Swift::fatalError("An equation view's cell must be a view");
    return *view;
}

// The first pooled cell `matches` accepts, taken out of the pool and prepared for reuse; null when
// there is none. `taking(position)` hears the cell's pool position before it leaves.
template<class Cell, class Matches, class Taking>
std::shared_ptr<Cell> take(std::deque<std::shared_ptr<Cell>>& pool, Matches matches, Taking taking)
{
    auto pooled = std::find_if(
        pool.begin(), pool.end(), [&](const std::shared_ptr<Cell>& cell) { return matches(*cell); });
    if (pooled == pool.end())
        return nullptr;
    taking(static_cast<std::size_t>(pooled - pool.begin()));
    auto cell = *pooled;
    pool.erase(pooled);
    cell->prepareForReuse();
    return cell;
}

template<class Cell, class Matches>
std::shared_ptr<Cell> take(std::deque<std::shared_ptr<Cell>>& pool, Matches matches)
{
    return take(pool, matches, [](std::size_t) {});
}

// A width for each pooled cell, in pool order beside the pool (the caller appends and erases as the
// pool does), and which of them are too wide for a limit: a width w is too wide when
// viewWidth < w + margin (a NaN width never is). How many are too wide is kept as widths come and
// go and counted again only when the limit changes, so asking costs nothing while none is and a
// walk from the back while some are. The widths lie in one vector whose front part is left unused
// as widths near the front go (cells are taken from near the pool's front); it is closed up when
// it is more than half the vector, so erasing near either end moves only the widths on that side,
// and a steady pool allocates nothing.
class TooWideWidths {
public:
    struct Limit {
        double viewWidth = 0;
        double margin = 0;
        bool operator==(const Limit&) const = default;
    };

    void append(double width)
    {
        if (m_front > 0 && m_front >= m_widths.size() / 2) {
            m_widths.erase(m_widths.begin(), m_widths.begin() + static_cast<std::ptrdiff_t>(m_front));
            m_front = 0;
        }
        m_widths.push_back(width);
        if (tooWide(width))
            ++m_tooWide;
    }
    void erase(std::size_t position)
    {
        const auto at = m_widths.begin() + static_cast<std::ptrdiff_t>(m_front + position);
        if (tooWide(*at))
            --m_tooWide;
        if (position < size() / 2) {
            std::move_backward(m_widths.begin() + static_cast<std::ptrdiff_t>(m_front), at, at + 1);
            ++m_front;
        } else {
            m_widths.erase(at);
        }
    }
    std::size_t size() const noexcept { return m_widths.size() - m_front; }

    // The position of the last width too wide for `limit`; none when none is.
    std::optional<std::size_t> lastTooWide(Limit limit)
    {
        const auto first = m_widths.begin() + static_cast<std::ptrdiff_t>(m_front);
        if (m_limit != limit) {
            m_limit = limit;
            m_tooWide = static_cast<std::size_t>(
                std::count_if(first, m_widths.end(), [&](double width) { return tooWide(width); }));
        }
        if (m_tooWide == 0)
            return std::nullopt;
        for (std::size_t position = size(); position-- > 0;)
            if (tooWide(first[static_cast<std::ptrdiff_t>(position)]))
                return position;
        Swift::fatalError("The count of too-wide widths is out of step");
    }

private:
    bool tooWide(double width) const { return m_limit && m_limit->viewWidth < width + m_limit->margin; }

    // The widths from m_front on; those before it are unused.
    std::vector<double> m_widths;
    std::size_t m_front = 0;
    // The limit m_tooWide counts for; none before the first question.
    std::optional<Limit> m_limit;
    std::size_t m_tooWide = 0;
};

// Every shown cell leaves its superview and its position, and goes to the end of the pool in item
// order; none is shown afterwards. `viewAt(i)` is the view the i-th shown cell is.
template<class Cell, class ViewAt>
void detach(
    std::vector<std::shared_ptr<Cell>>& visible, std::deque<std::shared_ptr<Cell>>& pool, ViewAt viewAt)
{
    // Last first: each leaves the end of its superview's subviews, so detaching stays linear.
    for (std::size_t index = visible.size(); index-- > 0;) {
        UIKit::View& view = viewAt(index);
        view.removeFromSuperview();
        visible[index]->setIndex(std::nullopt);
    }
    pool.insert(pool.end(), std::make_move_iterator(visible.begin()), std::make_move_iterator(visible.end()));
    visible.clear();
}

template<class Cell>
void detach(std::vector<std::shared_ptr<Cell>>& visible, std::deque<std::shared_ptr<Cell>>& pool)
{
    detach(visible, pool, [&](std::size_t index) -> UIKit::View& { return viewOf(*visible[index]); });
}

// Shows a cell, which is `view`, at an item position: it joins the shown cells with that position,
// `announce` tells the delegate, and it goes into `container` last, above what is there.
template<class Cell, class Announce>
void show(const std::shared_ptr<Cell>& cell, UIKit::View& view, std::int64_t index,
    std::vector<std::shared_ptr<Cell>>& visible, UIKit::View& container, Announce announce)
{
    visible.push_back(cell);
    cell->setIndex(index);
    announce(*cell);
    container.addSubview(std::shared_ptr<UIKit::View>(cell, &view));
}

template<class Cell, class Announce>
void show(const std::shared_ptr<Cell>& cell, std::int64_t index, std::vector<std::shared_ptr<Cell>>& visible,
    UIKit::View& container, Announce announce)
{
    show(cell, viewOf(*cell), index, visible, container, announce);
}

// The shown cell at a position; stops outside the shown cells.
template<class Cell>
const std::shared_ptr<Cell>& shownAt(const std::vector<std::shared_ptr<Cell>>& visible, std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(visible.size()))
        Swift::fatalError("Index out of range: cell " + std::to_string(index) + " of "
            + std::to_string(visible.size()) + " visible cells");
    return visible[static_cast<std::size_t>(index)];
}

} // namespace Abacor::EquationViewCellPool
