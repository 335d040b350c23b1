/*
 * Wraps Qt's event dispatch in a catch-all, so that what a handler throws stops here instead of
 * unwinding through the event loop.
 */
#include "host/engine/qt/guarded_application.h"

#include <exception>
#include <iostream>

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (onError_) {
            // It takes no argument: called inside the catch block, it can rethrow the current
            // exception to inspect it.
            onError_();
        } else {
            try {
                throw;
            } catch (const std::exception& e) {
                std::cerr << "tolvaren: an event handler failed: " << e.what() << std::endl;
            } catch (...) {
                std::cerr << "tolvaren: an event handler failed" << std::endl;
            }
        }
        return false;
    }
}
