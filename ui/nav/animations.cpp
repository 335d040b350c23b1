#include "ui/nav/animations.h"

namespace {
std::function<bool()>& hook()
{
    static std::function<bool()> h;
    return h;
}
}

bool Animations::enabled()
{
    const auto& h = hook();
    return !h || h();
}

void Animations::setEnabledHook(std::function<bool()> hook_)
{
    hook() = std::move(hook_);
}
