#include "Abacor/Solver/RunningValueSolver.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Solver/SolverItems.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"

#include <algorithm>

namespace Abacor {

using namespace SolverItems;

namespace {

constexpr std::size_t maximumCursors = 4;

bool degreesOf(const QVAbacorState* state)
{
    return state && state->isDegModeEnabled();
}

} // namespace

void RunningValueSolver::listChanged(std::size_t index)
{
    if (index < m_indexed) {
        m_frames.clear();
        m_indexed = 0;
        m_unmatchedClosing = false;
    }
    std::erase_if(m_cursors, [index](const Cursor& cursor) { return cursor.end > index || cursor.start > index; });
}

void RunningValueSolver::index(const EquationItems& items, std::size_t end)
{
    if (m_frames.empty())
        m_frames.emplace_back();
    for (; m_indexed < end; ++m_indexed) {
        const auto& item = items[m_indexed];
        if (isOpeningParenthesis(item)) {
            Frame frame;
            frame.open = static_cast<std::ptrdiff_t>(m_indexed);
            m_frames.push_back(frame);
        } else if (isClosingParenthesis(item)) {
            if (m_frames.size() > 1)
                m_frames.pop_back();
            else
                m_unmatchedClosing = true;
        } else if (isBinaryOperator(item)) {
            auto level = std::clamp<std::int64_t>(precedenceOf(item), 0, 4);
            for (auto stronger = level + 1; stronger <= 4; ++stronger)
                m_frames.back().lastWeaker[static_cast<std::size_t>(stronger)]
                    = static_cast<std::ptrdiff_t>(m_indexed);
        }
    }
}

RunningValueSolver::Cursor* RunningValueSolver::cursorFor(
    std::size_t start, std::size_t end, const QVAbacorState* engineState)
{
    for (auto cursor = m_cursors.begin(); cursor != m_cursors.end(); ++cursor) {
        if (cursor->start != start || cursor->end > end || cursor->state != engineState
            || cursor->degrees != degreesOf(engineState))
            continue;
        // A number it read that changed since makes it stale.
        bool stale = false;
        if (latestItemRevision() != cursor->revision) {
            auto changes = itemChangesSince(cursor->revision);
            stale = !changes.complete;
            for (std::size_t change = 0; change < changes.count && !stale; ++change)
                stale = cursor->operands.contains(changes.items[change]);
        }
        if (!stale)
            return &*cursor;
        m_cursors.erase(cursor);
        break;
    }
    if (m_cursors.size() >= maximumCursors)
        m_cursors.erase(std::min_element(m_cursors.begin(), m_cursors.end(),
            [](const Cursor& a, const Cursor& b) { return a.lastUse < b.lastUse; }));
    Cursor& cursor = m_cursors.emplace_back();
    cursor.start = start;
    cursor.end = start;
    cursor.state = engineState;
    cursor.degrees = degreesOf(engineState);
    return &cursor;
}

void RunningValueSolver::feed(
    Cursor& cursor, const EquationItems& items, std::size_t end, const QVAbacorState* engineState)
{
    for (; cursor.end < end; ++cursor.end) {
        const auto& item = items[cursor.end];
        if (isOperand(item))
            cursor.operands.insert(item.get());
        m_released.clear();
        InfixToPostfixConverter::step(cursor.conversion, item, m_released);
        for (const auto& released : m_released)
            PostfixSolver::step(cursor.evaluation, released, false, engineState);
    }
    cursor.revision = latestItemRevision();
}

std::optional<RunningValueSolver::Value> RunningValueSolver::solve(
    const EquationItems& items, const QVAbacorState* engineState)
{
    if (items.size() < 2 || !isBinaryOperator(items.back()))
        return std::nullopt;
    const std::size_t end = items.size() - 1; // the value's items end before the operator
    index(items, end);
    if (m_unmatchedClosing)
        return std::nullopt;

    // The walk from the end stops at a weaker binary operator or the "(" of its own level.
    const auto& last = items.back();
    const Frame& level = m_frames.back();
    auto strength = static_cast<std::size_t>(std::clamp<std::int64_t>(precedenceOf(last), 0, 4));
    auto start = static_cast<std::size_t>(std::max(level.lastWeaker[strength], level.open) + 1);

    Cursor& cursor = *cursorFor(start, end, engineState);
    feed(cursor, items, end, engineState);
    cursor.lastUse = ++m_uses;

    // The stack as the whole evaluation would leave it, on copies: the cursor keeps its place.
    InfixToPostfixConverter::Conversion conversion = cursor.conversion;
    PostfixSolver::Evaluation evaluation = cursor.evaluation;
    m_released.clear();
    InfixToPostfixConverter::finish(conversion, m_released);
    for (const auto& released : m_released)
        PostfixSolver::step(evaluation, released, false, engineState);
    auto output = PostfixSolver::result(evaluation);

    // A value computed by an earlier key is handed out as a new number, as a solve from scratch
    // makes one for every call.
    if (output && output == cursor.evaluation.endedWith) {
        output = QVCalculatorOperatorNumberInput::create(output->number());
    } else if (output) {
        const auto& kept = cursor.evaluation.stack;
        for (std::size_t position = 0; position < kept.size(); ++position) {
            if (kept[position] == output && cursor.evaluation.computed[position]) {
                output = QVCalculatorOperatorNumberInput::create(output->number());
                break;
            }
        }
    }
    return Value { std::move(output), asOperator(last) };
}

} // namespace Abacor
