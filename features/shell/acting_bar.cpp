#include "features/shell/acting_bar.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/tv_icon.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/error_log.h"
#include "core/utils/json_read.h"
#include "ui/kit/paint/spinner_painter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/user_avatar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <cmath>

namespace {

constexpr qreal kSpinnerStroke = 2.0;

} // namespace

BackToOwnerButton::BackToOwnerButton(const QString& label, QWidget* parent) : Pressable(nullptr, parent), label_(label)
{
    setObjectName(QStringLiteral("actingBack"));
    setScale(kButtonScale);
    setHaptic(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spin_ = new QTimer(this);
    spin_->setInterval(16);
    connect(spin_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void BackToOwnerButton::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    if (busy_)
        spinClock_.start();
    // Disabled, so that a second tap cannot start a second return.
    setEnabled(!busy_);
    syncSpin_();
    update();
}

void BackToOwnerButton::syncSpin_()
{
    if (busy_ && isVisible())
        spin_->start();
    else
        spin_->stop();
}

QFont BackToOwnerButton::labelFont_() const
{
    return AppTextStyles::font(TextRole::detail, QFont::Bold);
}

QSize BackToOwnerButton::sizeHint() const
{
    const qreal text = QFontMetricsF(labelFont_()).horizontalAdvance(label_);
    return QSize(2 * kPadding + kIconSize + kGap + int(std::ceil(text)) + 1, kHeight);
}

QRect BackToOwnerButton::iconRect() const
{
    const QRect ltr(kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize);
    return QStyle::visualRect(layoutDirection(), rect(), ltr);
}

void BackToOwnerButton::showEvent(QShowEvent* event)
{
    Pressable::showEvent(event);
    syncSpin_();
}

void BackToOwnerButton::hideEvent(QHideEvent* event)
{
    Pressable::hideEvent(event);
    syncSpin_();
}

void BackToOwnerButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const qreal radius = box.height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::darkFixed.color());
    p.drawRoundedRect(box, radius, radius);

    const QColor fg = AppColors::lime.color();
    const QRect icon = iconRect();
    if (busy_) {
        const QPointF c = QRectF(icon).center();
        const QRectF s(c.x() - kSpinnerSize / 2.0, c.y() - kSpinnerSize / 2.0, kSpinnerSize, kSpinnerSize);
        SpinnerPainter::paint(p, s, kSpinnerStroke, fg, spinClock_.isValid() ? spinClock_.elapsed() : 0);
    } else {
        AppIcons::arrowUUpLeft.paint(p, icon, kIconSize, fg, layoutDirection());
    }

    const QRect ltrText(kPadding + kIconSize + kGap, 0, width() - 2 * kPadding - kIconSize - kGap, height());
    const QRect text = QStyle::visualRect(layoutDirection(), rect(), ltrText);
    const QFont font = labelFont_();
    p.setFont(font);
    p.setPen(fg);
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    p.drawText(QRectF(text), QFontMetricsF(font).elidedText(label_, Qt::ElideRight, text.width()), option);
}

ActingBar::ActingBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("actingBar"));
    SessionService* s = SessionService::I();
    const QString name = s ? JsonRead::str(s->user(), "name") : QString();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(new UserAvatar(name, s ? s->photoUrl() : QString(), 28), 0, Qt::AlignVCenter);
    text_ = new TextLine(tx(QStringLiteral("staff_switch.bar"), {{QStringLiteral("user"), name}}),
                         AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::darkFixed);
    text_->setObjectName(QStringLiteral("actingText"));
    text_->setMaxLines(2);
    // Aligned, so that the row gives the text the height of its lines rather than one line's.
    row->addWidget(text_, 1, Qt::AlignVCenter);
    back_ = new BackToOwnerButton(tx(QStringLiteral("staff_switch.back")));
    back_->setOnTap([this] { backToOwner_(); });
    row->addWidget(back_, 0, Qt::AlignVCenter);
}

void ActingBar::setBusy_(bool busy)
{
    busy_ = busy;
    back_->setBusy(busy);
}

void ActingBar::backToOwner_()
{
    SessionService* s = SessionService::I();
    if (busy_ || !s)
        return;
    setBusy_(true);
    auto run = [](QPointer<ActingBar> self, SessionService* s) -> QCoro::Task<> {
        try {
            auto back = s->backToOwner();
            co_await back;
        } catch (...) {
            // A local storage failure; the button comes back so that the owner can try again.
            ErrorLog::logCurrentException();
        }
        if (self)
            self->setBusy_(false);
    };
    detached(run(QPointer<ActingBar>(this), s));
}

void ActingBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::lime.color());
}
