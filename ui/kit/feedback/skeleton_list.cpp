/*
 * Draws a column of card-shaped placeholders as one widget and wraps it in a Shimmer. Each paint
 * takes the whole column as one pixmap from the application-wide cache, and draws it afresh only
 * when no entry matches the current size, colours, direction and pixel ratio. The height is fixed
 * by the card count, while the width is left to the parent.
 */
#include "ui/kit/feedback/skeleton_list.h"

#include "ui/kit/feedback/shimmer.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/pixmap_key.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// All cards in one painted widget: a handful of rounded shapes needs no widget each.
class SkeletonCards : public QWidget {
public:
    SkeletonCards(int count, int height, QWidget* parent = nullptr) : QWidget(parent), count_(count), height_(height)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(totalHeight());
    }

    // A card has to hold the 44 px tile plus 14 px of padding above and below, so a height under
    // 72 is raised to 72.
    int cardHeight() const { return qMax(height_, 44 + 2 * 14); }
    // Gaps lie only between cards: 3 cards asked for at 60 px take 3 * 72 + 2 * 10 = 236.
    int totalHeight() const { return count_ <= 0 ? 0 : count_ * cardHeight() + (count_ - 1) * SkeletonList::kGap; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (count_ <= 0 || width() <= 0)
            return;
        QPainter p(this);
        p.drawPixmap(0, 0, cards_(p.device()->devicePixelRatioF()));
    }

private:
    // The cards never move: drawn once per size, colours, direction and pixel ratio, then blitted
    // (the sheen over them is drawn apart, every frame).
    QPixmap cards_(qreal dpr) const
    {
        const Qt::LayoutDirection dir = layoutDirection();
        const QColor fill = AppColors::card.color();
        const QColor shape = AppColors::surface.color();
        const QColor border = AppColors::border.color();
        // A value that changes the pixels has to be part of the key, or an outdated picture would
        // be found after, say, a theme change.
        const QString key = pixmapKey(u'K', count_, cardHeight(), width(), dpr, int(dir), quint32(fill.rgba()),
                                      quint32(shape.rgba()), quint32(border.rgba()));
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            return cached;
        QImage image(QSize(width(), height()) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            const auto box = [&](const QRect& card, QRect logical, qreal r) {
                // Positions are worked out left to right; this mirrors them within the card for
                // right-to-left.
                const QRect at = QStyle::visualRect(dir, card, logical);
                p.setPen(Qt::NoPen);
                p.setBrush(shape);
                p.drawRoundedRect(QRectF(at), qMin(r, at.height() / 2.0), qMin(r, at.height() / 2.0));
            };
            for (int i = 0; i < count_; ++i) {
                const QRect card(0, i * (cardHeight() + SkeletonList::kGap), width(), cardHeight());
                p.setPen(QPen(border, 1));
                p.setBrush(fill);
                p.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
                const QRect inner = card.adjusted(14, 14, -14, -14);
                const int cy = inner.center().y();
                box(card, QRect(inner.left(), cy - 22, 44, 44), 12);
                const int textX = inner.left() + 44 + 12;
                const int pillX = inner.right() + 1 - 60;
                // In a card 200 px wide the pill starts at 126 and the text at 70, leaving 126 -
                // 12 - 70 = 44, so both bars shrink to 44; at 300 px 144 is left and they keep 140
                // and 90.
                const int free = qMax(0, pillX - 12 - textX);
                box(card, QRect(textX, cy - 16, qMin(140, free), 14), 8);
                box(card, QRect(textX, cy + 6, qMin(90, free), 10), 8);
                box(card, QRect(pillX, cy - 11, 60, 22), 99);
            }
        }
        cached = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, cached);
        return cached;
    }

    int count_;
    int height_;
};

} // namespace

// count_ is declared before shimmer_, so the clamped value is ready when the cards are made.
SkeletonList::SkeletonList(int count, int height, QWidget* parent)
    : QWidget(parent), count_(qMax(0, count)), height_(height), shimmer_(new Shimmer(new SkeletonCards(count_, height)))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shimmer_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (count_ == 0)
        shimmer_->hide();
}

QSize SkeletonList::sizeHint() const
{
    return QSize(320, count_ == 0 ? 0 : shimmer_->sizeHint().height());
}
