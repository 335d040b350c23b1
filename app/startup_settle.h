// What start-up leaves to do once it is over: the fonts the first frame did not need, and the
// memory it freed.
#pragma once

#include "ui/nav/route_observer.h"

#include <QObject>

#include <functional>

class Navigator;
class QWidget;

class StartupSettle {
public:
    StartupSettle() = delete;

    // Runs `then` once, right after the first frame of `view`'s window is on screen: on the first
    // pass of the event loop after its first paint, so that the frame is flushed first. When
    // `view` goes first, on the next pass after that.
    static void afterFirstFrame(QWidget* view, std::function<void()> then);

    // Once the first page after the splash has had its entrance on `root`, gives the memory freed
    // during start-up back to the system: the allocator keeps it otherwise, in every thread's arena.
    static void trimOnceLanded(Navigator* root);

    // How long after the landing the memory is given back: the page's entrance has ended.
    static constexpr int kTrimDelayMs = 1000;
};
