/*
 * Decides whether navigation may animate: hook() keeps one function for the whole program, asked
 * first on each call, so setting an empty one brings the motion switch back.
 */
#include "ui/nav/animations.h"

#include "ui/theme/motion.h"

namespace {
std::function<bool()>& hook()
{
    static std::function<bool()> h;
    return h;
}
} // namespace

bool Animations::enabled()
{
    if (const auto& h = hook())
        return h();
    return !Motion::isStarted() || Motion::on();
}

void Animations::setEnabledHook(std::function<bool()> hook_)
{
    hook() = std::move(hook_);
}
