#pragma once

#include "host/common/dpi_scaling.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class DesktopSettings;

// One top-level window over Qt, with the operations the Windows host's window base
// offers: created hidden, one child filling the client area, the title bar following
// the desktop's light or dark preference, and the quit asked for when it closes.
class PosixWindow {
public:
    PosixWindow();
    virtual ~PosixWindow();

    PosixWindow(const PosixWindow&) = delete;
    PosixWindow& operator=(const PosixWindow&) = delete;

    // Qt scales logical pixels by the screen itself.
    bool OpenWindow(const QString& title, LogicalPoint origin, LogicalSize size);
    void CloseWindow();
    void SetQuitWhenClosed(bool quitWhenClosed);
    // True when the window was visible before.
    bool ShowMainWindow();
    QWidget* GetHandle() const { return window_; }

protected:
    virtual bool AfterCreate();
    virtual void BeforeDestroy();

    void AttachContent(QWidget* content);
    // The client area in physical pixels.
    QSize ClientSize() const;
    // What the desktop prefers; null before the window is open.
    DesktopSettings* Desktop() const;

private:
    class TopLevel;
    class GoneWatch;
    void OnClosed();
    void ApplyTitleBarTheme();

    bool quitWhenClosed_ = false;
    QPointer<QWidget> window_;
    QPointer<QWidget> childContent_;
    QPointer<DesktopSettings> desktop_;
    std::unique_ptr<GoneWatch> goneWatch_;
};
