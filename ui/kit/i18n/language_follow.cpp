/*
 * Carries a language switch to the widgets in two steps. The relay turns the signal of the
 * translation into one posted event for each top-level widget, and an event filter on a single
 * widget turns that event into a call of its callback.
 */
#include "ui/kit/i18n/language_follow.h"

#include "core/state/translation.h"

#include <QApplication>
#include <QWidget>

namespace {

class LanguageWatch : public QObject {
public:
    LanguageWatch(QWidget* widget, std::function<void()> reread) : QObject(widget), reread_(std::move(reread))
    {
        // The watch is a child of the widget it filters, so it is deleted with it and nobody has
        // to keep the pointer.
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && isLanguageChange(event) && reread_)
            reread_();
        // The event goes on to the widget, whose own handling runs after the callback.
        return false;
    }

private:
    std::function<void()> reread_;
};

} // namespace

void relayLanguageChanges()
{
    static bool relayed = false;
    if (relayed)
        return;
    relayed = true;
    Translation* translation = &Translation::instance();
    QObject::connect(translation, &Translation::languageChanged, translation, [] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // Posted: the switch may come from a handler of a row that a page replaces on the event.
        for (QWidget* top : QApplication::topLevelWidgets())
            QCoreApplication::postEvent(top, new QEvent(QEvent::LanguageChange));
    });
}

void onLanguageChange(QWidget* widget, std::function<void()> reread)
{
    if (widget)
        new LanguageWatch(widget, std::move(reread));
}
