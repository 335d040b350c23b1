// The one layout breakpoint: a window at least 992 logical pixels wide is wide.
#pragma once

class QWidget;

class Breakpoints {
public:
    Breakpoints() = delete;

    static constexpr int kWide = 992;

    static bool isWide(int windowWidth) { return windowWidth >= kWide; }
    // Whether the window holding `context` is wide.
    static bool isWide(const QWidget* context);
};
