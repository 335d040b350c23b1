#include "features/shell/section_tiles.h"

#include "ui/kit/layout/app_card.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The tinted square behind a tile's icon.
class IconTile : public QWidget {
public:
    explicit IconTile(TvIcon icon)
    {
        setFixedSize(46, 46);
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(new IconLabel(icon, 23, AppColors::primary), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::tint.color());
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

} // namespace

int tileColumns(int width)
{
    return width >= TileGrid::kWideFrom ? 4 : 3;
}

QWidget* sectionTile(const QString& route, TvIcon icon, const UiText& label, std::function<void()> onTap)
{
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addStretch(1);
    col->addWidget(new IconTile(icon), 0, Qt::AlignHCenter);
    auto* text = new TextLine(label, AppTextStyles::font(TextRole::note, QFont::DemiBold), AppColors::ink);
    text->setObjectName(QStringLiteral("tileLabel"));
    text->setMaxLines(2);
    text->setAlignment(Qt::AlignHCenter);
    col->addWidget(text);
    col->addStretch(1);
    auto* card = new AppCard(body);
    card->setObjectName(route);
    card->setPadding(10);
    card->setRadius(22);
    card->setScale(0.97);
    card->setHaptic(true);
    card->setOnTap(std::move(onTap));
    card->setCursor(Qt::PointingHandCursor);
    return card;
}

TileGrid::TileGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionTiles"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::addTile(QWidget* tile)
{
    tile->setParent(this);
    tiles_ << tile;
    tile->show();
    updateGeometry();
    place_();
}

int TileGrid::heightForWidth(int width) const
{
    if (tiles_.isEmpty())
        return 0;
    const int cols = tileColumns(width);
    const int rows = (int(tiles_.size()) + cols - 1) / cols;
    const qreal side = (width - kGap * (cols - 1)) / qreal(cols);
    return qCeil(rows * side + (rows - 1) * kGap);
}

QSize TileGrid::sizeHint() const
{
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

void TileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_();
    // A change of column count changes the height the grid needs.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

void TileGrid::place_()
{
    const int cols = tileColumns(width());
    const qreal side = (width() - kGap * (cols - 1)) / qreal(cols);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < tiles_.size(); ++i) {
        const int row = i / cols;
        int col = i % cols;
        if (rtl)
            col = cols - 1 - col;
        const QRectF cell(col * (side + kGap), row * (side + kGap), side, side);
        tiles_.at(i)->setGeometry(cell.toRect());
    }
}
