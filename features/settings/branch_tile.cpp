/*
 * Lays out one branch row and paints its card: the constructor puts logo, texts and end widgets
 * into a single content widget handed to the Pressable base, while paintEvent draws only the
 * rounded background and border. The branch record is taken once, so a changed group is shown by
 * building new tiles. A logo arrives asynchronously and repaints just its own widget, with the
 * store sign in its place until then.
 */
#include "features/settings/branch_tile.h"

#include "core/state/translation.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 12;
constexpr int kStoreIconSize = 22;
constexpr int kSwapIconSize = 22;

// A colour token with its alpha replaced, for marks drawn lighter than the token itself.
constexpr TvColor faded(TvColor token, quint32 alpha)
{
    // The low 24 bits keep the colour and the top byte takes the new alpha: with 0xCC, 0xFF112233
    // becomes 0xCC112233. Both theme values are changed, so the result still follows light and
    // dark.
    return TvColor((token.light() & 0x00FFFFFFu) | (alpha << 24), (token.dark() & 0x00FFFFFFu) | (alpha << 24));
}

// The store's logo covering a rounded tinted square, or the store sign while there is none.
class BranchLogo : public QWidget {
public:
    explicit BranchLogo(const QString& url, QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(BranchTile::kLogoSize, BranchTile::kLogoSize);
        // Clicks fall through to the tile, which keeps the logo part of its tap area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!url.isEmpty()) {
            NetworkImage::instance().load(QUrl(url), this, [this](const QImage& image) {
                logo_ = image;
                update();
            });
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r(rect());
        QPainterPath clip;
        clip.addRoundedRect(r, BranchTile::kLogoRadius, BranchTile::kLogoRadius);
        p.fillPath(clip, AppColors::tint.color());
        if (logo_.isNull()) {
            BranchTile::kStoreIcon.paint(p, r, kStoreIconSize, AppColors::primary, layoutDirection());
            return;
        }
        // Scaled to fill the square in its own proportions and centred, with the clip cutting the
        // excess: an 88x44 logo in the 44x44 square is drawn 88 wide from x = -22, losing 22 on
        // each side.
        const QSizeF cover = QSizeF(logo_.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
        p.setClipPath(clip);
        p.drawImage(QRectF(r.center().x() - cover.width() / 2, r.center().y() - cover.height() / 2, cover.width(),
                           cover.height()),
                    logo_);
    }

private:
    QImage logo_;
};

} // namespace

BranchTile::BranchTile(Branch branch, std::function<void()> onTap, QWidget* trailing, QWidget* parent)
    : Pressable(nullptr, parent), branch_(std::move(branch)), trailing_(trailing)
{
    setScale(kCardScale);
    // Read now because onTap is moved away at the end of the constructor, while the swap sign
    // depends on it.
    const bool tappable = bool(onTap);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(12);
    // Reads branch_ and not the parameter, which the initialiser list has already moved from.
    row->addWidget(new BranchLogo(branch_.logoUrl), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLine(branch_.name, AppTextStyles::font(TextRole::tileTitle), AppColors::ink));
    const bool current = branch_.current;
    if (current)
        texts->addWidget(new TextLine(TextKey("branches.here"), AppTextStyles::font(TextRole::footnote, QFont::Bold),
                                      AppColors::primary));
    row->addLayout(texts, 1);

    // The current store gets no swap sign even when a tap handler was given.
    if (!current && tappable)
        row->addWidget(new IconLabel(kSwapIcon, kSwapIconSize, faded(AppColors::primary, 0xCC)), 0, Qt::AlignVCenter);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);

    setChild(content);
    setOnTap(std::move(onTap));
}

void BranchTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1-pixel border lies on whole pixels and inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(branch_.current ? AppColors::primary.withOpacity(0.25) : AppColors::border.color(), 1));
    p.setBrush(branch_.current ? AppColors::tint.color() : AppColors::card.color());
    p.drawRoundedRect(r, kRadius, kRadius);
}
