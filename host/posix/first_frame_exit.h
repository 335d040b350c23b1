// For the start-up benchmark only (bench/, `make bench`): with TOLVAREN_QUIT_AFTER_FIRST_FRAME set,
// the application quits as soon as its window has painted its first frame.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

inline void QuitAfterFirstFrameIfAsked(QWidget* window)
{
    if (!window || !qEnvironmentVariableIsSet("TOLVAREN_QUIT_AFTER_FIRST_FRAME"))
        return;
    class Watcher : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Queued, so the paint finishes and the frame is flushed to the screen first.
            if (event->type() == QEvent::Paint)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            return false;
        }
    };
    window->installEventFilter(new Watcher(window));
}
