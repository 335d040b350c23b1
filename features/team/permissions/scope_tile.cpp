/*
 * Draws one selectable tile and reports clicks without acting on them: nextCheckState() is empty,
 * so a click leaves the checked state alone and the owner moves it through setChosen(). That call
 * swaps the mark at once and starts look_ towards 1 or 0; each change of look_ repaints, and
 * paintEvent() derives the outline, the tint and the colour from its value.
 */
#include "features/team/permissions/scope_tile.h"

#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/icon_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

ScopeTile::ScopeTile(TvIcon icon, const UiText& title, const UiText& subtitle, QWidget* parent)
    : QAbstractButton(parent), look_(new KitTween(kLookMs, KitTween::emphasized(), this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new IconLabel(icon, 22, AppColors::primary), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLine = new TextLine(title, AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::ink);
    titleLine->setObjectName(QStringLiteral("scopeTitle"));
    texts->addWidget(titleLine);
    auto* sub = new TextLine(subtitle, AppTextStyles::font(TextRole::note), AppColors::muted);
    sub->setMaxLines(3);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    mark_ = new IconLabel(AppIcons::circle, 22, AppColors::border);
    row->addWidget(mark_, 0, Qt::AlignVCenter);
    // Lets clicks on the labels fall through to the button. The loop must follow the last
    // addWidget(), or a child added later would take the clicks itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(title.text());
    connect(look_, &KitTween::changed, this, [this] { update(); });
}

void ScopeTile::setChosen(bool chosen)
{
    setChecked(chosen);
    mark_->setIcon(chosen ? AppIcons::checkCircle : AppIcons::circle);
    mark_->setColor(chosen ? AppColors::primary : AppColors::border);
    look_->animateTo(chosen ? 1.0 : 0.0);
}

QSize ScopeTile::sizeHint() const
{
    return layout()->sizeHint();
}

void ScopeTile::paintEvent(QPaintEvent*)
{
    const qreal t = look_->value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = 1.0 + 0.6 * t;
    // Half the pen lies outside the path, so the box is drawn in by that half to keep the outline
    // within the widget: at t = 0.5 the pen is 1.3 wide and the inset 0.65.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(path, AppColors::card.color());
    if (t > 0)
        p.fillPath(path, AppColors::primary.withOpacity(0.06 * t));
    p.setPen(QPen(mixColor(AppColors::border.color(), AppColors::primary.color(), t), pen));
    p.drawPath(path);
    if (hasFocus()) {
        p.setPen(QPen(AppColors::primary.withOpacity(0.5), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }
}

void ScopeTile::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // The accessible name is a plain string copy, so it has to be set again. The line is found by
    // the object name given in the constructor; the two must stay the same.
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(findChild<TextLine*>(QStringLiteral("scopeTitle"))->text());
}
