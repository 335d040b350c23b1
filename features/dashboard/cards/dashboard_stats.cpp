/*
 * Turns a map of status counts into a grid of tappable cards. Each setCounts call first works out
 * the ordered list of codes to show. If that list equals the one on screen, the new numbers go
 * into the existing cards; otherwise the grid is deleted and rebuilt. The codes_ and cards_
 * members describe the current grid and must change together with it. A tap travels from the
 * card's own closure to the single onTap_ callback with the card's code.
 */
#include "features/dashboard/cards/dashboard_stats.h"

#include "features/repairs/repairs.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The status's mark: a disc in its colour with a glow, its icon in white.
class StatusMark : public QWidget {
public:
    explicit StatusMark(const QString& code) : code_(code)
    {
        setFixedSize(StatCard::kMark, StatCard::kMark);
        // A status icon has no direction of its own.
        setLayoutDirection(Qt::LeftToRight);
    }

    // Makes the glow once, and only when there is a parent. It can be called repeatedly: a call
    // without a parent does nothing, and a call after the glow exists returns at once.
    void attachGlow()
    {
        if (glow_ || !parentWidget())
            return;
        // The closure holds its own copy of the code and looks the colour up whenever it is
        // called. The corner radius is half the mark's size, 44 / 2 = 22, so the glow is as round
        // as the disc.
        glow_ = new ShadowCaster(
            this, [code = code_] { return AppShadows::glow(AppColors::status(code)); }, StatCard::kMark / 2.0);
    }

protected:
    // The mark is built without a parent, so the glow has to wait until a layout places the mark
    // in a widget; Qt reports that as a ParentChange.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ParentChange)
            attachGlow();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::status(code_).color());
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        AppIcons::status(code_).paint(p, rect(), 22, Qt::white, Qt::LeftToRight);
    }

private:
    QString code_;
    ShadowCaster* glow_ = nullptr;
};

} // namespace

StatCard::StatCard(QString code, qint64 count, std::function<void()> onTap, QWidget* parent)
    : Pressable(nullptr, parent), code_(std::move(code))
{
    setObjectName(QStringLiteral("stat.") + code_);
    setScale(kButtonScale);
    setFocusPolicy(Qt::StrongFocus);
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(12);
    auto* mark = new StatusMark(code_);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    count_ = new AnimatedCount(double(count), AppTextStyles::style(TextRole::titleLarge, QFont::ExtraBold));
    // An explicit minimum of 1 overrides the text's own minimum width, so a long number cannot
    // force the card wider than its grid column.
    count_->setMinimumWidth(1);
    column->addWidget(count_, 0, Qt::AlignLeading);
    label_ = new TextLine(TextKey(QStringLiteral("status.") + code_),
                          AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted);
    label_->setMinimumWidth(1);
    column->addWidget(label_);
    row->addLayout(column, 1);
    setChild(face);
    // The mark sits inside face by now. If the parent change has already made the glow, the guard
    // in attachGlow turns this call into nothing.
    mark->attachGlow();
    setOnTap(std::move(onTap));
}

void StatCard::setCount(qint64 count)
{
    // The count is animated as a double, which holds whole numbers exactly up to 2^53.
    count_->setValue(double(count));
}

void StatCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::border.color(), 1));
    p.setBrush(AppColors::card.color());
    // The half-pixel inset keeps the 1-pixel outline, which is centred on the path, inside the
    // widget instead of clipped at its edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

TileGrid::Shape DashboardStats::shapeFor(int tiles)
{
    // With 6 tiles this gives 6 columns from 1100 pixels, 4 from 560 (rows of 4 and 2) and 2 below
    // that. qMax keeps the column count at 1 or more when there are no tiles.
    return TileGrid::Shape{{{kFourFrom, 4}, {kOneRowFrom, qMax(1, tiles)}}, 2, kGap, TileGrid::Rows::Tallest};
}

QStringList DashboardStats::codes(const QMap<QString, qint64>& counts, const QStringList& offered)
{
    // The order of this list is the order of the cards, and setCounts compares it as a whole, so
    // reordering it also forces a rebuild.
    QStringList out{QStringLiteral("ready"), QStringLiteral("pending"), QStringLiteral("progress")};
    for (const char* code : {"awaiting", "rejected"}) {
        const QString c = QString::fromLatin1(code);
        // A status that is no longer offered but still has, say, 2 repairs keeps its card, so
        // those repairs stay reachable. Not offered and missing from the map counts as 0 and gives
        // no card.
        if (offered.contains(c) || counts.value(c, 0) > 0)
            out << c;
    }
    out << QStringLiteral("delivered") << QStringLiteral("cancelled") << QString::fromLatin1(RepairStatus::kOverdue);
    return out;
}

DashboardStats::DashboardStats(std::function<void(const QString&)> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("dashboardStats"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

void DashboardStats::setCounts(const QMap<QString, qint64>& counts, const QStringList& offered, bool enter)
{
    const QStringList wanted = codes(counts, offered);
    // The first call has no grid and always builds. On this path `enter` has no effect, since the
    // cards are already in place, and a code missing from the map falls to 0.
    if (grid_ && wanted == codes_) {
        for (StatCard* card : std::as_const(cards_))
            card->setCount(counts.value(card->code(), 0));
        return;
    }
    // Deleting a null grid on the first call is harmless. cards_ is emptied right after, so
    // cards() does not hand out pointers from the old grid.
    delete grid_;
    cards_.clear();
    codes_ = wanted;
    grid_ = new TileGrid(shapeFor(int(wanted.size())));
    grid_->setObjectName(QStringLiteral("statsGrid"));
    for (int i = 0; i < wanted.size(); ++i) {
        const QString code = wanted.at(i);
        // The code is captured by value because it must outlive this loop. onTap_ is tested first,
        // as calling an empty std::function throws.
        auto* card = new StatCard(code, counts.value(code, 0), [this, code] {
            if (onTap_)
                onTap_(code);
        });
        cards_ << card;
        // cards_ keeps the card itself, whatever Enter::enter returns for the grid, so setCount
        // can still reach it. The index i gives each card its place in the entrance.
        grid_->addTile(enter ? Enter::enter(card, i) : card);
    }
    layout_->addWidget(grid_);
}

QList<StatCard*> DashboardStats::cards() const
{
    return cards_;
}
