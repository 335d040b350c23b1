/*
 * Lays out one announcement as a row of icon, text column and close button on a card tinted by its
 * level. announcementColor() is the one place that turns a level into a colour, used for the icon,
 * title and link as well as for the card's fill and border. Taps are only reported through onLink
 * and onClose; the card neither opens the address nor hides itself, so that is up to its creator.
 */
#include "features/dashboard/cards/announcement_card.h"

#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The link button: a pill in the level's colour with a white bold label.
class LinkPill : public Pressable {
public:
    // The label sits in a child widget while the coloured pill is painted by this one, beneath it.
    LinkPill(const UiText& label, TvColor color, std::function<void()> onTap) : color_(color)
    {
        setObjectName(QStringLiteral("announcementLink"));
        setScale(kButtonScale);
        setFocusPolicy(Qt::StrongFocus);
        auto* face = new QWidget;
        auto* row = new QHBoxLayout(face);
        row->setContentsMargins(14, 6, 14, 6);
        label_ = new TextLine(label, AppTextStyles::font(TextRole::buttonSmall, QFont::Bold), AppColors::white);
        row->addWidget(label_);
        setChild(face);
        // Fixed in both directions, so a layout leaves the pill at the size its label asks for.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setOnTap(std::move(onTap));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(color_.color());
        // Half the height as radius makes the ends full half circles: a pill 30 high has a box of
        // 29 and a radius of 14.5.
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }

private:
    TvColor color_;
    TextLine* label_;
};

} // namespace

TvColor announcementColor(const QString& level)
{
    if (level == QLatin1String("warning"))
        return AppColors::warning;
    if (level == QLatin1String("success"))
        return AppColors::success;
    // An unknown or empty level is shown as plain information.
    return AppColors::info;
}

AnnouncementCard::AnnouncementCard(const DashboardAnnouncement& announcement,
                                   std::function<void(const QString&)> onLink, std::function<void()> onClose,
                                   QWidget* parent)
    : QWidget(parent), announcement_(announcement)
{
    setObjectName(QStringLiteral("announcement.") + QString::number(announcement_.id));
    const TvColor color = announcementColor(announcement_.level);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 8, 14);
    row->setSpacing(12);
    auto* icon = new IconLabel(AppIcons::megaphone, 22, color);
    // Pinned left to right, whatever the direction of the page around it.
    icon->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The service's texts keep their own direction.
    if (!announcement_.title.isEmpty()) {
        title_ = wrappingText(
            new TextLine(announcement_.title, AppTextStyles::font(TextRole::smallTitle, QFont::Bold), color), 3);
        title_->setObjectName(QStringLiteral("announcementTitle"));
        column->addWidget(title_);
    }
    if (!announcement_.message.isEmpty()) {
        message_ =
            wrappingText(new TextLine(announcement_.message, AppTextStyles::font(TextRole::note), AppColors::ink), 8);
        message_->setObjectName(QStringLiteral("announcementMessage"));
        column->addWidget(message_);
    }
    if (!announcement_.linkUrl.isEmpty()) {
        // The service's own link text is shown as it came; the translated default steps in only
        // when that is empty.
        const UiText label =
            announcement_.linkText.isEmpty() ? UiText(TextKey("dash.ann_more")) : UiText(announcement_.linkText);
        // The handler keeps its own copies of the address and the callback, so it does not reach
        // back into the card.
        const QString url = announcement_.linkUrl;
        link_ = new LinkPill(label, color, [onLink, url] {
            // Calling an empty std::function throws, so a card made without a handler ignores the
            // tap.
            if (onLink)
                onLink(url);
        });
        column->addSpacing(4);
        // The alignment keeps the pill at the start side instead of letting it take the column's
        // full width.
        column->addWidget(link_, 0, Qt::AlignLeading);
    }
    // The column alone stretches, which pushes the close button to the far end.
    row->addLayout(column, 1);

    auto* close = new GlyphButton(AppIcons::x, 18, AppColors::muted);
    close->setObjectName(QStringLiteral("announcementClose"));
    close->setToolTip(TextKey("common.close").text());
    // The tooltip is set as finished text, so it has to be written again when the language
    // changes.
    onLanguageChange(close, [close] { close->setToolTip(TextKey("common.close").text()); });
    connect(close, &QAbstractButton::clicked, this, [onClose] {
        if (onClose)
            onClose();
    });
    close_ = close;
    row->addWidget(close, 0, Qt::AlignTop);
}

void AnnouncementCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = announcementColor(announcement_.level).color();
    // The border is mixed with more of the level's colour than the fill, 0.3 against 0.1, so that
    // the edge stands out from the tint.
    p.setPen(QPen(mixColor(AppColors::card.color(), color, 0.3), 1));
    p.setBrush(mixColor(AppColors::card.color(), color, 0.1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
