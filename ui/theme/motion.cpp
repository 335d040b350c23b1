#include "ui/theme/motion.h"

#include "ui/nav/animations.h"
#include "core/storage/app_storage.h"

namespace {

Obs<bool>& switchValue()
{
    static Obs<bool>* value = new Obs<bool>(AppStorage::motion());
    return *value;
}

std::function<bool()>& reduceMotion()
{
    static std::function<bool()> provider;
    return provider;
}

} // namespace

void Motion::init()
{
    switchValue();
    Animations::setEnabledHook(&Motion::on);
}

const Obs<bool>& Motion::enabled()
{
    return switchValue();
}

bool Motion::on()
{
    const auto& reduce = reduceMotion();
    return switchValue().get() && !(reduce && reduce());
}

void Motion::toggle()
{
    Obs<bool>& value = switchValue();
    value.set(!value.get());
    AppStorage::setMotion(value.get());
}

void Motion::setReduceMotionProvider(std::function<bool()> provider)
{
    reduceMotion() = std::move(provider);
}
