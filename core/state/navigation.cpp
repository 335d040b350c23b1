/*
 * Forwards each call to one process-wide target, read afresh every time, so a newly installed
 * target serves from the next call on.
 */
#include "core/state/navigation.h"

namespace {

Navigation::Target*& installed()
{
    static Navigation::Target* t = nullptr;
    return t;
}

} // namespace

// The returned pointer lets a temporary target be undone: with A installed, install(B) gives A,
// and install(A) puts it back. A target must be replaced here before it is deleted, as later calls
// would still go through the pointer.
Navigation::Target* Navigation::install(Target* target)
{
    Target* previous = installed();
    installed() = target;
    return previous;
}

Navigation::Target* Navigation::target()
{
    return installed();
}

void Navigation::replace(const QString& route, const Json& arguments)
{
    if (Target* t = installed())
        t->replace(route, arguments);
}

void Navigation::section(const QString& route, const Json& arguments)
{
    if (Target* t = installed())
        t->section(route, arguments);
}

bool Navigation::canGoBack()
{
    Target* t = installed();
    return t && t->canGoBack();
}

void Navigation::back(std::any result)
{
    if (Target* t = installed())
        t->back(std::move(result));
}

void Navigation::close(std::any result)
{
    if (Target* t = installed())
        t->close(std::move(result));
}

QString Navigation::current()
{
    Target* t = installed();
    return t ? t->current() : QString();
}
