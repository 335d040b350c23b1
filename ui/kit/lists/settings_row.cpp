/*
 * Lays out a card row as an icon, a stretching column of texts and whatever is added after it, all
 * in one horizontal layout. The subtitle line is created when first needed and deleted when its
 * text becomes empty, whereas trailing widgets are only ever appended, so a second trailing call
 * adds a widget beside the first. Whether the row reacts to the pointer follows from its focus
 * policy, which the constructor sets only when there is a tap handler.
 */
#include "ui/kit/lists/settings_row.h"

#include "ui/kit/buttons/activation.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kTrailingMaxWidth = 180;
constexpr int kChevronSize = 16;

} // namespace

SettingsRow::SettingsRow(const QString& name, TvIcon icon, const UiText& title, bool danger,
                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("row.") + name);
    setMinimumHeight(kMinHeight);
    setAttribute(Qt::WA_Hover);
    if (onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        (new Activation(this))->setOnTap(std::move(onTap));
    }
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 6, 16, 6);
    row_->setSpacing(14);
    icon_ = new IconLabel(icon, kIconSize, danger ? AppColors::danger : AppColors::primary);
    icon_->setFixedSize(26, 26);
    // A row of a form's card may go without an icon.
    icon_->setVisible(!icon.isNull());
    row_->addWidget(icon_, 0, Qt::AlignVCenter);

    texts_ = new QWidget;
    auto* column = new QVBoxLayout(texts_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* titleLine =
        new TextLine(title, AppTextStyles::font(TextRole::rowTitle), danger ? AppColors::danger : AppColors::ink);
    titleLine->setObjectName(QStringLiteral("title"));
    column->addWidget(titleLine);
    // The stretch of 1 gives the texts all spare width, which pushes widgets added later to the
    // end of the row.
    row_->addWidget(texts_, 1, Qt::AlignVCenter);
}

void SettingsRow::setIcon(TvIcon icon)
{
    icon_->setIcon(icon);
    icon_->setVisible(!icon.isNull());
}

void SettingsRow::setSubtitle(const UiText& subtitle)
{
    if (subtitle.isEmpty()) {
        // Deleting the line also takes it out of the column, so no gap stays behind. A pointer
        // fetched earlier through `subtitle()` is invalid from here on; the reset to null lets the
        // next text create a new line.
        delete subtitle_;
        subtitle_ = nullptr;
        return;
    }
    if (subtitle_) {
        subtitle_->setText(subtitle);
        return;
    }
    subtitle_ = new TextLine(subtitle, AppTextStyles::font(TextRole::detail), AppColors::muted);
    subtitle_->setObjectName(QStringLiteral("subtitle"));
    subtitle_->setMaxLines(2);
    texts_->layout()->addWidget(subtitle_);
}

void SettingsRow::setTrailing(QWidget* trailing)
{
    row_->addWidget(trailing, 0, Qt::AlignVCenter);
}

TextLine* SettingsRow::setTrailingText(const UiText& text)
{
    auto* line = new TextLine(text, AppTextStyles::font(TextRole::detail, QFont::Medium), AppColors::muted);
    line->setObjectName(QStringLiteral("trailing"));
    // The cap keeps a long value from taking the title's room.
    line->setMaximumWidth(kTrailingMaxWidth);
    setTrailing(line);
    return line;
}

void SettingsRow::setChevron()
{
    setTrailingIcon(AppIcons::caretRight);
}

void SettingsRow::setTrailingIcon(TvIcon icon)
{
    setTrailing(new IconLabel(icon, kChevronSize, AppColors::faint));
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    // No focus policy means no tap handler, so such a row shows no hover highlight. The highlight
    // itself is black at alpha 8 of 255, about 3 %.
    if (!underMouse() || focusPolicy() == Qt::NoFocus)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 8));
}
