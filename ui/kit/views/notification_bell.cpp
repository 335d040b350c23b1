/*
 * Shows a round bell button and, over its corner, a count badge that is a widget of its own. A new
 * count comes in through follow_ to setCount_, which sets the icon and the text, places the badge
 * and starts its pop; the badge reads the scale back from the bell when it paints. The badge
 * starts as a child of the bell and moves to the bell's parent once the bell is shown or given a
 * parent. From then on the bell must move, show, hide and delete it by hand.
 */
#include "ui/kit/views/notification_bell.h"

#include "core/push/push_service.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kBadgePadH = 5;
constexpr qreal kBadgeBorder = 2;

QFont badgeFont()
{
    return AppTextStyles::font(TextRole::badge);
}

// Paints the pill at the bell's current scale. It may live in the bell's parent, so it holds the
// bell by a guarded pointer and paints nothing once the bell is gone.
class BellBadge : public QWidget {
public:
    BellBadge(NotificationBell* bell, QWidget* parent) : QWidget(parent), bell_(bell)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    QSize badgeSize() const
    {
        const QFontMetricsF fm(badgeFont());
        // The height is also the least width, so a short text gives a circle: a 6 px digit needs
        // 16 and gets 19, while a 20 px text gets 30.
        const int w = int(std::ceil(fm.horizontalAdvance(text_) + 2 * kBadgePadH));
        return QSize(std::max(NotificationBell::kBadgeHeight, w), NotificationBell::kBadgeHeight);
    }
    void setText(const QString& text)
    {
        text_ = text;
        update();
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!bell_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = bell_->badgeScale();
        const QPointF c = QRectF(rect()).center();
        // Moving the origin to the centre and back makes the pill grow from its middle, not from
        // its top left corner.
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
        // A pen is centred on its outline, so the shape is drawn in by half the border; 19 px of
        // height leave a 17 px pill with the border inside the widget.
        const QRectF pill =
            QRectF(rect()).adjusted(kBadgeBorder / 2, kBadgeBorder / 2, -kBadgeBorder / 2, -kBadgeBorder / 2);
        const qreal r = pill.height() / 2;
        p.setPen(QPen(AppColors::dark.color(), kBadgeBorder));
        p.setBrush(AppColors::danger.color());
        p.drawRoundedRect(pill, r, r);
        p.setFont(badgeFont());
        p.setPen(AppColors::white.color());
        // A count reads "99+" in every language.
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(QRectF(rect()), Qt::AlignCenter, text_);
    }

private:
    QPointer<NotificationBell> bell_;
    QString text_;
};

} // namespace

QString bellBadgeText(int count)
{
    // 99 still reads "99"; 100 is the first to read "99+".
    if (count <= 0)
        return {};
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

// The shared private constructor runs first, as follow_ needs the button, the badge and the
// animation in place.
NotificationBell::NotificationBell(bool glass, int size, QWidget* parent)
    : NotificationBell(nullptr, glass, size, parent)
{
    if (PushService* push = PushService::I())
        follow_(&push->unread);
}

NotificationBell::NotificationBell(const Obs<int>& unread, bool glass, int size, QWidget* parent)
    : NotificationBell(nullptr, glass, size, parent)
{
    follow_(&unread);
}

NotificationBell::NotificationBell(std::nullptr_t, bool glass, int size, QWidget* parent) : QWidget(parent), size_(size)
{
    setFixedSize(size_, size_);
    // onTap_ is looked up at the tap, so setOnTap works at any time after this.
    button_ = new CircleBtn(
        AppIcons::bell,
        [this] {
            if (onTap_)
                onTap_();
        },
        this);
    button_->setSize(size_);
    button_->setGlass(glass);
    button_->setTooltip(TextKey("notif.title"));
    button_->setAccessibleName(tx(QStringLiteral("notif.title")));
    // The accessible name is set as finished text, so it has to be set again when the language
    // changes.
    onLanguageChange(button_, [button = button_] { button->setAccessibleName(tx(QStringLiteral("notif.title"))); });
    button_->setGeometry(0, 0, size_, size_);

    pop_ = new QVariantAnimation(this);
    pop_->setDuration(kPopMs);
    pop_->setStartValue(0.6);
    pop_->setEndValue(1.0);
    pop_->setEasingCurve(QEasingCurve::OutBack);
    connect(pop_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        scale_ = v.toReal();
        if (badge_)
            badge_->update();
    });

    badge_ = new BellBadge(this, this);
    badge_->hide();
}

void NotificationBell::follow_(const Obs<int>* unread)
{
    // The present value is taken at once, so the bell does not wait for the first change.
    setCount_(unread->get());
    sub_ = std::make_unique<Subscription>(unread->listen([this](const int& n) { setCount_(n); }));
}

// If the parent has destroyed the badge first, the guarded pointer is null and the delete does
// nothing.
NotificationBell::~NotificationBell()
{
    // The badge may live in the parent; it goes with the bell.
    delete badge_.data();
}

void NotificationBell::setOnTap(std::function<void()> onTap)
{
    onTap_ = std::move(onTap);
}

QWidget* NotificationBell::badge() const
{
    return badge_.data();
}

QSize NotificationBell::sizeHint() const
{
    return QSize(size_, size_);
}

void NotificationBell::setCount_(int count)
{
    // An unchanged count does not replay the pop. The count starts at 0, so a first 0 leaves the
    // badge hidden.
    if (count == count_)
        return;
    count_ = count;
    button_->setIcon(count_ < 1 ? AppIcons::bell : AppIcons::bellRinging);
    auto* badge = static_cast<BellBadge*>(badge_.data());
    if (!badge)
        return;
    badge->setText(bellBadgeText(count_));
    if (count_ <= 0) {
        pop_->stop();
        scale_ = 1.0;
        badge->hide();
        return;
    }
    // Placed after the text is set, because the text decides the width.
    placeBadge_();
    // Inside the bell the badge is hidden along with it; as a sibling it would show beside a
    // hidden bell, so the bell's own visibility is asked.
    badge->setVisible(isVisible() || !badge->parentWidget() || badge->parentWidget() == this);
    badge->raise();
    if (Motion::on()) {
        // start() does nothing on a running animation; stopping first lets a change in mid-pop
        // begin again at 0.6.
        pop_->stop();
        scale_ = 0.6;
        pop_->start();
    } else {
        scale_ = 1.0;
    }
    badge->update();
}

void NotificationBell::adoptBadge_()
{
    if (!badge_)
        return;
    // Beside the bell in its parent, so that it can reach past the bell's corner.
    QWidget* host = parentWidget() ? parentWidget() : this;
    // setParent hides a widget, so the visibility is set anew below.
    if (badge_->parentWidget() != host) {
        badge_->setParent(host);
    }
    placeBadge_();
    badge_->setVisible(count_ > 0 && (host == this || isVisible()));
    badge_->raise();
}

void NotificationBell::placeBadge_()
{
    auto* badge = static_cast<BellBadge*>(badge_.data());
    if (!badge)
        return;
    const QSize s = badge->badgeSize();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // For a 38 px bell and a 19 px badge x is 38 + 3 - 19 = 22, so the badge ends 3 px past the
    // edge; right to left it starts at -3. Kept inside the bell, 22 is clamped to 19.
    QPoint local(rtl ? -kBadgeOutside : size_ + kBadgeOutside - s.width(), -kBadgeOutside);
    if (badge->parentWidget() == this) {
        // Without a parent to reach into, it stays inside the bell's square.
        local.setX(std::clamp(local.x(), 0, std::max(0, size_ - s.width())));
        local.setY(0);
        badge->setGeometry(QRect(local, s));
        return;
    }
    // A sibling is placed in the parent's coordinates, hence the bell's own position is added.
    badge->setGeometry(QRect(pos() + local, s));
}

bool NotificationBell::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::LayoutDirectionChange:
        adoptBadge_();
        break;
    case QEvent::Hide:
        // A sibling does not vanish with the bell; the next Show brings it back through
        // adoptBadge_.
        if (badge_ && badge_->parentWidget() != this)
            badge_->hide();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void NotificationBell::moveEvent(QMoveEvent* event)
{
    // A sibling does not follow the bell's moves either, so it is placed again.
    QWidget::moveEvent(event);
    placeBadge_();
}

void NotificationBell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBadge_();
}
