// The start-up: the process-wide services in their fixed order, then the root view. An error in
// any step ends the start there; it is logged and the window shows it instead of staying blank.
#pragma once

#include <QList>
#include <QString>

#include <functional>

struct DesktopPreferences;
class QWidget;

class AppStart {
public:
    AppStart() = delete;

    struct Step {
        QString name;
        std::function<void()> run;
    };

    // The steps, in order; the last builds the root view into `view`.
    static QList<Step> steps(QWidget* view);

    // Runs `steps` in order. On an error the rest are skipped, the error is logged and `view`
    // holds the error view with the reason. True when every step ran.
    static bool run(QWidget* view, const QList<Step>& steps);
    static bool run(QWidget* view) { return run(view, steps(view)); }

    // Takes the desktop's preferences as the host reads them for the system's dark appearance
    // (a flip of it in "auto" restarts the interface), for its wish for fewer animations and for
    // the text scaling (a change of the clamped scaling builds the interface again).
    // Called before the steps run; the preferences must outlive the run.
    static void followDesktop(DesktopPreferences* desktop);

    // The end of the run, once the root view is gone: the services and the controllers close
    // (in the reverse order of their start) while the host's plugins they use still stand.
    static void shutdown();

    // Where a restart lands: every root route replaced by "/splash".
    static void restartAtSplash();
    // Where a sign-out lands: "/login" with every other route removed, unless it shows already.
    static void landAtLogin();
};
