/*
 * Keeps one layout rule's values, refuses bad input with a report, and tells the constraint engine
 * about changes while the rule is active. Setters validate, skip equal values, store, then notify,
 * so the engine finds the new value already in the constraint. An inactive constraint only stores.
 * Reports carry a shared pointer to the constraint, so setters need an object made through
 * create().
 */
#include "Platform/UIKit/Layout/LayoutConstraint.h"

#include "Platform/Swift/Diagnostics.h"
#include "Platform/UIKit/Layout/ConstraintLayoutEngine.h"
#include "Platform/UIKit/Views/View.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace UIKit {

// The engine's single way out for reports: the message is the line.
void sendLayoutConstraintReport(LayoutConstraintReport report)
{
    // Copied before the report is moved, since the move would empty the message.
    std::string text = report.message;
    Swift::report({ std::move(text), std::move(report) });
}

LayoutConstraint::LayoutConstraint(std::shared_ptr<LayoutAnchor> first, LayoutRelation relation,
    std::shared_ptr<LayoutAnchor> second, double multiplier, CoreGraphics::Float constant)
    : m_first(std::move(first))
    , m_second(std::move(second))
    , m_relation(relation)
    , m_multiplier(multiplier)
    , m_constant(constant)
{ }

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(std::shared_ptr<LayoutAnchor> first,
    LayoutRelation relation, std::shared_ptr<LayoutAnchor> second, double multiplier,
    CoreGraphics::Float constant)
{
    bool finite = std::isfinite(constant) && std::isfinite(multiplier);
    // Bad numbers are replaced before construction, so the solver gets finite ones: a NaN
    // multiplier with constant 8 is kept as 1 and 8. The report waits until there is an object to
    // carry, and quotes the raw values.
    auto made = std::shared_ptr<LayoutConstraint>(
        new LayoutConstraint(std::move(first), relation, std::move(second),
            std::isfinite(multiplier) ? multiplier : 1, std::isfinite(constant) ? constant : 0));
    if (!finite) {
        std::ostringstream message;
        message << "Invalid layout constant " << constant << " or multiplier " << multiplier
                << " (not finite) for " << made->description();
        sendLayoutConstraintReport({ LayoutConstraintReport::Kind::invalidConstant, made, message.str() });
    }
    return made;
}

LayoutConstraint::~LayoutConstraint()
{
    // Passed by reference, because shared_from_this() throws once the last owner is gone.
    if (m_active) {
        if (auto* engine = ConstraintLayoutEngine::existing())
            engine->constraintWillBeDestroyed(*this);
    }
}

void LayoutConstraint::setConstant(CoreGraphics::Float constant)
{
    if (!std::isfinite(constant)) {
        std::ostringstream message;
        message << "Invalid layout constant " << constant << " (not finite) for " << description();
        sendLayoutConstraintReport(
            { LayoutConstraintReport::Kind::invalidConstant, shared_from_this(), message.str() });
        return;
    }
    if (constant == m_constant)
        return;
    m_constant = constant;
    if (m_active)
        ConstraintLayoutEngine::shared()->constantDidChange(*this);
}

void LayoutConstraint::setPriority(LayoutPriority priority)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. 1 and
    // 1000 pass; 0.5 and 1000.5 do not.
    if (!(priority.rawValue >= 1 && priority.rawValue <= 1000)) {
        std::ostringstream message;
        message << "Invalid layout priority " << priority.rawValue << " (1 to 1000) for " << description();
        sendLayoutConstraintReport(
            { LayoutConstraintReport::Kind::invalidPriority, shared_from_this(), message.str() });
        return;
    }
    if (priority == m_priority)
        return;
    m_priority = priority;
    if (m_active)
        ConstraintLayoutEngine::shared()->priorityDidChange(*this);
}

void LayoutConstraint::setActive(bool active)
{
    // m_active is not written here, so a constraint the engine refuses still reads inactive and a
    // later call tries again.
    if (active == m_active)
        return;
    const auto& engine = ConstraintLayoutEngine::shared();
    if (active) {
        // An engine that is already installed is left in place.
        if (!LayoutEngine::installed())
            LayoutEngine::install(engine);
        engine->activate(*this);
    } else {
        engine->deactivate(*this);
    }
}

std::shared_ptr<View> LayoutConstraint::installedOn() const
{
    if (!m_installedOn)
        return nullptr;
    // The pointer does not own the view, so it must be cleared before the view is destroyed.
    return std::static_pointer_cast<View>(m_installedOn->shared_from_this());
}

void LayoutConstraint::activate(const LayoutConstraintList& constraints)
{
    // Not all or nothing: a refused constraint does not stop or undo the others. Null entries are
    // skipped.
    for (const auto& constraint : constraints) {
        if (constraint)
            constraint->setActive(true);
    }
}

void LayoutConstraint::deactivate(const LayoutConstraintList& constraints)
{
    for (const auto& constraint : constraints) {
        if (constraint)
            constraint->setActive(false);
    }
}

std::string LayoutConstraint::description() const
{
    static constexpr const char* relations[] = { " <= ", " == ", " >= " };
    int relation = static_cast<int>(m_relation);
    std::ostringstream text;
    if (!m_identifier.empty())
        text << '<' << m_identifier << "> ";
    // Maps -1, 0, 1 to indexes 0, 1, 2; anything else, such as 5, prints as equal instead of
    // reading past the table.
    text << m_first->description() << relations[relation >= -1 && relation <= 1 ? relation + 1 : 1];
    if (m_second) {
        if (m_multiplier != 1)
            text << m_multiplier << " x ";
        text << m_second->description();
        // The sign goes into the operator, so -8 prints as " - 8".
        if (m_constant != 0)
            text << (m_constant < 0 ? " - " : " + ") << std::abs(m_constant);
    } else {
        // Without a second anchor the constant is the whole right side, so even 0 is printed and
        // the multiplier is left out.
        text << m_constant;
    }
    if (m_priority.rawValue != 1000)
        text << " (priority " << m_priority.rawValue << ')';
    return text.str();
}

} // namespace UIKit
