// The QApplication of the process: only its owner can wrap event dispatch, so whoever makes the
// application makes this one. What an event handler throws goes to the application library's
// logger and the event counts as handled, instead of the exception ending the process.
#pragma once

#include "core/platform/app_entry.h"

#include <QApplication>

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    // The application library's logger; until it is set an escaping error is only written to
    // standard error.
    void setErrorHandler(TolvarenAppDispatchError handler) { onError_ = handler; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    TolvarenAppDispatchError onError_ = nullptr;
};
