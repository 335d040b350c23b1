/*
 * Frames the dashboard with its greeting, date and actions, and shows one of three views:
 * placeholder, error or body. The controller's loading, data and error all lead to show_, which
 * works out the view afresh from their current values, so the order of their changes matters
 * little. Dismissals go straight to the body's announcements. Size and show events lead to
 * layoutFor_, which decides the add button and the body's arrangement.
 */
#include "features/dashboard/page/dashboard_page.h"

#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/dashboard/page/dashboard_body.h"
#include "features/dashboard/page/dashboard_controller.h"
#include "features/dashboard/page/dashboard_skeleton.h"
#include "features/repairs/repairs.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/breakpoints.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_icons.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// A data text inside a translated line keeps its own direction.
QString isolated(const QString& text)
{
    // U+2068 opens an isolate that takes its direction from its first strong letter, and U+2069
    // closes it. Without them a name in a right-to-left script could reorder the punctuation
    // around it. An empty text gets no invisible marks.
    return text.isEmpty() ? text : QChar(0x2068) + text + QChar(0x2069);
}

} // namespace

DashboardPage::DashboardPage(QWidget* parent)
    : PageScaffold(UiText(), nullptr, parent),
      controller_(Scoped::put<DashboardController>([] { return std::make_unique<DashboardController>(); }))
{
    setObjectName(QStringLiteral("dashboardPage"));
    setCanBack(false);
    setScroll(true);
    // The callbacks hold a guarded pointer because the controller belongs to the scope, not to
    // this page, and may go first.
    QPointer<DashboardController> c(controller_);
    setOnRefresh([c]() -> QCoro::Task<void> {
        if (c)
            co_await c->load();
    });

    refresh_ = new CircleBtn(AppIcons::arrowsClockwise, [c] {
        if (c)
            detached(c->load());
    });
    refresh_->setObjectName(QStringLiteral("dashboardRefresh"));
    refresh_->setSize(CircleBtn::kHeaderSize);
    refresh_->setTooltip(TextKey("common.refresh"));
    add_ = new AppButton(TextKey("dash.add_repair"),
                         [] { detached(AppNav::full(QString::fromLatin1(RepairsRoutes::kAdd))); });
    add_->setObjectName(QStringLiteral("dashboardAdd"));
    add_->setSmall(true);
    add_->setIcon(AppIcons::plusCircle);
    // Hidden until layoutFor_ knows the width and the user's rights.
    add_->hide();
    setActions({refresh_, add_});

    // The body takes its place before it is filled: moving a filled body would style every
    // widget in it again.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setBody(content);
    skeleton_ = new DashboardSkeleton;
    column->addWidget(skeleton_);
    errorBox_ = new QWidget;
    errorBox_->setObjectName(QStringLiteral("dashboardError"));
    errorBox_->setFixedHeight(kErrorHeight);
    errorLayout_ = new QVBoxLayout(errorBox_);
    errorLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(errorBox_);
    body_ = new DashboardBody(controller_);
    column->addWidget(body_);

    frameTexts_();
    onLanguageChange(this, [this] { frameTexts_(); });
    // The subscriptions are kept in subs_ because their callbacks use this page and must end with
    // it.
    subs_.push_back(controller_->loading.listen([this](bool) { show_(); }));
    subs_.push_back(controller_->data.listen([this](const auto&) { show_(); }));
    subs_.push_back(controller_->error.listen([this](const auto&) { show_(); }));
    subs_.push_back(controller_->hidden.listen([this](const auto&) { body_->showAnnouncements(); }));
    // The controller may already hold an answer from an earlier visit, for which no listener would
    // be called, so the first view is drawn by hand.
    show_();
}

DashboardPage::~DashboardPage()
{
    // Dropped before the base class deletes the child widgets, so a late change cannot reach a
    // body that is gone.
    subs_.clear();
}

QString DashboardPage::firstName(const QString& name)
{
    // Cuts at the first white space: "Two Words" gives "Two". A name without any, or an empty one,
    // comes back whole.
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i).isSpace())
            return name.left(i);
    }
    return name;
}

UiText DashboardPage::hello(const QString& name, QTime at)
{
    // The name is shortened before it is isolated, so that the closing mark is not cut off with
    // the rest.
    return TextKey("dash.hello",
                   {{QStringLiteral("greet"), Fmt::greeting(at)}, {QStringLiteral("name"), isolated(firstName(name))}});
}

void DashboardPage::frameTexts_()
{
    const SessionService* session = SessionService::I();
    // Without a session the greeting is made with an empty name.
    const QString name = session ? JsonRead::str(session->user(), "name") : QString();
    // The greeting and the date are set again with the language, and with each answer, so that
    // a page left open follows the time of day.
    setTitle(hello(name));
    setSubtitle(Fmt::date(QDateTime::currentDateTime()));
}

void DashboardPage::show_()
{
    const DashboardController& c = *controller_;
    const bool loading = c.loading.get();
    // Failure takes the whole view only when there is no answer to fall back on. A reload that
    // fails under a held answer leaves the body visible, with no error view.
    const bool failed = !loading && !c.data.get() && c.error.get().has_value();
    skeleton_->setVisible(loading);
    errorBox_->setVisible(failed);
    body_->setVisible(!loading && !failed && c.data.get());
    if (failed) {
        // The former error view is hidden first, since it may outlive the clearing for a moment
        // and would show beside the new one.
        for (int i = 0; i < errorLayout_->count(); ++i) {
            if (QWidget* w = errorLayout_->itemAt(i)->widget())
                w->hide();
        }
        clearLayout(errorLayout_);
        QPointer<DashboardController> ctl(controller_);
        auto* error = new ErrorView(*c.error.get(), [ctl] {
            if (ctl)
                detached(ctl->load());
        });
        errorLayout_->addWidget(error);
    }
    // On a first load the data arrives while loading is still set, so this waits and the body is
    // filled when loading ends. On a reload loading is already false, and the new data fills it
    // directly.
    if (!loading && c.data.get()) {
        frameTexts_();
        body_->showAnswer();
    }
}

void DashboardPage::layoutFor_(bool wide)
{
    wide_ = wide;
    const SessionService* session = SessionService::I();
    // Needs a wide window, a session and the right to add repairs. It is worked out anew on each
    // call, so a changed session is noticed at the next resize or showing.
    add_->setVisible(wide && session && session->can(QStringLiteral("repairs_add")));
    body_->setWide(wide);
}

void DashboardPage::resizeEvent(QResizeEvent* event)
{
    PageScaffold::resizeEvent(event);
    // The width is read after the base class has handled the event.
    layoutFor_(Breakpoints::isWide(this));
}

void DashboardPage::showEvent(QShowEvent* event)
{
    PageScaffold::showEvent(event);
    // A page shown again at the same size may get no resize event, so the width and the rights are
    // read here as well.
    layoutFor_(Breakpoints::isWide(this));
}
