/*
 * Holds the process's one engine in a function-local static, null until install() swaps one in.
 */
#include "Platform/UIKit/Layout/LayoutEngine.h"

#include <utility>

namespace UIKit {

namespace {
std::shared_ptr<LayoutEngine>& installedEngine()
{
    static std::shared_ptr<LayoutEngine> engine;
    return engine;
}
} // namespace

const std::shared_ptr<LayoutEngine>& LayoutEngine::installed() noexcept
{
    return installedEngine();
}

std::shared_ptr<LayoutEngine> LayoutEngine::install(std::shared_ptr<LayoutEngine> engine)
{
    // The previous engine goes to the caller, not destroyed here.
    return std::exchange(installedEngine(), std::move(engine));
}

} // namespace UIKit
