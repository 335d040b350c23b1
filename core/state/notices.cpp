/*
 * Passes each notice straight to the installed target or, without one, to the debug log; nothing
 * is kept for a target installed later.
 */
#include "core/state/notices.h"

#include <QtDebug>

namespace {

Notices::Target*& installed()
{
    static Notices::Target* t = nullptr;
    return t;
}

void show(Notices::Kind kind, const QString& text)
{
    if (Notices::Target* t = installed()) {
        t->show(kind, text);
        return;
    }
    // The kind is not logged, and noquote() leaves out quotes and escapes: "Saved" comes out as
    // [NOTICE] Saved.
    qDebug().noquote() << "[NOTICE]" << text;
}

} // namespace

Notices::Target* Notices::install(Target* target)
{
    Target* previous = installed();
    installed() = target;
    return previous;
}

Notices::Target* Notices::target()
{
    return installed();
}

void Notices::error(const QString& text)
{
    show(Kind::Error, text);
}

void Notices::success(const QString& text)
{
    show(Kind::Success, text);
}

void Notices::info(const QString& text)
{
    show(Kind::Info, text);
}

void Notices::clear()
{
    if (Target* t = installed())
        t->clear();
}
