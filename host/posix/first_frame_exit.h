// For the start-up benchmark only (bench/, `make bench`): with TOLVAREN_QUIT_AFTER_FIRST_FRAME set,
// the application quits as soon as its window has painted its first frame, and says so on stdout:
// the benchmark times only starts that got that far and then exited cleanly.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

inline void QuitAfterFirstFrameIfAsked(QWidget* window)
{
    if (!window || !qEnvironmentVariableIsSet("TOLVAREN_QUIT_AFTER_FIRST_FRAME"))
        return;
    class Watcher : public QObject {
    public:
        explicit Watcher(QWidget* window) : QObject(window), window_(window) {}

    protected:
        // The first paint of any widget of the window: the window itself may be covered whole by
        // its content and never be painted. Queued, so that the whole frame is painted and flushed
        // to the screen first.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->window() == window_) {
                QCoreApplication::instance()->removeEventFilter(this);
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        std::fputs("first-frame\n", stdout);
                        std::fflush(stdout);
                        QCoreApplication::quit();
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }

    private:
        QWidget* window_;
    };
    QCoreApplication::instance()->installEventFilter(new Watcher(window));
}
