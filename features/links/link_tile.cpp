/*
 * Lays out one saved link as a card: a badge, a column of text lines and a more button. The badge
 * starts with an icon chosen from the host and swaps it for the favicon if an image arrives later.
 * The tile holds no logic of its own for opening or for the menu; it passes both callbacks to the
 * card and the button.
 */
#include "features/links/link_tile.h"

#include "features/links/link_icons.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kMoreSize = 34;

} // namespace

HostBadge::HostBadge(const QString& host, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hostBadge"));
    setFixedSize(kSquare, kSquare);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    icon_ = new IconLabel(hostIcon(host), kIcon, AppColors::primary);
    layout->addWidget(icon_, 0, Qt::AlignCenter);
    favicon_ = Favicons::url(host);
    // Without a favicon address nothing is requested, and the host's icon stays for good.
    if (favicon_.isEmpty())
        return;
    NetworkImage::instance().load(favicon_, this, [this](const QImage& image) {
        // A null image leaves the icon in place, so the badge is never blank.
        if (image.isNull())
            return;
        image_ = image;
        // The icon is a child widget and would be painted on top of the favicon, which the badge
        // draws itself.
        icon_->hide();
        update();
    });
}

void HostBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::tint.color());
    p.drawRoundedRect(rect(), kRadius, kRadius);
    if (image_.isNull())
        return;
    // Centred in the square: (42 - 24) / 2 leaves 9 on each side.
    const QRect target((width() - kFavicon) / 2, (height() - kFavicon) / 2, kFavicon, kFavicon);
    p.drawImage(target, image_);
}

LinkTile::LinkTile(const LinkItem& link, std::function<void()> onOpen, std::function<void()> onMenu, QWidget* parent)
    : AppCard(nullptr, parent), id_(link.id)
{
    setObjectName(QStringLiteral("link.%1").arg(link.id));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    badge_ = new HostBadge(link.host);
    row->addWidget(badge_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    title_ = new TextLine(link.title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    column->addWidget(title_);
    host_ = new TextLine(link.host, AppTextStyles::font(TextRole::footnote), AppColors::muted);
    // A host name reads left to right in a right-to-left language too.
    host_->setForceLtr(true);
    column->addWidget(host_);
    // An empty note adds no line, so the card is lower and note_ stays null.
    if (!link.note.isEmpty()) {
        note_ = new TextLine(link.note, AppTextStyles::font(TextRole::footnote), AppColors::ink);
        column->addWidget(note_);
    }
    row->addLayout(column, 1);

    // onMenu is copied here because the long press below needs it as well; it may be moved only at
    // that last use.
    more_ = new CircleBtn(AppIcons::dotsThreeVertical, onMenu);
    more_->setObjectName(QStringLiteral("linkMore"));
    more_->setSize(kMoreSize);
    row->addWidget(more_, 0, Qt::AlignVCenter);

    setChild(body);
    setPadding(12);
    setRadius(AppCard::kSmallRadius);
    setCursor(Qt::PointingHandCursor);
    setOnTap(std::move(onOpen));
    setOnLongPress(std::move(onMenu));
}
