// For the start-up benchmark only (bench/, `make bench`): with TOLVAREN_QUIT_AFTER_FIRST_FRAME set,
// the application quits as soon as its window has painted its first frame, and says so on stdout
// ("first-frame"): the benchmark times only starts that got that far and then exited cleanly. Set
// to "shell", it waits instead for the first frame of the signed-in shell ("shell-frame").
#pragma once

#include <QByteArray>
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
        Watcher(QWidget* window, bool shell) : QObject(window), window_(window), shell_(shell) {}

    protected:
        // The first paint of any widget of the window (the window itself may be covered whole by
        // its content and never be painted), or of the shell page. Queued, so that the whole frame
        // is painted and flushed to the screen first.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Paint || !watched->isWidgetType()
                || static_cast<QWidget*>(watched)->window() != window_ || (shell_ && !watched->inherits("ShellPage")))
                return false;
            QCoreApplication::instance()->removeEventFilter(this);
            const char* mark = shell_ ? "shell-frame\n" : "first-frame\n";
            QMetaObject::invokeMethod(
                qApp,
                [mark] {
                    std::fputs(mark, stdout);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
            return false;
        }

    private:
        QWidget* window_;
        bool shell_;
    };
    const bool shell = qgetenv("TOLVAREN_QUIT_AFTER_FIRST_FRAME") == "shell";
    QCoreApplication::instance()->installEventFilter(new Watcher(window, shell));
}
