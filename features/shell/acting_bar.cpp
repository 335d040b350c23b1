/*
 * Paints the lime band with its dark pill button and carries out the return to the owner's
 * account. A tap goes from the button to the bar's backToOwner_, which marks both as busy, awaits
 * the session service in a detached coroutine, and lifts the busy state afterwards if the bar
 * still exists. The name and photo are read once, while the bar is being built. The button draws
 * its own icon and label, but its spinner is a child widget whose place has to be kept in step
 * with the icon's.
 */
#include "features/shell/acting_bar.h"

#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/error_log.h"
#include "features/shell/profile_card.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/tv_icon.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include <cmath>

namespace {

constexpr qreal kSpinnerStroke = 2.0;

} // namespace

BackToOwnerButton::BackToOwnerButton(const UiText& label, QWidget* parent) : Pressable(nullptr, parent), label_(label)
{
    setObjectName(QStringLiteral("actingBack"));
    setScale(kButtonScale);
    setHaptic(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // In the icon's place, scaled with the button while it is held.
    spinner_ = new BusySpinner(kSpinnerSize, kSpinnerStroke, AppColors::lime, this);
    spinner_->setSpinning(false);
}

void BackToOwnerButton::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    // Disabled, so that a second tap cannot start a second return.
    setEnabled(!busy_);
    spinner_->setSpinning(busy_);
    // The arrow is left out of the painting while busy, so a change of state needs a repaint.
    update();
}

QFont BackToOwnerButton::labelFont_() const
{
    return AppTextStyles::font(TextRole::detail, QFont::Bold);
}

QSize BackToOwnerButton::sizeHint() const
{
    // Rounded up, with one pixel to spare, so that rounding alone never elides the label. A text
    // 80.3 wide gives 24 + 18 + 6 + 81 + 1 = 130, which leaves 82 for it in paintEvent.
    const qreal text = QFontMetricsF(labelFont_()).horizontalAdvance(label_.text());
    return QSize(2 * kPadding + kIconSize + kGap + int(std::ceil(text)) + 1, kHeight);
}

QRect BackToOwnerButton::iconRect() const
{
    // Worked out for left to right, then mirrored. At 130 by 34 the icon starts at x 12, y 8; in
    // right to left it starts at x 100.
    const QRect ltr(kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize);
    return QStyle::visualRect(layoutDirection(), rect(), ltr);
}

void BackToOwnerButton::resizeEvent(QResizeEvent* event)
{
    Pressable::resizeEvent(event);
    spinner_->setGeometry(iconRect());
}

void BackToOwnerButton::changeEvent(QEvent* event)
{
    Pressable::changeEvent(event);
    // A flip of direction moves the icon without any resize, so the spinner has to be moved here
    // too.
    if (event->type() == QEvent::LayoutDirectionChange)
        spinner_->setGeometry(iconRect());
    // The label's width differs between languages; this makes the layout ask for sizeHint again.
    if (event->type() == QEvent::LanguageChange)
        updateGeometry();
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
    if (!busy_)
        AppIcons::arrowUUpLeft.paint(p, iconRect(), kIconSize, fg, layoutDirection());

    // The same paddings and gap as in sizeHint; change both together or the label gets cut.
    const QRect ltrText(kPadding + kIconSize + kGap, 0, width() - 2 * kPadding - kIconSize - kGap, height());
    const QRect text = QStyle::visualRect(layoutDirection(), rect(), ltrText);
    const QFont font = labelFont_();
    p.setFont(font);
    p.setPen(fg);
    // Leading follows the text direction set below, so in right to left the label starts beside
    // the mirrored icon.
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    p.drawText(QRectF(text), QFontMetricsF(font).elidedText(label_.text(), Qt::ElideRight, text.width()), option);
}

ActingBar::ActingBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("actingBar"));
    SessionService* s = SessionService::I();
    const ProfileCard card = s ? ProfileCard::from(s->profile.get()) : ProfileCard();
    const QString name = card.name;
    auto* row = new QHBoxLayout(this);
    setStartEndMargins(row, 12, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(new UserAvatar(name, card.photoUrl, 28), 0, Qt::AlignVCenter);
    text_ = new TextLine(TextKey("staff_switch.bar", {{QStringLiteral("user"), name}}),
                         AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::darkFixed);
    text_->setObjectName(QStringLiteral("actingText"));
    text_->setMaxLines(2);
    // Aligned, so that the row gives the text the height of its lines rather than one line's.
    row->addWidget(text_, 1, Qt::AlignVCenter);
    back_ = new BackToOwnerButton(TextKey("staff_switch.back"));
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
    // The lambda captures nothing: it is gone when this function returns, while the coroutine may
    // still be waiting. Parameters are kept in the coroutine's own frame.
    auto run = [](QPointer<ActingBar> self, SessionService* s) -> QCoro::Task<> {
        try {
            auto back = s->backToOwner();
            co_await back;
        } catch (...) {
            // A local storage failure; the button comes back so that the owner can try again.
            ErrorLog::logCurrentException();
        }
        // Reached after success and failure alike. The bar may have been deleted during the wait,
        // which leaves the pointer null.
        if (self)
            self->setBusy_(false);
    };
    detached(run(QPointer<ActingBar>(this), s));
}

void ActingBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::lime.color());
}
