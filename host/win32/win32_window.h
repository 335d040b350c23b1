#pragma once

#include "host/common/dpi_scaling.h"

#include <windows.h>

#include <string>

// Base of a top-level window: registers the window class once, creates the window at
// a DPI-scaled position and size, routes every message to HandleMessage, keeps one
// child sized to the client area and follows the app theme in the title bar.
class Win32Window {
public:
    using Point = LogicalPoint;
    using Size = LogicalSize;

    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Origin and size in logical pixels. The window is created hidden; true when it
    // exists and AfterCreate succeeded.
    bool OpenWindow(const std::wstring& title, const Point& origin, const Size& size);
    // True when the window was visible before.
    bool ShowMainWindow();
    void CloseWindow();
    // Posts the quit message when the window is destroyed.
    void SetQuitWhenClosed(bool quitWhenClosed);

    HWND GetHandle() const { return windowHandle_; }
    RECT GetClientArea() const;

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool AfterCreate();
    virtual void BeforeDestroy();

    // Makes the child fill the client area and gives it the keyboard focus.
    void AttachContent(HWND content);

private:
    friend class WindowClassRegistrar;

    static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static Win32Window* ObjectOf(HWND window) noexcept;

    bool quitWhenClosed_ = false;
    HWND windowHandle_ = nullptr;
    HWND childContent_ = nullptr;
};
