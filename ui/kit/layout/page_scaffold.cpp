/*
 * Builds a page from a header, a body area and a bottom host stacked in one column, and derives
 * paddings, title font and back button from where the page currently sits. Setters that alter the
 * body's structure call rebuildBody_ and then relayout_, in that order, because the rebuild makes
 * a new host whose margins relayout_ must set. relayout_ is also where place_ is refreshed. As the
 * place depends on the ancestors and the window, it is worked out again on show, on reparenting,
 * on a navigator stack change and when a window resize leads to another place.
 */
#include "ui/kit/layout/page_scaffold.h"

#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/layout/breakpoints.h"
#include "ui/kit/layout/sheet_scope.h"
#include "ui/kit/lists/pull_refresh.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kBackGap = 12;
constexpr int kActionGap = 8;
} // namespace

// Holds the body at most `max` wide, at the start side, full height.
class WidthLimit : public QWidget {
public:
    explicit WidthLimit(QWidget* parent) : QWidget(parent) {}

    void setChild(QWidget* child)
    {
        child_ = child;
        if (child_) {
            // setParent leaves a widget hidden, so the child has to be shown again afterwards.
            child_->setParent(this);
            child_->show();
        }
        updateGeometry();
        place_();
    }
    void setMax(std::optional<int> max)
    {
        max_ = max;
        updateGeometry();
        place_();
    }

    QSize sizeHint() const override { return child_ ? bound_(child_->sizeHint()) : QSize(0, 0); }
    QSize minimumSizeHint() const override { return child_ ? bound_(child_->minimumSizeHint()) : QSize(0, 0); }
    bool hasHeightForWidth() const override { return child_ && child_->hasHeightForWidth(); }
    // Measures at the width the child will really get: with a maximum of 640, a width of 900 asks
    // for the height at 640.
    int heightForWidth(int w) const override { return child_ ? child_->heightForWidth(childWidth_(w)) : 0; }

protected:
    void resizeEvent(QResizeEvent*) override { place_(); }
    bool event(QEvent* e) override
    {
        // A direction change matters too, because the start side moves to the other edge.
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::LayoutDirectionChange) {
            updateGeometry();
            place_();
        }
        return QWidget::event(e);
    }

private:
    int childWidth_(int w) const { return max_ ? std::min(w, *max_) : w; }
    QSize bound_(QSize s) const
    {
        if (max_)
            s.setWidth(std::min(s.width(), *max_));
        return s;
    }
    void place_()
    {
        if (!child_)
            return;
        const int w = childWidth_(width());
        // Right to left the start is the right edge: a width of 900 with a child of 640 gives x
        // 260.
        const int x = layoutDirection() == Qt::RightToLeft ? width() - w : 0;
        child_->setGeometry(x, 0, w, height());
    }

    // The page deletes a replaced body directly, while this holder still exists; the pointer then
    // reads null and place_ does nothing.
    QPointer<QWidget> child_;
    std::optional<int> max_;
};

PageScaffold::PageScaffold(const UiText& title, QWidget* body, QWidget* parent) : QWidget(parent)
{
    outer_ = new QHBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    column_ = new QWidget(this);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer_->addWidget(column_, 1);
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(0);

    header_ = new QWidget(column_);
    headerLayout_ = new QHBoxLayout(header_);
    headerLayout_->setSpacing(0);
    back_ = new CircleBtn(AppIcons::arrowLeft, {}, header_);
    back_->setObjectName(QStringLiteral("pageBack"));
    back_->setSize(kBackSize);
    // The navigator is looked up at the tap, not stored, since the page can be moved under another
    // one after construction.
    back_->setOnTap([this] {
        if (Navigator* nav = navigator_())
            nav->maybePop();
    });
    headerLayout_->addWidget(back_, 0, Qt::AlignVCenter);
    // A widget rather than layout spacing, so that the gap can be hidden together with the button.
    backGap_ = new QWidget(header_);
    backGap_->setFixedWidth(kBackGap);
    headerLayout_->addWidget(backGap_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->setContentsMargins(0, 0, 0, 0);
    title_ = new TextLine(title, QFont(), AppColors::ink, header_);
    subtitle_ = new TextLine(QString(), AppTextStyles::font(TextRole::bodySmall), AppColors::muted, header_);
    subtitle_->hide();
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    headerLayout_->addLayout(titles, 1);
    actionsLayout_ = new QHBoxLayout;
    actionsLayout_->setContentsMargins(0, 0, 0, 0);
    actionsLayout_->setSpacing(0);
    headerLayout_->addLayout(actionsLayout_);
    columnLayout_->addWidget(header_);

    bottomHost_ = new QWidget(column_);
    auto* bottomLayout = new QVBoxLayout(bottomHost_);
    bottomLayout->setSpacing(0);
    bottomHost_->hide();

    body_ = body;
    // Runs while the header is the column's only entry, so inserting at index 1 appends the body;
    // the bottom host added next comes after it.
    rebuildBody_();
    columnLayout_->addWidget(bottomHost_);
    relayout_();
}

PageScaffold::~PageScaffold() = default;

void PageScaffold::setTitle(const UiText& title)
{
    title_->setText(title);
}

void PageScaffold::setSubtitle(const UiText& subtitle)
{
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void PageScaffold::setBody(QWidget* body)
{
    // Without this check, setting the same body again would delete the widget that is to be kept.
    if (body_ == body)
        return;
    delete body_;
    body_ = body;
    rebuildBody_();
    relayout_();
}

void PageScaffold::setActions(const QList<QWidget*>& actions)
{
    // Empties the layout first. Taking an item out does not delete its widget, so actions present
    // in the new list survive and are added again in their new order. The others go through
    // deleteLater, so a button whose own handler calls this is not destroyed in mid-call.
    while (QLayoutItem* item = actionsLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            bool kept = actions.contains(w);
            if (!kept)
                w->deleteLater();
        }
        delete item;
    }
    actions_.clear();
    for (QWidget* a : actions) {
        // The gap comes before each action, so the first one also keeps its distance from the
        // titles.
        actionsLayout_->addSpacing(kActionGap);
        a->setParent(header_);
        actionsLayout_->addWidget(a, 0, Qt::AlignVCenter);
        a->show();
        actions_ << a;
    }
}

void PageScaffold::setCanBack(std::optional<bool> canBack)
{
    canBack_ = canBack;
    relayout_();
}

void PageScaffold::setOnRefresh(std::function<QCoro::Task<void>()> onRefresh)
{
    onRefresh_ = std::move(onRefresh);
    // The pull-to-refresh is created with the callback during the rebuild, so a new callback needs
    // a new body area.
    rebuildBody_();
    relayout_();
}

void PageScaffold::setScroll(bool scroll)
{
    if (scroll_ == scroll)
        return;
    scroll_ = scroll;
    rebuildBody_();
    relayout_();
}

void PageScaffold::setMaxWidth(std::optional<int> maxWidth)
{
    maxWidth_ = maxWidth;
    // The limit can change in place, without a rebuild; maxWidth_ keeps the value for the holder
    // that the next rebuild makes.
    if (limit_)
        limit_->setMax(maxWidth);
}

void PageScaffold::setBottom(QWidget* bottom)
{
    if (bottom_ == bottom)
        return;
    delete bottom_;
    bottom_ = bottom;
    if (bottom_)
        bottomHost_->layout()->addWidget(bottom_);
    // A hidden host takes no room, so its lift margin does not push the body up when there is no
    // bar.
    bottomHost_->setVisible(bottom_ != nullptr);
    relayout_();
}

// Replaces everything around the body while keeping the body itself: a padded host holding the
// width limit, and with scroll on a scroll area around that host.
void PageScaffold::rebuildBody_()
{
    // The body moves into the new holder before the old one goes.
    if (body_)
        body_->setParent(nullptr);
    // The host and the width limit live inside the area and go with it. The scroll area and
    // pull-to-refresh pointers are cleared because the code below sets them only when they are
    // wanted.
    delete bodyArea_;
    bodyArea_ = nullptr;
    scrollArea_ = nullptr;
    pull_ = nullptr;

    bodyHost_ = new QWidget;
    auto* padLayout = new QVBoxLayout(bodyHost_);
    padLayout->setSpacing(0);
    limit_ = new WidthLimit(bodyHost_);
    limit_->setMax(maxWidth_);
    limit_->setChild(body_);
    padLayout->addWidget(limit_, 1);

    if (scroll_) {
        scrollArea_ = new QScrollArea(column_);
        scrollArea_->setFrameShape(QFrame::NoFrame);
        scrollArea_->setWidgetResizable(true);
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea_->setAutoFillBackground(false);
        scrollArea_->viewport()->setAutoFillBackground(false);
        scrollArea_->setWidget(bodyHost_);
        // setWidget fills the content's background; the page's own background shows instead.
        bodyHost_->setAutoFillBackground(false);
        if (onRefresh_)
            pull_ = new PullRefresh(scrollArea_, onRefresh_);
        bodyArea_ = scrollArea_;
    } else {
        bodyHost_->setParent(column_);
        bodyArea_ = bodyHost_;
    }
    // Index 1 keeps the area between header and bottom host, and the stretch gives it the height
    // those two leave over.
    columnLayout_->insertWidget(1, bodyArea_, 1);
    bodyArea_->show();
}

Navigator* PageScaffold::navigator_() const
{
    return Navigator::of(this);
}

// Being in the shell is decided before the width, so a stand-alone page in a wide window is not
// WideShell and gets the narrow paddings and title font.
PageScaffold::Place PageScaffold::resolvePlace_() const
{
    if (!SheetScope::of(this))
        return Place::StandAlone;
    return Breakpoints::isWide(this) ? Place::WideShell : Place::PhoneShell;
}

bool PageScaffold::backShown() const
{
    // An explicit choice wins, false included; only without one does the navigator decide, and a
    // page with no navigator shows no button.
    if (canBack_)
        return *canBack_;
    const Navigator* nav = navigator_();
    return nav && nav->canPop();
}

QMargins PageScaffold::headerPadding() const
{
    return isWide() ? QMargins(28, 26, 28, 14) : QMargins(18, 8, 18, 14);
}

QMargins PageScaffold::bodyPadding() const
{
    const int side = isWide() ? 28 : 16;
    // On the phone shell the body ends 110 above the edge, 24 more than the lift of the floating
    // bar, so the last content can be scrolled clear of it.
    return QMargins(side, 0, side, place_ == Place::PhoneShell ? 110 : 28);
}

QMargins PageScaffold::bottomPadding() const
{
    // The window has no bottom inset on the desktop: the lift is the bar's height alone.
    return place_ == Place::PhoneShell ? QMargins(0, 0, 0, kBottomBarLift) : QMargins();
}

void PageScaffold::relayout_()
{
    // Must come first: the paddings, the font, the centring and the background all read place_.
    place_ = resolvePlace_();
    headerLayout_->setContentsMargins(headerPadding());
    title_->setFont(AppTextStyles::font(isWide() ? TextRole::headlineSmall : TextRole::titleLarge, QFont::Bold));
    const bool back = backShown();
    back_->setVisible(back);
    backGap_->setVisible(back);
    if (bodyHost_ && bodyHost_->layout())
        bodyHost_->layout()->setContentsMargins(bodyPadding());
    bottomHost_->layout()->setContentsMargins(bottomPadding());
    centre_();
    update();
}

// At a width of 1200 each side gets (1200 - 980) / 2 = 110; at 900 the result would be negative
// and becomes 0. In the shell the column takes the full width.
void PageScaffold::centre_()
{
    // Stand-alone pages keep their column centred and at most 980 wide.
    const int side = place_ == Place::StandAlone ? std::max(0, (width() - kStandAloneMaxWidth) / 2) : 0;
    outer_->setContentsMargins(side, 0, side, 0);
}

void PageScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the side margins depend on the page's own width; a change of place is noticed through
    // the window's event filter.
    centre_();
}

// Moves the event filter and the stackChanged connection to the current window and navigator.
// Comparing with the remembered ones makes repeated calls harmless: without it each show would add
// another connection. A watched object that was destroyed reads as null and needs no detaching.
void PageScaffold::watch_()
{
    QWidget* win = window();
    if (win != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = win;
        // A page that is itself the window gets its resizes through resizeEvent.
        if (win && win != this)
            win->installEventFilter(this);
    }
    Navigator* nav = navigator_();
    if (nav != watchedNavigator_) {
        if (watchedNavigator_)
            disconnect(watchedNavigator_, nullptr, this, nullptr);
        watchedNavigator_ = nav;
        if (nav)
            connect(nav, &Navigator::stackChanged, this, &PageScaffold::relayout_);
    }
}

void PageScaffold::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watch_();
    relayout_();
}

void PageScaffold::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This event reaches only the widget that was moved itself; when an ancestor moves, the next
    // show event does the same work.
    if (event->type() == QEvent::ParentChange) {
        watch_();
        relayout_();
    }
}

bool PageScaffold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        const Place next = resolvePlace_();
        // Resizes that stay within one place skip the relayout. The event is only observed here,
        // and the window still receives it.
        if (next != place_)
            relayout_();
    }
    return QWidget::eventFilter(watched, event);
}

void PageScaffold::paintEvent(QPaintEvent*)
{
    // Inside the shell the shell's own background shows through.
    if (place_ == Place::StandAlone)
        QPainter(this).fillRect(rect(), AppColors::page.color());
}
