/*
 * Turns a gesture's target call into closure calls by making the recognizer its own target: create
 * wires tappedWith to the new object, and tappedWith calls the closures that create and add stored
 * in m_actions.
 */
#include "QVFrameworkCoreUI/Controls/TapRecognizer.h"

#include "Platform/Dispatch/MainActorCheck.h"

namespace QVFrameworkCoreUI {

namespace {

constexpr std::string_view kTapRecognizerFile = "QVFrameworkCoreUI/TapRecognizer";

} // namespace

std::shared_ptr<TapRecognizer> TapRecognizer::create(Action action)
{
    Dispatch::MainActor::checkIsolated(kTapRecognizerFile);
    // Plain new, because the constructor is protected and std::make_shared could not reach it.
    std::shared_ptr<TapRecognizer> recognizer(new TapRecognizer);
    recognizer->addTarget(recognizer, &TapRecognizer::tappedWith);
    if (action)
        recognizer->m_actions.push_back(std::move(action));
    return recognizer;
}

TapRecognizer& TapRecognizer::add(Action action)
{
    Dispatch::MainActor::checkIsolated(kTapRecognizerFile);
    // An empty std::function is dropped here and in create, since calling one in tappedWith would
    // throw std::bad_function_call.
    if (action)
        m_actions.push_back(std::move(action));
    return *this;
}

void TapRecognizer::tappedWith(UIKit::GestureRecognizer& /*recognizer*/)
{
    Dispatch::MainActor::checkIsolated(kTapRecognizerFile);
    // Over a snapshot: actions may change the list while it runs.
    const std::vector<Action> snapshot = m_actions;
    for (const auto& action : snapshot)
        action(*this);
}

std::shared_ptr<TapRecognizer> addTapRecognizer(UIKit::View& view, TapRecognizer::Action action)
{
    Dispatch::MainActor::checkIsolated("QVFrameworkCoreUI/UIView+TapRecognizer");
    auto recognizer = TapRecognizer::create(std::move(action));
    view.addGestureRecognizer(recognizer);
    return recognizer;
}

} // namespace QVFrameworkCoreUI
