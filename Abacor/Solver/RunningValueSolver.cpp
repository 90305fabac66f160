#include "Abacor/Solver/RunningValueSolver.h"

#include "Abacor/Solver/SolverItems.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"

#include <algorithm>

namespace Abacor {

using namespace SolverItems;

namespace {

constexpr std::size_t maximumCursors = 4;
constexpr std::size_t typicalDepth = 8; // operators (and values) waiting in an evaluation
// What an evaluation keeps of its earlier ends in a typed expression.
constexpr std::size_t typicalPlaces = 32;
// Feeds between two places an evaluation notes: a step back reads at most the items of this many
// feeds again, and a long line keeps an eighth of the places it would otherwise.
constexpr std::uint32_t placeInterval = 8;

bool degreesOf(const QVAbacorState* state)
{
    return state && state->isDegModeEnabled();
}

} // namespace

void RunningValueSolver::forgetIndex()
{
    m_frames.clear();
    m_indexed = 0;
    m_unmatchedClosing = false;
    m_indexSteps.clear();
    m_closedFrames.clear();
    m_operandPositions.clear();
    m_repeatedOperand = false;
}

void RunningValueSolver::unindex(std::size_t end)
{
    // Each item's step undone, the last first: the index is then what reading up to `end` made it.
    for (; m_indexed > end; --m_indexed) {
        const IndexStep& step = m_indexSteps.back();
        if (step.opened) {
            m_frames.pop_back();
        } else if (step.closed) {
            m_frames.push_back(m_closedFrames.back());
            m_closedFrames.pop_back();
        } else if (step.marked) {
            for (std::size_t stronger = 1; stronger <= 4; ++stronger)
                m_frames.back().lastWeaker[stronger] = step.marksBefore[stronger - 1];
        }
        m_unmatchedClosing = step.unmatchedClosingBefore;
        m_repeatedOperand = step.repeatedOperandBefore;
        if (step.notedOperand)
            m_operandPositions.erase(step.notedOperand);
        m_indexSteps.pop_back();
    }
}

void RunningValueSolver::notePlace(Cursor& cursor)
{
    const auto& run = cursor.run;
    auto& places = cursor.places;
    if (places.capacity() == 0)
        places.reserve(typicalPlaces);
    for (const auto& waiting : run.conversion.stack)
        places.emplace_back(waiting);
    for (const auto& value : run.evaluation.stack)
        places.emplace_back(value);
    places.emplace_back(Place { static_cast<std::uint32_t>(cursor.end),
        static_cast<std::uint32_t>(run.conversion.stack.size()),
        static_cast<std::uint32_t>(run.evaluation.stack.size()), run.evaluation.ended, run.wellFormed });
}

bool RunningValueSolver::stepBack(Cursor& cursor, std::size_t end)
{
    if (end < cursor.start)
        return false;
    auto& places = cursor.places;
    auto& run = cursor.run;
    while (!places.empty()) {
        const Place place = std::get<Place>(places.back());
        const std::ptrdiff_t recorded = 1 + static_cast<std::ptrdiff_t>(place.conversionSize)
            + static_cast<std::ptrdiff_t>(place.valuesSize);
        const auto first = places.end() - recorded;
        // The places beyond `end` go; the latest one before it is the cursor's again.
        if (place.end > end) {
            places.erase(first, places.end());
            continue;
        }
        run.conversion.stack.clear();
        run.evaluation.stack.clear();
        auto saved = first;
        for (std::uint32_t index = 0; index < place.conversionSize; ++index, ++saved)
            run.conversion.stack.push_back(std::move(std::get<std::shared_ptr<EquationItem>>(*saved)));
        for (std::uint32_t index = 0; index < place.valuesSize; ++index, ++saved)
            run.evaluation.stack.push_back(std::move(std::get<PostfixSolver::Entry>(*saved)));
        run.evaluation.ended = place.ended;
        run.wellFormed = place.wellFormed;
        cursor.end = place.end;
        cursor.feedsSincePlace = 0; // the place taken is noted again at the next feed
        places.erase(first, places.end());
        return true;
    }
    // None noted before `end`: the evaluation starts again where it starts (its first place, which
    // is never noted: nothing read yet).
    run.conversion.stack.clear();
    run.evaluation.stack.clear();
    run.evaluation.ended = false;
    run.wellFormed = true;
    cursor.end = cursor.start;
    cursor.feedsSincePlace = 1;
    return true;
}

void RunningValueSolver::listChanged(std::size_t index)
{
    if (index < m_indexed)
        unindex(index);
    // An evaluation that read changed items steps back to where it stood before them.
    std::erase_if(m_cursors, [index](Cursor& cursor) {
        return cursor.start > index || (cursor.end > index && !stepBack(cursor, index));
    });
    // A group that ends at `index` keeps its value while its ")" is still the same object.
    while (!m_groups.empty() && m_groups.rbegin()->first > index)
        forgetGroup(m_groups.rbegin()->first);
}

void RunningValueSolver::index(const EquationItems& items, std::size_t end)
{
    // Indexed beyond `end` (the list lost its last item, which an earlier key had read as the end
    // of a value): the index goes back to `end`.
    if (m_indexed > end)
        unindex(end);
    if (m_frames.empty())
        m_frames.emplace_back();
    // Room for a typed expression's worth at the first index (the list grows as usual beyond it).
    if (m_indexSteps.capacity() == 0)
        m_indexSteps.reserve(std::max<std::size_t>(end, 32));
    for (; m_indexed < end; ++m_indexed) {
        const auto& item = items[m_indexed];
        const std::int32_t lastOperator = m_indexSteps.empty() ? -1 : m_indexSteps.back().lastOperator;
        IndexStep& step = m_indexSteps.emplace_back();
        step.lastOperator = isOperator(item) ? static_cast<std::int32_t>(m_indexed) : lastOperator;
        step.unmatchedClosingBefore = m_unmatchedClosing;
        step.repeatedOperandBefore = m_repeatedOperand;
        if (isOpeningParenthesis(item)) {
            Frame frame;
            frame.open = static_cast<std::ptrdiff_t>(m_indexed);
            m_frames.push_back(frame);
            step.opened = true;
        } else if (isClosingParenthesis(item)) {
            step.closed = m_frames.size() > 1;
            if (step.closed) {
                m_closedFrames.push_back(m_frames.back());
                m_frames.pop_back();
            } else {
                m_unmatchedClosing = true;
            }
        } else if (isBinaryOperator(item)) {
            step.marked = true;
            for (std::size_t stronger = 1; stronger <= 4; ++stronger)
                step.marksBefore[stronger - 1]
                    = static_cast<std::int32_t>(m_frames.back().lastWeaker[stronger]);
            auto level = std::clamp<std::int64_t>(precedenceOf(item), 0, 4);
            for (auto stronger = level + 1; stronger <= 4; ++stronger)
                m_frames.back().lastWeaker[static_cast<std::size_t>(stronger)]
                    = static_cast<std::ptrdiff_t>(m_indexed);
        }
        if (isOperand(item)) {
            if (m_operandPositions.insert(item.get(), m_indexed))
                step.notedOperand = item.get();
            else
                m_repeatedOperand = true;
        }
    }
}

bool RunningValueSolver::changedBetween(std::uint64_t revision, std::ptrdiff_t first, std::size_t last) const
{
    if (latestItemRevision() == revision)
        return false;
    auto changes = itemChangesSince(revision);
    if (!changes.complete)
        return true;
    for (std::size_t change = 0; change < changes.count; ++change) {
        if (!changes.operands[change])
            continue;
        const std::size_t* at = m_operandPositions.find(changes.items[change]);
        if (!at)
            continue;
        // Only an operand's first place is noted: while some operand stands in several places, a
        // changed one counts as inside wherever it stands.
        if (m_repeatedOperand || (static_cast<std::ptrdiff_t>(*at) > first && *at < last))
            return true;
    }
    return false;
}

const RunningValueSolver::Group* RunningValueSolver::closedGroup(
    const EquationItems& items, std::size_t position, std::size_t end, const QVAbacorState* engineState)
{
    auto closing = m_groupClosing.find(position);
    if (closing == m_groupClosing.end() || closing->second >= end)
        return nullptr;
    Group& group = m_groups.at(closing->second);
    // The very brackets (an item made where a freed one was has its address: its kind tells it
    // from the ")" it replaced).
    bool same = items[position].get() == group.open && items[group.closeAt].get() == group.closing
        && isClosingParenthesis(items[group.closeAt]) && group.state == engineState
        && group.degrees == degreesOf(engineState)
        && !changedBetween(group.revision, static_cast<std::ptrdiff_t>(position), group.closeAt);
    if (!same) {
        forgetGroup(group.closeAt);
        return nullptr;
    }
    group.revision = latestItemRevision();
    return &group;
}

void RunningValueSolver::forgetGroup(std::size_t closeAt)
{
    auto found = m_groups.find(closeAt);
    if (found == m_groups.end())
        return;
    m_groupClosing.erase(found->second.openAt);
    m_groups.erase(found);
}

RunningValueSolver::Cursor* RunningValueSolver::cursorFor(
    std::size_t start, std::size_t end, const QVAbacorState* engineState)
{
    for (auto cursor = m_cursors.begin(); cursor != m_cursors.end(); ++cursor) {
        if (cursor->start != start || cursor->end > end || cursor->state != engineState
            || cursor->degrees != degreesOf(engineState))
            continue;
        // A number it read that changed since makes it stale.
        if (!changedBetween(cursor->revision, static_cast<std::ptrdiff_t>(start) - 1, cursor->end))
            return &*cursor;
        return restart(*cursor, start, engineState);
    }
    if (m_cursors.size() >= maximumCursors)
        return restart(*std::min_element(m_cursors.begin(), m_cursors.end(),
                           [](const Cursor& a, const Cursor& b) { return a.lastUse < b.lastUse; }),
            start, engineState);
    // Room for all of them at the first, and for a few levels of operators in each: a cursor that
    // gives its place keeps its room (restart).
    if (m_cursors.capacity() == 0)
        m_cursors.reserve(maximumCursors);
    Cursor& cursor = m_cursors.emplace_back();
    cursor.run.conversion.stack.reserve(typicalDepth);
    cursor.run.evaluation.stack.reserve(typicalDepth);
    return restart(cursor, start, engineState);
}

RunningValueSolver::Cursor* RunningValueSolver::restart(
    Cursor& cursor, std::size_t start, const QVAbacorState* engineState)
{
    cursor.start = start;
    cursor.end = start;
    cursor.run.conversion.stack.clear();
    cursor.run.evaluation.stack.clear();
    cursor.run.evaluation.ended = false;
    cursor.run.wellFormed = true;
    cursor.revision = 0;
    cursor.state = engineState;
    cursor.degrees = degreesOf(engineState);
    cursor.lastUse = 0;
    cursor.places.clear();
    cursor.feedsSincePlace = 1; // its first place, with nothing read, is not noted
    return &cursor;
}

void RunningValueSolver::apply(
    Evaluation& evaluation, const std::shared_ptr<EquationItem>& item, const QVAbacorState* engineState)
{
    m_released.clear();
    InfixToPostfixConverter::step(evaluation.conversion, item, m_released);
    applyReleased(evaluation.evaluation, evaluation.wellFormed, engineState);
}

void RunningValueSolver::applyReleased(
    PostfixSolver::Evaluation& evaluation, bool& wellFormed, const QVAbacorState* engineState) const
{
    for (const auto& released : m_released) {
        std::size_t needed = isBinaryOperator(released) ? 2 : isOperator(released) ? 1 : 0;
        if (evaluation.stack.size() < needed)
            wellFormed = false;
        PostfixSolver::step(evaluation, released, false, engineState);
    }
}

void RunningValueSolver::evaluate(Evaluation& evaluation, const EquationItems& items, std::size_t& from,
    std::size_t end, const QVAbacorState* engineState)
{
    while (from < end) {
        // A bracket closed earlier is one operand: its value, taken without reading it again.
        if (isOpeningParenthesis(items[from])) {
            if (const Group* group = closedGroup(items, from, end, engineState)) {
                // An operand goes straight through the conversion onto the stack.
                if (!evaluation.evaluation.ended)
                    evaluation.evaluation.stack.push_back(group->value);
                from = group->closeAt + 1;
                continue;
            }
        }
        apply(evaluation, items[from], engineState);
        ++from;
    }
}

void RunningValueSolver::feed(
    Cursor& cursor, const EquationItems& items, std::size_t end, const QVAbacorState* engineState)
{
    if (cursor.end < end) {
        if (cursor.feedsSincePlace == 0)
            notePlace(cursor);
        cursor.feedsSincePlace = (cursor.feedsSincePlace + 1) % placeInterval;
    }
    evaluate(cursor.run, items, cursor.end, end, engineState);
    cursor.revision = latestItemRevision();
}

std::optional<RunningValueSolver::Value> RunningValueSolver::solveGroup(
    const EquationItems& items, const QVAbacorState* engineState)
{
    // The value of the bracket the last item closes, and the last operator inside it.
    const std::size_t end = items.size() - 1;
    index(items, end);
    if (m_unmatchedClosing || m_frames.size() < 2)
        return std::nullopt;
    const auto open = static_cast<std::size_t>(m_frames.back().open);
    Evaluation evaluation;
    std::size_t from = open + 1;
    evaluate(evaluation, items, from, end, engineState);
    m_released.clear();
    InfixToPostfixConverter::finish(evaluation.conversion, m_released);
    applyReleased(evaluation.evaluation, evaluation.wellFormed, engineState);
    const auto& stack = evaluation.evaluation;
    if (evaluation.wellFormed && !stack.ended && stack.stack.size() == 1) {
        // What was kept for this "(" with another ")", or for this ")" with another "(", is gone.
        if (auto previous = m_groupClosing.find(open); previous != m_groupClosing.end())
            forgetGroup(previous->second);
        forgetGroup(end);
        m_groups[end] = Group { open, end, items[open].get(), items[end].get(), stack.stack.back(),
            latestItemRevision(), engineState, degreesOf(engineState) };
        m_groupClosing[open] = end;
    }
    std::shared_ptr<Operator> repeatableOperator;
    if (end > 0 && m_indexSteps[end - 1].lastOperator > static_cast<std::ptrdiff_t>(open))
        repeatableOperator = asOperator(items[static_cast<std::size_t>(m_indexSteps[end - 1].lastOperator)]);
    // A value computed (now or by an earlier key) is handed out as a new number, as a solve from
    // scratch makes one for every call.
    return Value { PostfixSolver::result(stack), std::move(repeatableOperator) };
}

std::optional<RunningValueSolver::Value> RunningValueSolver::solve(
    const EquationItems& items, const QVAbacorState* engineState)
{
    if (items.size() >= 2 && isClosingParenthesis(items.back()))
        return solveGroup(items, engineState);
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

    // A value computed (now or by an earlier key) is handed out as a new number, as a solve from
    // scratch makes one for every call.
    bool wellFormed = true; // an open list may end short of operands: its value is read as is
    return Value { finished(cursor, engineState, wellFormed), asOperator(last) };
}

std::shared_ptr<Operand> RunningValueSolver::finished(
    const Cursor& cursor, const QVAbacorState* engineState, bool& wellFormed)
{
    // The stack as the whole evaluation would leave it, on a copy of the values (the operators
    // still waiting are read where they wait). The copy is the solver's own, so its room is taken
    // once.
    auto& evaluation = m_finishing;
    if (evaluation.stack.capacity() == 0)
        evaluation.stack.reserve(typicalDepth);
    evaluation = cursor.run.evaluation;
    wellFormed = cursor.run.wellFormed;
    m_released.clear();
    InfixToPostfixConverter::appendPending(cursor.run.conversion, m_released);
    applyReleased(evaluation, wellFormed, engineState);
    auto output = PostfixSolver::result(evaluation);
    evaluation.stack.clear();
    evaluation.ended = false;
    return output;
}

std::optional<std::shared_ptr<Operand>> RunningValueSolver::solveClosed(
    const EquationItems& items, const QVAbacorState* engineState)
{
    if (items.empty())
        return std::nullopt;
    const std::size_t end = items.size();
    index(items, end);
    if (m_unmatchedClosing || m_frames.size() != 1)
        return std::nullopt;
    // The evaluation from the start is the one a weakest binary operator would resume.
    Cursor& cursor = *cursorFor(0, end, engineState);
    feed(cursor, items, end, engineState);
    cursor.lastUse = ++m_uses;
    bool wellFormed = true;
    auto output = finished(cursor, engineState, wellFormed);
    if (!wellFormed)
        return std::nullopt;
    return output;
}

} // namespace Abacor
