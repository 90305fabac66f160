#include "Platform/QuartzCore/Transaction.h"
#include "Platform/UIKit/Views/View.h"

namespace UIKit {

namespace {

QuartzCore::TimingFunction curve(ViewAnimationOptions options)
{
    switch ((static_cast<unsigned>(options) >> 16) & 0xF) {
    case 1:
        return QuartzCore::TimingFunction::easeIn;
    case 2:
        return QuartzCore::TimingFunction::easeOut;
    case 3:
        return QuartzCore::TimingFunction::linear;
    default:
        return QuartzCore::TimingFunction::easeInOut;
    }
}

} // namespace

void View::animate(double duration, double delay, ViewAnimationOptions options,
    const std::function<void()>& animations, std::function<void(bool finished)> completion)
{
    using QuartzCore::Transaction;
    Transaction::begin();
    Transaction::setDisableActions(duration <= 0);
    Transaction::setAnimationDuration(duration);
    Transaction::setAnimationDelay(delay);
    Transaction::setAnimationTimingFunction(curve(options));
    Transaction::setAnimationRepeats(contains(options, ViewAnimationOptions::repeat),
        contains(options, ViewAnimationOptions::autoreverse));
    if (completion)
        Transaction::setCompletionBlock(std::move(completion));
    if (animations)
        animations();
    Transaction::commit();
}

void View::animate(
    double duration, const std::function<void()>& animations, std::function<void(bool finished)> completion)
{
    animate(duration, 0, ViewAnimationOptions::none, animations, std::move(completion));
}

void View::transition(const std::shared_ptr<View>& /*view*/, double duration, ViewAnimationOptions options,
    const std::function<void()>& animations, std::function<void(bool finished)> completion)
{
    animate(duration, 0, options, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& actions)
{
    QuartzCore::Transaction::begin();
    QuartzCore::Transaction::setDisableActions(true);
    if (actions)
        actions();
    QuartzCore::Transaction::commit();
}

} // namespace UIKit
