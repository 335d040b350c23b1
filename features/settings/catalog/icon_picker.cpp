/*
 * Builds a title over a two-page stack, the spinner first and a scrolling grid second, then starts
 * a coroutine that waits for the shared icons. Once they are there it fills the grid and turns to
 * the second page. A tap on a tile closes the overlay with that tile's answer. Each tile fetches
 * its own picture, so the grid can be used before the pictures have arrived.
 */
#include "features/settings/catalog/icon_picker.h"

#include "core/utils/detached.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// A bordered square on the page colour holding a picture, or the icon of "no picture".
class PictureTile : public Pressable {
public:
    // The picture can arrive after the tile is gone, so the callback goes through a QPointer. With
    // an empty address nothing is loaded and the tile keeps the "no picture" icon.
    explicit PictureTile(const QUrl& url = {})
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setScale(kButtonScale);
        if (!url.isEmpty()) {
            QPointer<PictureTile> self(this);
            NetworkImage::instance().load(url, this, [self](const QImage& image) {
                if (self) {
                    self->picture_ = image;
                    self->update();
                }
            });
        }
    }

    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(hasFocus() || underMouse() ? AppColors::primary.color() : AppColors::border.color(), 1));
        p.setBrush(AppColors::page.color());
        p.drawRoundedRect(box, 14, 14);
        if (picture_.isNull()) {
            AppIcons::x.paint(p, box, int(box.width() * 0.4), AppColors::faint.color(), layoutDirection());
            return;
        }
        // A fifth is left free on each side and the picture is fitted into the rest with its
        // proportions kept: in a box of 100 by 100 the place is 60 by 60, and a picture of 200 by
        // 100 is drawn 60 by 30, centred.
        const QRectF inner =
            box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2);
        const QSizeF fitted = QSizeF(picture_.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), picture_);
    }

private:
    QImage picture_;
};

} // namespace

IconPicker::IconPicker(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("catalogIconPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(16);
    column->addWidget(
        new TextLine(TextKey("cat.pick_icon"), AppTextStyles::font(TextRole::heading, QFont::Bold), AppColors::ink));
    auto* body = new QWidget;
    stack_ = new QStackedLayout(body);
    auto* spinnerHost = new QWidget;
    auto* spinnerColumn = new QVBoxLayout(spinnerHost);
    spinner_ = new BusySpinner(28, 2.6, AppColors::primary);
    spinnerColumn->addWidget(spinner_, 0, Qt::AlignHCenter | Qt::AlignTop);
    spinnerColumn->addStretch(1);
    stack_->addWidget(spinnerHost);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    TileGrid::Shape shape;
    shape.columns = kColumns;
    shape.gap = kGap;
    shape.rows = TileGrid::Rows::Square;
    grid_ = new TileGrid(shape);
    innerColumn->addWidget(grid_);
    innerColumn->addStretch(1);
    scroll->setWidget(inner);
    stack_->addWidget(scroll);
    column->addWidget(body, 1);
    // Last in the constructor: loading ends in fill_(), which needs the grid, the spinner and the
    // stack in place.
    detached(load_());
}

bool IconPicker::isLoading() const
{
    return stack_->currentIndex() == 0;
}

QList<QWidget*> IconPicker::tiles() const
{
    QList<QWidget*> out;
    for (int i = 0; i < grid_->count(); ++i)
        out << grid_->tile(i);
    return out;
}

QCoro::Task<> IconPicker::load_()
{
    QPointer<IconPicker> self(this);
    const QList<SharedIcon> icons = co_await sharedIcons();
    // The sheet can be dismissed and deleted during the wait, so no member is touched before this
    // test.
    if (self)
        self->fill_(icons);
}

// Adds to the grid without emptying it, so it is meant to run once. With no icons the tile without
// a picture is still there to choose.
void IconPicker::fill_(const QList<SharedIcon>& icons)
{
    auto* none = new PictureTile;
    none->setObjectName(QStringLiteral("noIconTile"));
    none->setOnTap([this] { AppOverlay::close(this, QString()); });
    grid_->addTile(none);
    for (const SharedIcon& icon : icons) {
        auto* tile = new PictureTile(QUrl(icon.url));
        tile->setToolTip(icon.label);
        tile->setAccessibleName(icon.label);
        // The path is copied into the handler, because `icon` refers into a list that is gone by
        // the time of the tap.
        tile->setOnTap([this, path = icon.path] { AppOverlay::close(this, path); });
        grid_->addTile(tile);
    }
    spinner_->setSpinning(false);
    stack_->setCurrentIndex(1);
}
