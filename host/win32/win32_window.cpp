/*
 * Ties a native window to a C++ object and drives that object from the window's messages.
 * OpenWindow passes the object's pointer to CreateWindowExW; StaticWindowProc stores it in the
 * window on WM_NCCREATE and from then on forwards messages to the virtual HandleMessage. Closing
 * can start from either side, from CloseWindow or from WM_DESTROY, and both meet in CloseWindow,
 * so BeforeDestroy can run several times and overrides must tolerate that. A count of living
 * objects, shared by all windows, decides when the window class is unregistered.
 */
#include "host/win32/win32_window.h"

#include "host/engine/engine_api.h"
#include "host/win32/resources/resource.h"
#include "host/win32/title_bar_theme.h"

namespace {

constexpr const wchar_t kWindowClassName[] = L"TOLVAREN_MAIN_WINDOW";

// Living window objects; the class is unregistered when none is left.
int activeWindowCount = 0;

using EnableNonClientDpiScalingFn = BOOL(WINAPI*)(HWND);

// Lets Windows scale the title bar and frame with the monitor's DPI where it can.
void EnableNonClientDpiScalingIfAvailable(HWND window)
{
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    // The detour through void(*)() tells the compiler the signature is known.
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    // The lookup gives null on a Windows version without this function, and the window then keeps
    // its default frame scaling.
    if (enable)
        enable(window);
    // Balances the LoadLibraryA above, which raised the module's reference count.
    FreeLibrary(user32);
}

} // namespace

// Registers the window class on first use and remembers that it did.
class WindowClassRegistrar {
public:
    static WindowClassRegistrar& Instance()
    {
        static WindowClassRegistrar registrar;
        return registrar;
    }

    const wchar_t* WindowClass()
    {
        if (!registered_) {
            WNDCLASSW windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = Win32Window::StaticWindowProc;
            windowClass.cbClsExtra = 0;
            windowClass.cbWndExtra = 0;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
            windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
            // With no brush the system does not erase the client area before painting; the child
            // that fills it supplies the pixels.
            windowClass.hbrBackground = nullptr;
            windowClass.lpszMenuName = nullptr;
            windowClass.lpszClassName = kWindowClassName;
            // A failed registration is tried again next time: CreateWindowExW reports it.
            registered_ = RegisterClassW(&windowClass) != 0;
        }
        return kWindowClassName;
    }

    void UnregisterWindowClass()
    {
        UnregisterClassW(kWindowClassName, nullptr);
        // Clearing the flag makes the next WindowClass call register again, so a window can be
        // opened after the last one has gone.
        registered_ = false;
    }

private:
    bool registered_ = false;
};

Win32Window::Win32Window()
{
    ++activeWindowCount;
}

Win32Window::~Win32Window()
{
    // The count drops before the close, so that the last object's CloseWindow sees zero and
    // unregisters the class.
    --activeWindowCount;
    CloseWindow();
}

bool Win32Window::OpenWindow(const std::wstring& title, const Point& origin, const Size& size)
{
    // An object holds one window at a time, so reopening destroys the previous one first.
    // BeforeDestroy therefore also runs before the first window exists.
    CloseWindow();

    const wchar_t* windowClass = WindowClassRegistrar::Instance().WindowClass();

    const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    // The monitor has to be known before the size, because its DPI scales the bounds. The origin
    // picks it unscaled: {10, 10} selects the monitor at or nearest to that point.
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const PhysicalBounds bounds = ScaleToDpi(origin, size, TvGetDpiForMonitor(monitor));

    // The style lacks WS_VISIBLE, so the window stays hidden until ShowMainWindow. Messages
    // already reach HandleMessage during this call, before AfterCreate has run.
    HWND window = CreateWindowExW(0, windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, bounds.x, bounds.y, bounds.width,
                                  bounds.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;

    ApplyTitleBarTheme(window);
    return AfterCreate();
}

bool Win32Window::ShowMainWindow()
{
    return ShowWindow(windowHandle_, SW_SHOWNORMAL) != 0;
}

void Win32Window::CloseWindow()
{
    // Runs while the window still exists, so that an override can release what depends on it.
    BeforeDestroy();
    if (windowHandle_) {
        // Sends WM_DESTROY before returning, which enters CloseWindow a second time; that inner
        // call finds a null handle and does not destroy again.
        DestroyWindow(windowHandle_);
        windowHandle_ = nullptr;
    }
    if (activeWindowCount == 0)
        WindowClassRegistrar::Instance().UnregisterWindowClass();
}

void Win32Window::SetQuitWhenClosed(bool quitWhenClosed)
{
    quitWhenClosed_ = quitWhenClosed;
}

RECT Win32Window::GetClientArea() const
{
    RECT frame{};
    GetClientRect(windowHandle_, &frame);
    return frame;
}

bool Win32Window::AfterCreate()
{
    return true;
}

void Win32Window::BeforeDestroy() {}

void Win32Window::AttachContent(HWND content)
{
    childContent_ = content;
    // The content becomes a child before it is placed, since MoveWindow reads a child's position
    // relative to its parent's client area.
    SetParent(content, windowHandle_);
    const RECT frame = GetClientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(childContent_);
}

LRESULT CALLBACK Win32Window::StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Messages that arrive before this one find no stored object and get the default handling.
    // This one gets it as well, because creation goes on only if the result is true.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        EnableNonClientDpiScalingIfAvailable(window);
        // Set here rather than from CreateWindowExW's result, so that handlers running during
        // creation already have the handle.
        static_cast<Win32Window*>(create->lpCreateParams)->windowHandle_ = window;
    } else if (Win32Window* that = ObjectOf(window)) {
        return that->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

Win32Window* Win32Window::ObjectOf(HWND window) noexcept
{
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // Forgotten first, so that CloseWindow does its cleanup without destroying a window that
        // is already going.
        windowHandle_ = nullptr;
        CloseWindow();
        if (quitWhenClosed_)
            PostQuitMessage(0);
        return 0;

    case WM_DPICHANGED: {
        // Windows proposes a rectangle for the new DPI, given as edges: left 100 and right 1300
        // make a width of 1200. The resize in turn brings WM_SIZE, which refits the child.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

    case WM_SIZE:
        // WM_SIZE also arrives during creation, before any content is attached.
        if (childContent_) {
            const RECT frame = GetClientArea();
            MoveWindow(childContent_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        }
        return 0;

    case WM_ACTIVATE:
        // Activation gives the focus to the top-level window, so it is passed on for keystrokes to
        // reach the content.
        if (childContent_)
            SetFocus(childContent_);
        return 0;

    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(windowHandle_);
        return 0;
    }
    // The message's own window: after WM_DESTROY the handle is forgotten, yet the
    // window still receives WM_NCDESTROY and needs its default handling.
    return DefWindowProcW(window, message, wparam, lparam);
}
