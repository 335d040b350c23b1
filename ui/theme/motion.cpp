/*
 * Combines the stored switch with the system's reading into one observable value. init(),
 * toggle(), a new provider and systemChanged() each recompute it through on(), so listeners need
 * not watch both sources.
 */
#include "ui/theme/motion.h"

#include "core/storage/app_storage.h"

namespace {

Obs<bool>& switchValue()
{
    // Read from the store once, on first use, and never deleted, so references handed out stay
    // valid until the process ends.
    static Obs<bool>* value = new Obs<bool>(AppStorage::motion());
    return *value;
}

std::function<bool()>& reduceMotion()
{
    static std::function<bool()> provider;
    return provider;
}

Obs<bool>& allowedValue()
{
    static Obs<bool>* value = new Obs<bool>(true);
    return *value;
}

bool& started()
{
    static bool s = false;
    return s;
}

} // namespace

void Motion::init()
{
    switchValue();
    started() = true;
    systemChanged();
}

bool Motion::isStarted()
{
    return started();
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
    systemChanged();
}

const Obs<bool>& Motion::allowed()
{
    // Recomputed before it is handed out, since the provider's answer may have changed
    // unannounced.
    Obs<bool>& value = allowedValue();
    value.set(on());
    return value;
}

void Motion::systemChanged()
{
    allowedValue().set(on());
}

void Motion::setReduceMotionProvider(std::function<bool()> provider)
{
    reduceMotion() = std::move(provider);
    systemChanged();
}
