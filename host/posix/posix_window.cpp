/*
 * Runs the life of one top-level window: OpenWindow() builds it hidden and themes it,
 * ShowMainWindow() shows it and CloseWindow() tears it down. Subclasses add their part in
 * AfterCreate() and BeforeDestroy(). A user's close and a destruction from outside both reach
 * OnClosed() through a zero timer, and it may then quit the application. TopLevel and GoneWatch
 * point back to their owner, so CloseWindow() cuts both ties before it deletes the widget.
 */
#include "host/posix/posix_window.h"

#include "host/posix/desktop_settings.h"
#include "host/posix/title_bar_theme.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <xcb/xcb.h>

// Passes close and theme events to its owner. forget() clears the pointer ahead of deletion, so
// each use tests it first.
class PosixWindow::TopLevel : public QWidget {
public:
    explicit TopLevel(PosixWindow* owner) : owner_(owner) {}

    void forget() { owner_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        // The window goes away after the close event has been handled, not inside it.
        QTimer::singleShot(0, qApp, [self = QPointer<TopLevel>(this)] {
            // self is null when the widget was deleted before the timer ran; there is then nothing
            // left to close.
            if (self && self->owner_)
                self->owner_->OnClosed();
        });
    }

    void changeEvent(QEvent* event) override
    {
        if (owner_ && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
            owner_->ApplyTitleBarTheme();
        QWidget::changeEvent(event);
    }

private:
    PosixWindow* owner_;
};

// Another X client may destroy the window outright (xdotool windowclose, a crashed window
// manager): no close event comes, and the process would run on without a window. The end is
// then the same as after a close.
class PosixWindow::GoneWatch : public QAbstractNativeEventFilter {
public:
    explicit GoneWatch(PosixWindow* owner) : owner_(owner) { qApp->installNativeEventFilter(this); }
    ~GoneWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // The casts below hold for xcb events only, so messages of another type are passed over.
        if (type != "xcb_generic_event_t" || !owner_->window_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, and the mask removes it: 0x91 becomes
        // 0x11, which is 17, the destroy notification.
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        // internalWinId() gives the present id without creating a native window, which winId()
        // might do.
        if (destroyed->window != owner_->window_->internalWinId())
            return false;
        // Deferred because OnClosed() deletes this filter while Qt is still inside it. A live
        // window also proves a live owner, since the owner's destructor deletes the window.
        QTimer::singleShot(0, qApp, [owner = owner_, window = QPointer<QWidget>(owner_->window_)] {
            if (window)
                owner->OnClosed();
        });
        // False lets Qt handle the event as well.
        return false;
    }

private:
    PosixWindow* owner_;
};

PosixWindow::PosixWindow() = default;

PosixWindow::~PosixWindow()
{
    CloseWindow();
}

bool PosixWindow::OpenWindow(const QString& title, LogicalPoint origin, LogicalSize size)
{
    // A second call replaces the earlier window instead of adding one.
    CloseWindow();
    auto* window = new TopLevel(this);
    window_ = window;
    window->setWindowTitle(title);
    window->move(static_cast<int>(origin.x), static_cast<int>(origin.y));
    window->resize(static_cast<int>(size.width), static_cast<int>(size.height));
    // The native window exists from here on, still unmapped, so that the title bar
    // can be themed before it is first shown.
    window->winId();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        goneWatch_ = std::make_unique<GoneWatch>(this);

    // A child of the window, so it is deleted along with it; the window as context ends the
    // connection too.
    desktop_ = new DesktopSettings(window);
    QObject::connect(desktop_, &DesktopSettings::changed, window, [this] { ApplyTitleBarTheme(); });
    ApplyTitleBarTheme();
    // On false the window remains, hidden, until the next CloseWindow() or the destructor removes
    // it.
    return AfterCreate();
}

void PosixWindow::CloseWindow()
{
    // The watch goes first, so that the deletion below is not taken for a destruction from
    // outside. BeforeDestroy() then runs while the widget and its content still exist.
    goneWatch_.reset();
    BeforeDestroy();
    if (QWidget* window = window_) {
        // Cleared before the delete, so that code reached from the widget's destructor finds no
        // window to work on.
        window_ = nullptr;
        static_cast<TopLevel*>(window)->forget();
        delete window;
    }
}

void PosixWindow::SetQuitWhenClosed(bool quitWhenClosed)
{
    quitWhenClosed_ = quitWhenClosed;
}

bool PosixWindow::ShowMainWindow()
{
    if (!window_)
        return false;
    // The result tells whether the window was visible before the call, not whether showing it
    // worked.
    const bool wasVisible = window_->isVisible();
    window_->showNormal();
    return wasVisible;
}

bool PosixWindow::AfterCreate()
{
    return true;
}

void PosixWindow::BeforeDestroy() {}

void PosixWindow::AttachContent(QWidget* content)
{
    if (!window_ || !content)
        return;
    childContent_ = content;
    content->setParent(window_);
    // The layout is made once, so further content is added below the earlier one and does not
    // replace it.
    if (!window_->layout()) {
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    window_->layout()->addWidget(content);
    content->show();
    content->setFocus();
}

DesktopSettings* PosixWindow::Desktop() const
{
    return desktop_;
}

QSize PosixWindow::ClientSize() const
{
    if (!window_)
        return {};
    // Qt measures in device-independent units; the ratio turns them into pixels, so 1280 by 720 at
    // 1.5 gives 1920 by 1080.
    return window_->contentsRect().size() * window_->devicePixelRatioF();
}

void PosixWindow::OnClosed()
{
    // The teardown is finished before quit() is called, so BeforeDestroy() still runs under a live
    // application.
    CloseWindow();
    if (quitWhenClosed_)
        QCoreApplication::quit();
}

void PosixWindow::ApplyTitleBarTheme()
{
    // The leading colons pick the free function, which this method of the same name would
    // otherwise hide.
    if (window_ && desktop_)
        ::ApplyTitleBarTheme(window_, desktop_->prefersDark());
}
