/*
 * Keeps one content navigator for the life of the page and moves it between a wide and a phone
 * frame as the width changes. The constructor wraps the navigator in a SheetScope once;
 * chooseFrame_ then hands that wrapper to the frame that fits, after the old frame has released
 * it. Resizes of the page or its window, showing and a new language lead to chooseFrame_, while
 * profile changes go to syncActing_, which adds or drops the bar in the first slot of the same
 * column layout.
 */
#include "features/shell/shell_page.h"

#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "features/shell/acting_bar.h"
#include "features/shell/nav_items.h"
#include "features/shell/section_observer.h"
#include "features/shell/shell_controller.h"
#include "features/shell/shell_frames.h"
#include "ui/kit/layout/aurora_background.h"
#include "ui/kit/layout/breakpoints.h"
#include "ui/kit/layout/sheet_scope.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/back_interceptor.h"
#include "ui/nav/navigator.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>

ShellPage::ShellPage(RouteFactory sections, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shellPage"));
    registerNavLookup();
    controller_ = Scoped::put<ShellController>([] { return std::make_unique<ShellController>(); });
    observer_ = std::make_unique<SectionObserver>(controller_);

    content_ = new Navigator(std::move(sections), this);
    content_->setObjectName(QStringLiteral("shellContent"));
    content_->registerId(AppNav::kShellNavigatorId);
    content_->addObserver(observer_.get());
    // The observer is attached before the start, so it is in place for the first section too.
    content_->start(controller_->section.get());
    // Pages below the marker lay themselves out for the shell.
    scope_ = new SheetScope(content_, this);

    // The layout has to exist before syncActing_ and chooseFrame_ run below, since both fetch it
    // through layout().
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    BackInterceptor::install(this, [this] { return back_(); });
    if (SessionService* s = SessionService::I())
        profileSub_ = std::make_unique<Subscription>(s->profile.listen([this](const Json&) { syncActing_(); }));
    syncActing_();
    chooseFrame_();
    // The frames read their texts when built; a new language builds them again around the same
    // content navigator, so the open pages stay.
    connect(&Translation::instance(), &Translation::languageChanged, this, [this] {
        // syncActing_ builds a bar only while acting_ is null, and deleteLater would clear the
        // pointer too late for that, hence the reset by hand.
        if (acting_) {
            acting_->deleteLater();
            acting_ = nullptr;
            syncActing_();
        }
        chooseFrame_(true);
    });
}

ShellPage::~ShellPage()
{
    // The observer is a member and is destroyed before the child widgets are, so the navigator has
    // to let go of it here.
    if (content_)
        content_->removeObserver(observer_.get());
}

ShellController* ShellPage::controller() const
{
    return controller_;
}

ShellFrame* ShellPage::frame() const
{
    return frame_;
}

ActingBar* ShellPage::actingBar() const
{
    return acting_;
}

bool ShellPage::back_()
{
    if (controller_ && controller_->handleBack())
        return true;
    // The dashboard with nothing above it: the application is left; "/app" itself never pops.
    if (QWidget* w = window(); w && w != this)
        w->close();
    return true;
}

void ShellPage::syncActing_()
{
    SessionService* s = SessionService::I();
    const bool acting = s && s->isActing();
    auto* col = static_cast<QVBoxLayout*>(layout());
    if (acting && !acting_) {
        acting_ = new ActingBar;
        col->insertWidget(0, acting_);
    } else if (!acting && acting_) {
        acting_->deleteLater();
        acting_ = nullptr;
    }
}

void ShellPage::chooseFrame_(bool rebuild)
{
    const bool wide = Breakpoints::isWide(window() == this ? width() : window()->width());
    if (frame_ && frame_->isWide() == wide && !rebuild)
        return;
    auto* col = static_cast<QVBoxLayout*>(layout());
    // A frame built again at the same width keeps the place its sidebar was scrolled to.
    std::optional<int> sidebarScroll;
    if (auto* old = qobject_cast<WideFrame*>(frame_.data()); old && wide)
        sidebarScroll = old->sidebarScroll();
    if (frame_) {
        // Releasing comes before deleting, or the content would be destroyed along with the frame.
        // The widget deleted is the frame's parent, the background wrapped around it, which takes
        // the frame with it.
        frame_->release(this);
        QWidget* old = frame_->parentWidget();
        old->hide();
        old->deleteLater();
        frame_ = nullptr;
    }
    ShellFrame* frame = wide ? static_cast<ShellFrame*>(new WideFrame(controller_, scope_))
                             : static_cast<ShellFrame*>(new PhoneFrame(controller_, scope_));
    frame_ = frame;
    col->addWidget(new AuroraBackground(frame), 1);
    if (sidebarScroll)
        static_cast<WideFrame*>(frame)->keepSidebarScroll(*sidebarScroll);
}

void ShellPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    chooseFrame_();
}

void ShellPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page can sit in another window than when it was last shown, so the filter moves along. A
    // page that is its own window needs none: resizeEvent covers it.
    if (QWidget* w = window(); w != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        if (w && w != this)
            w->installEventFilter(this);
    }
    chooseFrame_();
}

bool ShellPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        chooseFrame_();
    return QWidget::eventFilter(watched, event);
}
